#include "artwork.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QRectF>
#include <QString>
#include <QSvgRenderer>

// The pictures live in the library as Qt resources. A static library's
// resources must be registered by hand, from the global namespace (the
// registration function is declared where the macro stands); doing it twice
// is harmless.
static void RegisterResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(quillmarch_artwork_svg);
    return true;
  }();
  (void)registered;
}

namespace quillmarch::artwork {
namespace {

// Sizes put into the window icon; the platform picks the nearest.
constexpr int kWindowIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};

// Renders the SVG resource at `path` to fill `size` logical pixels, so that
// the picture is stretched to the size it is given, on a transparent
// pixmap of `device_pixel_ratio` device pixels per logical pixel.
QPixmap Render(const QString& path, QSize size, qreal device_pixel_ratio) {
  RegisterResources();
  if (device_pixel_ratio <= 0) device_pixel_ratio = 1.0;
  QPixmap pixmap(size * device_pixel_ratio);
  if (pixmap.isNull()) return pixmap;
  pixmap.setDevicePixelRatio(device_pixel_ratio);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(path);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter,
                  QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()));
  return pixmap;
}

// Renders the icon at the size asked for, when it is asked for: drawing
// every size up front would cost the program's start several renders of
// the picture that nobody may ever look at.
class IconEngine : public QIconEngine {
 public:
  QIconEngine* clone() const override { return new IconEngine(*this); }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // The same picture in every mode and state: a window icon is never
  // shown disabled or selected.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State,
                       qreal scale) override {
    const QString key = QStringLiteral("quillmarch-icon-%1x%2@%3")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = IconPixmap(size, scale);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
             QIcon::State state) override {
    const qreal dpr = painter->device() != nullptr
                          ? painter->device()->devicePixelRatioF()
                          : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, dpr));
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kWindowIconSizes) sizes.append(QSize(side, side));
    return sizes;
  }
};

}  // namespace

QIcon WindowIcon() { return QIcon(new IconEngine); }

QPixmap IconPixmap(QSize size, qreal device_pixel_ratio) {
  return Render(QStringLiteral(":/artwork/icon.svg"), size, device_pixel_ratio);
}

QPixmap BannerPixmap(qreal device_pixel_ratio) {
  return Render(QStringLiteral(":/artwork/banner.svg"), kBannerSize,
                device_pixel_ratio);
}

QPoint CursorHotSpot(QPoint logical, qreal device_pixel_ratio,
                     QStringView platform_name) {
  if (platform_name != u"xcb") return logical;
  return QPoint(qRound(logical.x() * device_pixel_ratio),
                qRound(logical.y() * device_pixel_ratio));
}

QCursor SwordCursor(qreal device_pixel_ratio) {
  const QPixmap pixmap = Render(QStringLiteral(":/artwork/sword.svg"),
                                kSwordSize, device_pixel_ratio);
  const QPoint hot_spot =
      CursorHotSpot(kSwordHotSpot, pixmap.devicePixelRatio(),
                    QGuiApplication::platformName());
  return QCursor(pixmap, hot_spot.x(), hot_spot.y());
}

}  // namespace quillmarch::artwork
