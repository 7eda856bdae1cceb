/*
 * Answers Enter, marks the focus and shrinks the caption to fit. Size changes come in through
 * resizeEvent, font and style changes through event, and both lead to FitCaption, which works the
 * font out afresh. The ring is painted after the base class has drawn the button, or the face
 * would cover it.
 */
#include "command_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include "accessibility.h"
#include "focus_ring.h"
#include "fonts.h"

namespace quillmarch {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
  setAutoDefault(false);
  setDefault(false);
  setAccessibleName(SpokenCaption(caption));
}

void CommandButton::SetBackdrop(QColor color) {
  backdrop_ = color;
  update();
}

QColor CommandButton::FocusMarkColor() const {
  return FocusRingColor(
      palette().color(QPalette::Highlight), palette().color(QPalette::Button),
      backdrop_.isValid() ? backdrop_ : palette().color(QPalette::Window));
}

bool CommandButton::event(QEvent* event) {
  // Fitting sets a font, which raises FontChange and neither of the types below, so it does not
  // set itself off again.
  const bool handled = QPushButton::event(event);
  // The desktop's font or style changed: the caption is fitted anew.
  if (event->type() == QEvent::ApplicationFontChange ||
      event->type() == QEvent::StyleChange) {
    FitCaption();
  }
  return handled;
}

void CommandButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  FitCaption();
}

void CommandButton::FitCaption() {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QSize room =
      style()
          ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
          .size();
  // Starts from the application's font, not the button's own, which may already be shrunk and
  // would keep the caption small after the button grows.
  const QFont desktop = QApplication::font(this);
  const QFont fitted = FontThatFits(desktop, text(), room);
  // The desktop's own font is inherited, not set, so that the button
  // follows it when it changes.
  if (fitted.pointSizeF() == desktop.pointSizeF() &&
      fitted.pixelSize() == desktop.pixelSize()) {
    setFont(QFont());
  } else {
    // Only the size is set, so family and weight are still inherited.
    QFont size_only;
    if (fitted.pointSizeF() > 0) {
      size_only.setPointSizeF(fitted.pointSizeF());
    } else {
      size_only.setPixelSize(fitted.pixelSize());
    }
    setFont(size_only);
  }
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
  // Keypad Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter goes to the base
  // class.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!hasFocus()) return;
  // Over the button's outer edge, where it meets the backdrop.
  PaintFocusRing(*this, FocusMarkColor());
}

}  // namespace quillmarch
