#include "text_box.h"

#include <QMimeData>

namespace quillmarch {
namespace {

// A source a paste can read: one that offers some format, text among them.
bool HoldsText(const QMimeData* source) {
  return source != nullptr && !source->formats().isEmpty() && source->hasText();
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
  return HoldsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  if (HoldsText(source)) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace quillmarch
