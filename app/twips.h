// Window layouts are measured in twips, 1/1440 inch: 15 twips to the
// logical pixel at 96 dots per inch. Every position and size of the windows
// goes through these helpers, which round to the nearest pixel.
#ifndef QUILLMARCH_APP_TWIPS_H_
#define QUILLMARCH_APP_TWIPS_H_

#include <QRect>
#include <QSize>

namespace quillmarch {

inline constexpr int kTwipsPerPixel = 15;

// Twips to logical pixels, rounded to the nearest pixel (halves away from
// zero; with 15 twips to the pixel no whole number of twips is a half).
constexpr int Twips(int twips) {
  return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                    : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr QSize TwipsSize(int width, int height) {
  return QSize(Twips(width), Twips(height));
}

constexpr QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_TWIPS_H_
