#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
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
  // Qt's answer, asked in logical pixels. But Qt's interface for a plain
  // widget looks for the point among its children's rect(), which are in
  // display pixels here; where its answer is not at the point, the child
  // that is there is found the same way, in display pixels.
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!widget_) return nullptr;
    const QPoint display(x, y);
    const QPoint logical = FromDisplayPixels(*widget_, display);
    QAccessibleInterface* found = inner_->childAt(logical.x(), logical.y());
    if (ScaleOf(*widget_) == 1 ||
        (found != nullptr && found->rect().contains(display))) {
      return found;
    }
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* child = inner_->child(i);
      if (child != nullptr && child->isValid() &&
          child->rect().contains(display)) {
        return child;
      }
    }
    return nullptr;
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

// Where the access key's "&" stands in a caption, or -1; "&&" is a "&".
qsizetype AccessKeyIndex(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return i;
    ++i;
  }
  return -1;
}

// An item of the menu bar or of a menu. Qt's own interfaces for them are
// made by Qt's menu bar and menu interfaces, past every factory, and
// report the items' places in logical pixels; this one answers as they
// do, but for its place, which is in the display's pixels.
class MenuItemInterface : public QAccessibleInterface,
                          public QAccessibleActionInterface {
 public:
  MenuItemInterface(QWidget* owner, QAction* action)
      : owner_(owner), action_(action) {}

  bool isValid() const override { return owner_ && action_; }
  QObject* object() const override { return action_; }
  // The owner's window, or while a menu has none yet, the one it opens from.
  QWindow* window() const override {
    if (!owner_) return nullptr;
    if (QWindow* own = owner_->windowHandle()) return own;
    const QWidget* native = owner_->nativeParentWidget();
    return native != nullptr ? native->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(owner_);
  }
  // The item's menu, if it opens one.
  QAccessibleInterface* child(int index) const override {
    QMenu* menu = action_ && index == 0 ? action_->menu() : nullptr;
    return menu != nullptr ? QAccessible::queryAccessibleInterface(menu)
                           : nullptr;
  }
  int childCount() const override {
    return action_ && action_->menu() != nullptr ? 1 : 0;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && action_ && action_->menu() != nullptr &&
                   child->object() == action_->menu()
               ? 0
               : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* menu = child(0);
    return menu != nullptr && menu->rect().contains(x, y) ? menu : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (!action_) return QString();
    if (t == QAccessible::Name) return SpokenCaption(action_->text());
    if (t != QAccessible::Accelerator) return QString();
    if (!action_->shortcut().isEmpty()) return action_->shortcut().toString();
    const QString caption = action_->text();
    const qsizetype index = AccessKeyIndex(caption);
    return index >= 0
               ? QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) +
                     caption[index + 1]
               : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!owner_ || !action_) return QRect();
    QRect logical;
    if (const auto* bar = qobject_cast<const QMenuBar*>(owner_.data())) {
      logical = bar->actionGeometry(action_);
    } else if (const auto* menu = qobject_cast<const QMenu*>(owner_.data())) {
      logical = menu->actionGeometry(action_);
    }
    // An item that is not shown is at the owner's corner with no size.
    return ToDisplayPixels(*owner_,
                           logical.translated(owner_->mapToGlobal(QPoint())));
  }
  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator
                                             : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!owner_ || !action_) {
      state.invalid = true;
      return state;
    }
    state.invisible =
        !owner_->testAttribute(Qt::WA_WState_Visible) || !action_->isVisible();
    const auto* bar = qobject_cast<const QMenuBar*>(owner_.data());
    const auto* menu = qobject_cast<const QMenu*>(owner_.data());
    state.focused = (bar != nullptr && bar->activeAction() == action_) ||
                    (menu != nullptr && menu->activeAction() == action_);
    state.hotTracked =
        owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking) != 0;
    state.disabled = action_->isSeparator() || !action_->isEnabled();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface
               ? static_cast<QAccessibleActionInterface*>(this)
               : nullptr;
  }

  // Pressed, an item runs its action; one with a menu opens it instead,
  // or closes it if it is open.
  QStringList actionNames() const override {
    if (!action_ || action_->isSeparator()) return {};
    return {action_->menu() != nullptr ? showMenuAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    if (!owner_ || !action_ || !action_->isEnabled()) return;
    if (name == pressAction()) {
      action_->trigger();
    } else if (name == showMenuAction()) {
      if (action_->menu() != nullptr && action_->menu()->isVisible()) {
        action_->menu()->hide();
      } else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) {
        bar->setActiveAction(action_);
      } else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) {
        menu->setActiveAction(action_);
      }
    }
  }
  // None, as Qt's own items give: the bus takes an item's key from its
  // Accelerator text.
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QWidget> owner_;
  QPointer<QAction> action_;
};

