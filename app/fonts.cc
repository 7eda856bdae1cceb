#include "fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRectF>
#include <cmath>

namespace quillmarch {
namespace {

// The families of `wanted` that are installed, in order; the last of
// `wanted` when none is. Qt looks a family that is not installed up through
// fontconfig's aliases and fallbacks one by one as the first text is laid
// out, which the splash, with its fallbacks for a display face that few
// desktops have, would pay on its first frame. The installed families are
// known at once from the font database, which that first text reads anyway.
QStringList InstalledFamilies(const QStringList& wanted) {
  static const QStringList installed = QFontDatabase::families();
  QStringList kept;
  for (const QString& family : wanted) {
    if (installed.contains(family, Qt::CaseInsensitive)) kept << family;
  }
  if (kept.isEmpty()) kept << wanted.back();
  return kept;
}

QFont MakeFont(const QStringList& families, QFont::StyleHint hint,
               const FontStyle& style) {
  QFont font;
  font.setFamilies(InstalledFamilies(families));
  font.setStyleHint(hint);
  font.setPointSizeF(style.points);
  font.setBold(style.bold);
  font.setUnderline(style.underline);
  return font;
}

}  // namespace

QStringList ArialFamilies() { return {"Arial", "Liberation Sans"}; }

QStringList BatmosFamilies() {
  // Hamlet's Tertia is a display blackletter close to the heading's weight
  // and width; the others are further fallbacks of the same collection.
  return {"Batmos", "Hamlet", "Jessen", "Rusch", "Liberation Serif", "serif"};
}

bool TextFits(const QFont& font, const QString& text, const QSize& room) {
  const QFontMetricsF metrics(font);
  const QRectF line = metrics.boundingRect(
      QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine | Qt::TextShowMnemonic, text);
  return line.width() <= room.width() && metrics.height() <= room.height();
}

QFont FontThatFits(const QFont& font, const QString& text, const QSize& room) {
  if (TextFits(font, text, room)) return font;
  QFont smaller = font;
  if (font.pointSizeF() <= 0) {  // sized in pixels
    const int smallest = 1;
    for (int pixels = font.pixelSize() - 1; pixels >= smallest; --pixels) {
      smaller.setPixelSize(pixels);
      if (TextFits(smaller, text, room)) break;
    }
    return smaller;
  }
  // The half point below the font's own size, then down from there.
  qreal points = std::ceil(font.pointSizeF() * 2 - 1) / 2;
  for (; points > kSmallestFittedPoints; points -= 0.5) {
    smaller.setPointSizeF(points);
    if (TextFits(smaller, text, room)) return smaller;
  }
  smaller.setPointSizeF(kSmallestFittedPoints);
  return smaller;
}

QFont ArialFont(const FontStyle& style) {
  return MakeFont(ArialFamilies(), QFont::SansSerif, style);
}

QFont BatmosFont(const FontStyle& style) {
  return MakeFont(BatmosFamilies(), QFont::Serif, style);
}

}  // namespace quillmarch
