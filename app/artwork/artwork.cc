#include "artwork.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QRectF>
#include <QString>
#include <QSvgRenderer>
#include <algorithm>
#include <limits>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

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

// Sizes offered in the window icon, smallest first; the platform picks the
// nearest.
constexpr int kWindowIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};

// Pictures of the emblem smaller than this many device pixels come from its
// small drawing, which stays clear where the full one blurs.
constexpr int kSmallIconLimit = 32;

// Renders the SVG resource at `path` to fill an image of `device_size`
// device pixels, so that the picture is stretched to the size it is given,
// transparent around it and marked with `device_pixel_ratio` device pixels
// per logical pixel. An image, unlike a pixmap, may be drawn on any thread.
QImage RenderImage(const QString& path, QSize device_size,
                   qreal device_pixel_ratio) {
  RegisterResources();
  QImage image(device_size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(device_pixel_ratio);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(path);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter,
                  QRectF(QPointF(0, 0), image.deviceIndependentSize()));
  return image;
}

QPixmap RenderDevicePixels(const QString& path, QSize device_size,
                           qreal device_pixel_ratio) {
  return QPixmap::fromImage(RenderImage(path, device_size, device_pixel_ratio));
}

// The same for `size` logical pixels.
QPixmap Render(const QString& path, QSize size, qreal device_pixel_ratio) {
  if (device_pixel_ratio <= 0) device_pixel_ratio = 1.0;
  return RenderDevicePixels(path, size * device_pixel_ratio,
                            device_pixel_ratio);
}

// The emblem at `device_size` device pixels, from the drawing that suits
// that size.
QImage IconDeviceImage(QSize device_size, qreal device_pixel_ratio) {
  if (device_pixel_ratio <= 0) device_pixel_ratio = 1.0;
  const bool small =
      std::min(device_size.width(), device_size.height()) < kSmallIconLimit;
  return RenderImage(small ? QStringLiteral(":/artwork/icon_small.svg")
                           : QStringLiteral(":/artwork/icon.svg"),
                     device_size, device_pixel_ratio);
}

QPixmap IconDevicePixels(QSize device_size, qreal device_pixel_ratio) {
  return QPixmap::fromImage(IconDeviceImage(device_size, device_pixel_ratio));
}

// The longest request the display server takes, in 32-bit units: X11 sends
// the window icon, every size of it at once, in one request, and drops it
// when it is longer. Other platforms set no such limit.
quint64 LongestRequestUnits() {
#if QT_CONFIG(xcb)
  if (const auto* x11 =
          qGuiApp != nullptr
              ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
              : nullptr) {
    if (xcb_connection_t* connection = x11->connection()) {
      return xcb_get_maximum_request_length(connection);
    }
  }
#endif
  return std::numeric_limits<quint64>::max();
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
  // shown disabled or selected. QIcon asks for `size` in device pixels,
  // the logical size already multiplied by `scale`.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State,
                       qreal scale) override {
    const QString key = QStringLiteral("quillmarch-icon-%1x%2@%3")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = IconDevicePixels(size, scale);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
             QIcon::State state) override {
    const qreal dpr = painter->device() != nullptr
                          ? painter->device()->devicePixelRatioF()
                          : 1.0;
    painter->drawPixmap(rect,
                        scaledPixmap(rect.size() * dpr, mode, state, dpr));
  }

  // At the device pixel ratio that the platform renders the window icon
  // at, within the display server's longest request.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    const qreal dpr = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    return WindowIconSizes(dpr, LongestRequestUnits());
  }
};

}  // namespace

QIcon WindowIcon() { return QIcon(new IconEngine); }

QList<QSize> WindowIconSizes(qreal device_pixel_ratio,
                             quint64 longest_request_units) {
  QList<QSize> sizes;
  // Each size takes its width and height and then its pixels, a unit each.
  quint64 units = 0;
  for (int side : kWindowIconSizes) {
    const QSize device = QSize(side, side) * device_pixel_ratio;
    units += 2 + static_cast<quint64>(device.width()) *
                     static_cast<quint64>(device.height());
    if (units > longest_request_units && !sizes.isEmpty()) break;
    sizes.append(QSize(side, side));
  }
  return sizes;
}

QPixmap IconPixmap(QSize size, qreal device_pixel_ratio) {
  return QPixmap::fromImage(IconImage(size, device_pixel_ratio));
}

QImage IconImage(QSize size, qreal device_pixel_ratio) {
  if (device_pixel_ratio <= 0) device_pixel_ratio = 1.0;
  return IconDeviceImage(size * device_pixel_ratio, device_pixel_ratio);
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
