#include "fonts.h"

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

QFont ArialFont(const FontStyle& style) {
  return MakeFont(ArialFamilies(), QFont::SansSerif, style);
}

QFont BatmosFont(const FontStyle& style) {
  return MakeFont(BatmosFamilies(), QFont::Serif, style);
}

}  // namespace quillmarch
