/*
 * Picks a ring colour by contrast and paints it as four filled strips. Each candidate is judged by
 * the weaker of its contrasts with face and backdrop, so that standing out from one cannot hide
 * blending into the other.
 */
#include "focus_ring.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quillmarch {
namespace {

// Relative luminance and contrast ratio as the Web Content Accessibility
// Guidelines define them: 1:1 for equal colours up to 21:1 for black on
// white.
double Luminance(QColor color) {
  auto channel = [](double c) {
    // Undoes the sRGB curve: a channel of 0.5 gives about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

double Contrast(QColor a, QColor b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

QColor FocusRingColor(QColor highlight, QColor face, QColor backdrop) {
  QColor best;
  double best_contrast = 0;
  for (const QColor candidate : {highlight, QColor(255, 255, 0),
                                 QColor(0, 0, 0), QColor(255, 255, 255)}) {
    const double contrast =
        std::min(Contrast(candidate, face), Contrast(candidate, backdrop));
    if (contrast >= 3.0) return candidate;
    // A tie keeps the earlier candidate. Contrast is at least 1, so the first candidate always
    // replaces the invalid starting colour.
    if (contrast > best_contrast) {
      best = candidate;
      best_contrast = contrast;
    }
  }
  return best;
}

// Call it from the widget's paintEvent, as Qt paints on a widget only there.
void PaintFocusRing(QWidget& widget, QColor color) {
  QPainter painter(&widget);
  const int w = widget.width();
  const int h = widget.height();
  const int t = kFocusRingWidth;
  painter.fillRect(0, 0, w, t, color);
  painter.fillRect(0, h - t, w, t, color);
  // The sides leave out the corners, so a translucent colour is not laid on twice: at height 20
  // they run from 2 to 18.
  painter.fillRect(0, t, t, h - 2 * t, color);
  painter.fillRect(w - t, t, t, h - 2 * t, color);
}

}  // namespace quillmarch
