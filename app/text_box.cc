#include "text_box.h"

#include <QMimeData>

#include "focus_ring.h"

namespace quillmarch {
namespace {

// A source a paste can read: one that offers some format, text among them.
bool HoldsText(const QMimeData* source) {
  return source != nullptr && !source->formats().isEmpty() && source->hasText();
}

}  // namespace

// The ring lies over the box's frame, its text and its scroll bar, which
// leave the frame a single pixel: a child of the box above the others,
// which lets the mouse through.
class TextBox::Ring : public QWidget {
 public:
  explicit Ring(TextBox* box) : QWidget(box), box_(box) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (box_->hasFocus()) PaintFocusRing(*this, box_->FocusMarkColor());
  }

 private:
  TextBox* box_;
};

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent), ring_(new Ring(this)) {
  ring_->raise();
}

void TextBox::SetBackdrop(QColor color) {
  backdrop_ = color;
  update();
}

QColor TextBox::FocusMarkColor() const {
  return FocusRingColor(
      palette().color(QPalette::Highlight), palette().color(QPalette::Base),
      backdrop_.isValid() ? backdrop_ : palette().color(QPalette::Window));
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  ring_->update();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  ring_->update();
}

void TextBox::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  ring_->setGeometry(rect());
  ring_->raise();  // over the scroll bar, made once the box is set up
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
  return HoldsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  if (HoldsText(source)) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace quillmarch
