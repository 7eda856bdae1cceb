// The focus ring of the main window's buttons and boxes: a bold ring along
// the control's edge while it has the focus, however the focus came to it,
// in a colour that stands out from the control's face and from what lies
// around it. The style's own mark shows on buttons only once Tab has been
// pressed, as a thin line, and a text box has none but its caret.
#ifndef QUILLMARCH_APP_FOCUS_RING_H_
#define QUILLMARCH_APP_FOCUS_RING_H_

#include <QColor>

class QWidget;

namespace quillmarch {

// The ring's width in logical pixels.
inline constexpr int kFocusRingWidth = 2;

// The first of `highlight`, yellow, black and white that has a contrast of
// at least 3:1 with both `face` and `backdrop`, or else the one that comes
// closest.
QColor FocusRingColor(QColor highlight, QColor face, QColor backdrop);

// Paints the ring over the outer edge of `widget`.
void PaintFocusRing(QWidget& widget, QColor color);

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_FOCUS_RING_H_
