// A push button that a keyboard user clicks with Enter as well as with the
// space bar, wherever it stands. Qt's push buttons take Enter only inside a
// dialog, as its default button; a command button is never a default
// button, it just answers Enter while it has the focus.
//
// While it has the focus it shows a bold ring along its edge (focus_ring.h),
// however the focus came to it, as Enter clicks the focused button from the
// moment the window opens.
//
// Its caption takes the desktop's font, unless it would not fit the button
// in it: then the font at the largest size that fits, access key's
// underline included (fonts.h), as the button's size is fixed.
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

  // The colour of the focus ring against the button's face and backdrop.
  QColor FocusMarkColor() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Gives the caption the desktop's font, or that font at the largest size
  // that fits.
  void FitCaption();

  QColor backdrop_;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_COMMAND_BUTTON_H_
