#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace quillmarch {
namespace {

// How many of the window system's pixels make one logical pixel for
// `widget`. Wayland's clients know no global positions, so there it is 1.
qreal ScaleOf(const QWidget& widget) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return 1;
  }
  const QWidget* window = widget.window();
  const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  return handle != nullptr ? handle->devicePixelRatio()
                           : widget.devicePixelRatioF();
}

// Qt keeps each screen's top left corner in the window system's pixels and
// scales what lies beyond it.
QPoint ScreenOrigin(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint();
}

// Qt's interface for a widget with the positions in display pixels; all
// else is Qt's. It holds Qt's interface, which stays in Qt's cache of
// interfaces under its own id, and removes it from there when it goes.
class DisplayPixelsInterface : public QAccessibleInterface,
                               public QAccessibleTextInterface {
 public:
  DisplayPixelsInterface(QWidget* widget, QAccessibleInterface* inner)
      : widget_(widget),
        inner_(inner),
        inner_id_(QAccessible::uniqueId(inner)) {}

  ~DisplayPixelsInterface() override {
    // Unless the cache has already deleted it, at the program's end.
    if (QAccessible::accessibleInterface(inner_id_) == inner_) {
      QAccessible::deleteAccessibleInterface(inner_id_);
    }
  }

  bool isValid() const override { return widget_ && inner_->isValid(); }
  QObject* object() const override { return inner_->object(); }
  QWindow* window() const override { return inner_->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    return inner_->relations(match);
  }
  QAccessibleInterface* focusChild() const override {
    return inner_->focusChild();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!widget_) return nullptr;
    const QPoint logical = FromDisplayPixels(*widget_, QPoint(x, y));
    return inner_->childAt(logical.x(), logical.y());
  }
  QAccessibleInterface* parent() const override { return inner_->parent(); }
  QAccessibleInterface* child(int index) const override {
    return inner_->child(index);
  }
  int childCount() const override { return inner_->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return inner_->indexOfChild(child);
  }
  QString text(QAccessible::Text t) const override { return inner_->text(t); }
  void setText(QAccessible::Text t, const QString& text) override {
    inner_->setText(t, text);
  }
  QRect rect() const override {
    const QRect logical = inner_->rect();
    return widget_ && logical.isValid() ? ToDisplayPixels(*widget_, logical)
                                        : logical;
  }
  QAccessible::Role role() const override { return inner_->role(); }
  QAccessible::State state() const override { return inner_->state(); }
  QColor foregroundColor() const override { return inner_->foregroundColor(); }
  QColor backgroundColor() const override { return inner_->backgroundColor(); }
  void virtual_hook(int id, void* data) override {
    inner_->virtual_hook(id, data);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return inner_->textInterface() != nullptr
                 ? static_cast<QAccessibleTextInterface*>(this)
                 : nullptr;
    }
    return inner_->interface_cast(type);
  }

  // The text interface, for the boxes and labels: Qt's, with the places of
  // characters in display pixels.
  void selection(int index, int* start, int* end) const override {
    text_()->selection(index, start, end);
  }
  int selectionCount() const override { return text_()->selectionCount(); }
  void addSelection(int start, int end) override {
    text_()->addSelection(start, end);
  }
  void removeSelection(int index) override { text_()->removeSelection(index); }
  void setSelection(int index, int start, int end) override {
    text_()->setSelection(index, start, end);
  }
  int cursorPosition() const override { return text_()->cursorPosition(); }
  void setCursorPosition(int position) override {
    text_()->setCursorPosition(position);
  }
  QString text(int start, int end) const override {
    return text_()->text(start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                           int* start, int* end) const override {
    return text_()->textBeforeOffset(offset, boundary, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                          int* start, int* end) const override {
    return text_()->textAfterOffset(offset, boundary, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                       int* start, int* end) const override {
    return text_()->textAtOffset(offset, boundary, start, end);
  }
  int characterCount() const override { return text_()->characterCount(); }
  QRect characterRect(int offset) const override {
    const QRect logical = text_()->characterRect(offset);
    return widget_ && logical.isValid() ? ToDisplayPixels(*widget_, logical)
                                        : logical;
  }
  int offsetAtPoint(const QPoint& point) const override {
    return text_()->offsetAtPoint(widget_ ? FromDisplayPixels(*widget_, point)
                                          : point);
  }
  void scrollToSubstring(int start, int end) override {
    text_()->scrollToSubstring(start, end);
  }
  QString attributes(int offset, int* start, int* end) const override {
    return text_()->attributes(offset, start, end);
  }

 private:
  QAccessibleTextInterface* text_() const { return inner_->textInterface(); }

  QPointer<QWidget> widget_;
  QAccessibleInterface* inner_;
  QAccessible::Id inner_id_;
};

// The widget whose interface Qt is being asked for from within the factory
// below, so that Qt's own factories answer that question.
QObject* being_wrapped = nullptr;

QAccessibleInterface* DisplayPixelsFactory(const QString& class_name,
                                           QObject* object) {
  // Asked once a widget, for its own class, before any of its base classes.
  if (object == nullptr || !object->isWidgetType() || object == being_wrapped ||
      class_name != QLatin1String(object->metaObject()->className())) {
    return nullptr;
  }
  QObject* const outer = being_wrapped;
  being_wrapped = object;
  QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
  being_wrapped = outer;
  if (inner == nullptr) return nullptr;
  return new DisplayPixelsInterface(static_cast<QWidget*>(object), inner);
}

// The announcer is a notification on the bus.
QAccessibleInterface* AnnouncerFactory(const QString& class_name,
                                       QObject* object) {
  if (object == nullptr ||
      class_name != QLatin1String(Announcer::staticMetaObject.className())) {
    return nullptr;
  }
  return new QAccessibleWidget(static_cast<QWidget*>(object),
                               QAccessible::Notification);
}

}  // namespace

QRect ToDisplayPixels(const QWidget& widget, const QRect& logical) {
  const qreal scale = ScaleOf(widget);
  if (scale == 1) return logical;
  const QPoint origin = ScreenOrigin(widget);
  const QPointF top_left = origin + QPointF(logical.topLeft() - origin) * scale;
  return QRect(
      QPoint(qRound(top_left.x()), qRound(top_left.y())),
      QSize(qRound(logical.width() * scale), qRound(logical.height() * scale)));
}

QPoint FromDisplayPixels(const QWidget& widget, const QPoint& display) {
  const qreal scale = ScaleOf(widget);
  if (scale == 1) return display;
  const QPoint origin = ScreenOrigin(widget);
  const QPointF logical = origin + QPointF(display - origin) / scale;
  return QPoint(static_cast<int>(std::floor(logical.x())),
                static_cast<int>(std::floor(logical.y())));
}

void InstallAccessibility() {
  // Qt asks the factory installed last first.
  QAccessible::removeFactory(AnnouncerFactory);
  QAccessible::installFactory(AnnouncerFactory);
  QAccessible::removeFactory(DisplayPixelsFactory);
  QAccessible::installFactory(DisplayPixelsFactory);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setObjectName("announcer");
  setGeometry(0, 0, 0, 0);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void Announcer::Say(const QString& text) {
  // Shown anew, so that the same text twice is said twice.
  hide();
  setAccessibleName(text);
  show();
}

}  // namespace quillmarch