// The items of a menu bar or menu, one interface an item, made when first
// asked for. Qt's cache of interfaces holds them under the action, so that
// each keeps its id on the bus, and deletes each with its action.
class MenuItems {
 public:
  QAccessibleInterface* Item(QWidget* owner, int index) const {
    QAction* action = owner->actions().value(index);
    if (action == nullptr) return nullptr;
    QAccessibleInterface* item =
        QAccessible::accessibleInterface(ids_.value(action));
    if (item == nullptr) {
      item = new MenuItemInterface(owner, action);
      ids_.insert(action, QAccessible::registerAccessibleInterface(item));
    }
    return item;
  }

  static int IndexOf(const QWidget* owner, const QAccessibleInterface* child) {
    if (child == nullptr || child->parent() == nullptr ||
        child->parent()->object() != owner) {
      return -1;
    }
    return static_cast<int>(
        owner->actions().indexOf(qobject_cast<QAction*>(child->object())));
  }

 private:
  // An id is never handed out twice while the program runs.
  mutable QHash<const QAction*, QAccessible::Id> ids_;
};

// The menu bar or a menu, whose children are its actions' items. Qt's
// childAt() for the menu bar looks for the point in the items' rect(), so
// it is in the same pixels.
template <QAccessible::Role kRole>
class ActionsInterface : public QAccessibleWidget {
 public:
  explicit ActionsInterface(QWidget* widget)
      : QAccessibleWidget(widget, kRole) {}

  int childCount() const override {
    return static_cast<int>(widget()->actions().size());
  }
  QAccessibleInterface* child(int index) const override {
    return items_.Item(widget(), index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return MenuItems::IndexOf(widget(), child);
  }
  QRect rect() const override {
    return ToDisplayPixels(*widget(), QAccessibleWidget::rect());
  }

 private:
  MenuItems items_;
};

using MenuBarInterface = ActionsInterface<QAccessible::MenuBar>;

class MenuInterface : public ActionsInterface<QAccessible::PopupMenu> {
 public:
  explicit MenuInterface(QMenu* menu) : ActionsInterface(menu) {}

  QAccessibleInterface* childAt(int x, int y) const override {
    const QMenu* menu = static_cast<const QMenu*>(widget());
    QAction* action = menu->actionAt(
        menu->mapFromGlobal(FromDisplayPixels(*menu, QPoint(x, y))));
    if (action == nullptr || action->isSeparator()) return nullptr;
    return child(static_cast<int>(menu->actions().indexOf(action)));
  }
  // The item that opens the menu, in the menu bar or another menu.
  QAccessibleInterface* parent() const override {
    QAction* opener = static_cast<QMenu*>(widget())->menuAction();
    QList<QObject*> owners{widget()->parentWidget()};
    owners += opener->associatedObjects();
    for (QObject* owner : owners) {
      auto* widget = qobject_cast<QWidget*>(owner);
      if (qobject_cast<QMenuBar*>(owner) == nullptr &&
          qobject_cast<QMenu*>(owner) == nullptr) {
        continue;
      }
      const qsizetype index = widget->actions().indexOf(opener);
      if (index < 0) continue;
      if (QAccessibleInterface* menus =
              QAccessible::queryAccessibleInterface(widget)) {
        return menus->child(static_cast<int>(index));
      }
    }
    return QAccessibleWidget::parent();
  }
  QString text(QAccessible::Text t) const override {
    const QString text = QAccessibleWidget::text(t);
    return text.isEmpty() && t == QAccessible::Name ? widget()->windowTitle()
                                                    : text;
  }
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
  if (auto* bar = qobject_cast<QMenuBar*>(object)) {
    return new MenuBarInterface(bar);
  }
  if (auto* menu = qobject_cast<QMenu*>(object)) {
    return new MenuInterface(menu);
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

QString SpokenCaption(const QString& caption) {
  QString spoken = caption;
  const qsizetype index = AccessKeyIndex(spoken);
  if (index >= 0) spoken.remove(index, 1);
  return spoken.replace(QLatin1String("&&"), QLatin1String("&"));
}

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
