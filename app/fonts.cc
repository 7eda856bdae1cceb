#include "fonts.h"

namespace quillmarch {
namespace {

QFont MakeFont(const QStringList& families, QFont::StyleHint hint,
               const FontSpec& spec) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(hint);
  font.setPointSizeF(spec.points);
  font.setBold(spec.bold);
  font.setUnderline(spec.underline);
  return font;
}

}  // namespace

QStringList ArialFamilies() { return {"Arial", "Liberation Sans"}; }

QStringList BatmosFamilies() {
  // Hamlet's Tertia is a display blackletter close to the heading's weight
  // and width; the others are further fallbacks of the same collection.
  return {"Batmos", "Hamlet", "Jessen", "Rusch", "Liberation Serif", "serif"};
}

QFont ArialFont(const FontSpec& spec) {
  return MakeFont(ArialFamilies(), QFont::SansSerif, spec);
}

QFont BatmosFont(const FontSpec& spec) {
  return MakeFont(BatmosFamilies(), QFont::Serif, spec);
}

}  // namespace quillmarch
