// The Name and Translation boxes: several lines of editable plain text that
// wrap at the box's width, with a focus ring as the command buttons have
// (focus_ring.h); the caret alone is a thin, blinking mark.
//
// A paste is taken only from a source that holds text. Qt 6.4's text boxes
// end the program with a segmentation fault when they are pasted into from
// a clipboard or primary selection that nobody owns (a fresh X session, or
// the program that copied has gone and no clipboard keeper took over): the
// source they are handed then has no formats at all.
#ifndef QUILLMARCH_APP_TEXT_BOX_H_
#define QUILLMARCH_APP_TEXT_BOX_H_

#include <QColor>
#include <QPlainTextEdit>

namespace quillmarch {

class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);

  // The colour around the box, which the focus ring must stand out from as
  // well as from the box's face.
  void SetBackdrop(QColor color);

  // The colour of the focus ring (focus_ring.h).
  QColor FocusMarkColor() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  class Ring;

  QColor backdrop_;
  Ring* ring_;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_TEXT_BOX_H_
