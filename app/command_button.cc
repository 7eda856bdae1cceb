#include "command_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillmarch {
namespace {

// "C&lipboard" -> "Clipboard"; "&&" stands for a literal ampersand.
QString WithoutAccessKeyMarker(const QString& caption) {
  QString plain;
  plain.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

// Relative luminance and contrast ratio as the Web Content Accessibility
// Guidelines define them: 1:1 for equal colours up to 21:1 for black on
// white.
double Luminance(QColor color) {
  auto channel = [](double c) {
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

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
  setAutoDefault(false);
  setDefault(false);
  setAccessibleName(WithoutAccessKeyMarker(caption));
}

void CommandButton::SetBackdrop(QColor color) {
  backdrop_ = color;
  update();
}

QColor CommandButton::FocusMarkColor() const {
  const QColor face = palette().color(QPalette::Button);
  const QColor backdrop =
      backdrop_.isValid() ? backdrop_ : palette().color(QPalette::Window);
  QColor best;
  double best_contrast = 0;
  for (const QColor candidate :
       {palette().color(QPalette::Highlight), QColor(255, 255, 0),
        QColor(0, 0, 0), QColor(255, 255, 255)}) {
    const double contrast =
        std::min(Contrast(candidate, face), Contrast(candidate, backdrop));
    if (contrast >= 3.0) return candidate;
    if (contrast > best_contrast) {
      best = candidate;
      best_contrast = contrast;
    }
  }
  return best;
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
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
  QPainter painter(this);
  const QColor mark = FocusMarkColor();
  const int w = width();
  const int h = height();
  const int t = kFocusMarkWidth;
  painter.fillRect(0, 0, w, t, mark);
  painter.fillRect(0, h - t, w, t, mark);
  painter.fillRect(0, t, t, h - 2 * t, mark);
  painter.fillRect(w - t, t, t, h - 2 * t, mark);
}

}  // namespace quillmarch
