// The fonts of the windows' labels. The layouts name "Arial", which
// resolves to its metric twin Liberation Sans where Arial itself is
// missing, and "Batmos", an ornate heading face, which falls back to the
// blackletter faces of the Gotico-Antiqua collection and finally to a serif.
#ifndef QUILLMARCH_APP_FONTS_H_
#define QUILLMARCH_APP_FONTS_H_

#include <QFont>
#include <QSize>
#include <QString>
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

// Whether `text` in `font` fits on one line in `room`: no wider than it,
// and its line, in which an access key's underline is drawn, no taller. An
// "&" that marks an access key takes no room.
bool TextFits(const QFont& font, const QString& text, const QSize& room);

// The smallest size FontThatFits goes down to, in points.
inline constexpr qreal kSmallestFittedPoints = 4;

// `font` itself when `text` fits `room` in it, else `font` at the largest
// size below its own, in steps of half a point (of a pixel for a font sized
// in pixels), at which it fits; kSmallestFittedPoints at the least.
QFont FontThatFits(const QFont& font, const QString& text, const QSize& room);

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_FONTS_H_
