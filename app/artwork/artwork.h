// The program's own artwork: window icon and splash logo, banner, and the
// sword cursor. All of it is vector artwork, rendered at the device pixel
// ratio so that it stays sharp at any scaling.
#ifndef QUILLMARCH_APP_ARTWORK_ARTWORK_H_
#define QUILLMARCH_APP_ARTWORK_ARTWORK_H_

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QSize>

namespace quillmarch::artwork {

// The window icon: a red five-pointed star with a yellow and white centre
// inside a dark red pentagon outline.
QIcon WindowIcon();

// The icon picture rendered at `size` logical pixels (the splash logo
// stretches it to its box) for a screen of the given device pixel ratio.
QPixmap IconPixmap(QSize size, qreal device_pixel_ratio);

// The main window's 364 by 81 banner: the maker's lettering and a strapline.
QPixmap BannerPixmap(qreal device_pixel_ratio);
inline constexpr QSize kBannerSize(364, 81);

// The 32 by 32 cyan upright sword pointer. Its hot spot is the sword's tip.
QCursor SwordCursor(qreal device_pixel_ratio);
inline constexpr QSize kSwordSize(32, 32);
inline constexpr QPoint kSwordHotSpot(15, 1);

}  // namespace quillmarch::artwork

#endif  // QUILLMARCH_APP_ARTWORK_ARTWORK_H_
