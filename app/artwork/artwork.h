// The program's own artwork: window icon and splash logo, banner, and the
// sword cursor. All of it is vector artwork, rendered at the device pixel
// ratio so that it stays sharp at any scaling.
#ifndef QUILLMARCH_APP_ARTWORK_ARTWORK_H_
#define QUILLMARCH_APP_ARTWORK_ARTWORK_H_

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStringView>

namespace quillmarch::artwork {

// The window icon: a red five-pointed star with a yellow and white centre
// inside a dark red pentagon outline.
QIcon WindowIcon();

// The sizes, in logical pixels, that the window icon offers on a screen of
// the given device pixel ratio, smallest first. X11 sends all of them, at
// that ratio, in one request, and ignores the icon when the request is
// longer than the server takes: the largest are left out until the rest
// fit in `longest_request_units` 32-bit units. The smallest always stays.
QList<QSize> WindowIconSizes(qreal device_pixel_ratio,
                             quint64 longest_request_units);

// The icon picture rendered at `size` logical pixels (the splash logo
// stretches it to its box) for a screen of the given device pixel ratio.
// Below 32 device pixels it comes from a simplified drawing that stays
// clear at 16 by 16.
QPixmap IconPixmap(QSize size, qreal device_pixel_ratio);
// The same as an image, which may be drawn on any thread.
QImage IconImage(QSize size, qreal device_pixel_ratio);

// The main window's 364 by 81 banner: the maker's lettering and a strapline.
QPixmap BannerPixmap(qreal device_pixel_ratio);
inline constexpr QSize kBannerSize(364, 81);

// The 32 by 32 cyan upright sword pointer. Its hot spot is the sword's tip.
QCursor SwordCursor(qreal device_pixel_ratio);
inline constexpr QSize kSwordSize(32, 32);
inline constexpr QPoint kSwordHotSpot(15, 1);

// The hot spot to build a pixmap cursor with on the Qt platform
// `platform_name`, for a pixmap of the given pixel ratio and a hot spot at
// `logical`. Qt takes hot spots in logical pixels, but its X11 backend
// ("xcb", Qt 6.4) hands them to the server unscaled beside the pixmap's
// device pixels, so there the hot spot is given in device pixels.
QPoint CursorHotSpot(QPoint logical, qreal device_pixel_ratio,
                     QStringView platform_name);

}  // namespace quillmarch::artwork

#endif  // QUILLMARCH_APP_ARTWORK_ARTWORK_H_
