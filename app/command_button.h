// A push button that a keyboard user clicks with Enter as well as with the
// space bar, wherever it stands. Qt's push buttons take Enter only inside a
// dialog, as its default button; a command button is never a default
// button, it just answers Enter while it has the focus.
#ifndef QUILLMARCH_APP_COMMAND_BUTTON_H_
#define QUILLMARCH_APP_COMMAND_BUTTON_H_

#include <QPushButton>

namespace quillmarch {

class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  // `caption` marks the access key with "&", "&Gnomish" being Alt+G. The
  // accessible name is the caption without the marker.
  explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_COMMAND_BUTTON_H_
