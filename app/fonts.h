// The fonts of the windows' labels. The layouts name "Arial", which
// resolves to its metric twin Liberation Sans where Arial itself is
// missing, and "Batmos", an ornate heading face, which falls back to the
// blackletter faces of the Gotico-Antiqua collection and finally to a serif.
#ifndef QUILLMARCH_APP_FONTS_H_
#define QUILLMARCH_APP_FONTS_H_

#include <QFont>
#include <QStringList>

namespace quillmarch {

struct FontStyle {
  qreal points = 0;
  bool bold = false;
  bool underline = false;
};

// The families tried, in order, for each face.
QStringList ArialFamilies();
QStringList BatmosFamilies();

QFont ArialFont(const FontStyle& style);
QFont BatmosFont(const FontStyle& style);

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_FONTS_H_
