#include "fonts.h"

#include <QFontMetricsF>
#include <QRectF>
#include <cmath>

namespace quillmarch {
namespace {

QFont MakeFont(const QStringList& families, QFont::StyleHint hint,
               const FontStyle& style) {
  QFont font;
  font.setFamilies(families);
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
