// A push button that a keyboard user clicks with Enter as well as with the
// space bar, wherever it stands. Qt's push buttons take Enter only inside a
// dialog, as its default button; a command button is never a default
// button, it just answers Enter while it has the focus.
//
// While it has the focus it shows a bold ring along its edge, however the
// focus came to it: the style's own mark shows only once Tab has been
// pressed and is a thin line, though Enter clicks the focused button from
// the moment the window opens.
#ifndef QUILLMARCH_APP_COMMAND_BUTTON_H_
#define QUILLMARCH_APP_COMMAND_BUTTON_H_

#include <QColor>
#include <QPushButton>

namespace quillmarch {

class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  // `caption` marks the access key with "&", "&Gnomish" being Alt+G. The
  // accessible name is the caption without the marker.
  explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

  // The colour around the button, which the focus ring must stand out from
  // as well as from the button's face; the window's colour by default.
  void SetBackdrop(QColor color);

  // The colour of the focus ring: the first of the highlight colour,
  // yellow, black and white that has a contrast of at least 3:1 with both
  // the button's face and its backdrop, or else the one that comes closest.
  QColor FocusMarkColor() const;

  // The ring's width in logical pixels.
  static constexpr int kFocusMarkWidth = 2;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor backdrop_;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_COMMAND_BUTTON_H_
