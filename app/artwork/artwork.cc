// Placeholder artwork until the real pictures land.
#include "artwork.h"

#include <QPainter>

namespace quillmarch::artwork {
namespace {

QPixmap Blank(QSize size, qreal dpr, QColor color) {
  QPixmap pixmap(size * dpr);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(color);
  return pixmap;
}

}  // namespace

QIcon WindowIcon() { return QIcon(IconPixmap(QSize(32, 32), 1.0)); }

QPixmap IconPixmap(QSize size, qreal device_pixel_ratio) {
  return Blank(size, device_pixel_ratio, Qt::red);
}

QPixmap BannerPixmap(qreal device_pixel_ratio) {
  return Blank(QSize(364, 81), device_pixel_ratio, Qt::darkBlue);
}

QCursor SwordCursor(qreal device_pixel_ratio) {
  return QCursor(Blank(QSize(32, 32), device_pixel_ratio, Qt::cyan), 16, 0);
}

}  // namespace quillmarch::artwork
