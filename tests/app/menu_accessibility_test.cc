// The menus on the accessibility bus: the program's own interfaces for the
// menu bar, its menus and their items answer as Qt's own do, but for the
// positions, which are in the display's pixels at every scale.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "accessibility.h"
#include "main_window.h"
#include "tests/support/window.h"

using quillmarch::testing::ShowActive;

namespace {

// A window whose menus hold one item of each kind the interfaces tell
// apart: access keys (a literal "&&" too), a shortcut, a disabled item, a
// checked and an unchecked checkable one, a separator, a hidden item and a
// submenu.
std::unique_ptr<QMainWindow> MenuFixture() {
  auto window = std::make_unique<QMainWindow>();
  window->setObjectName("fixture");
  window->setGeometry(100, 120, 400, 300);
  QMenuBar* bar = window->menuBar();
  bar->setNativeMenuBar(false);
  QMenu* file = bar->addMenu("&File");
  file->setObjectName("file");
  file->addAction("&Open")->setShortcut(QKeySequence("Ctrl+O"));
  file->addAction("Save && Close")->setEnabled(false);
  file->addSeparator();
  QAction* wrap = file->addAction("&Wrap");
  wrap->setCheckable(true);
  wrap->setChecked(true);
  file->addAction("Bold")->setCheckable(true);
  file->addAction("Hidden")->setVisible(false);
  QMenu* recent = file->addMenu("&Recent");
  recent->setObjectName("recent");
  recent->addAction("one.toml");
  bar->addMenu("&Help")->addAction("Instructions");
  bar->addAction("&Quit");  // a title with no menu of its own
  return window;
}

QString StateText(const QAccessible::State& state) {
  QStringList set;
#define QUILLMARCH_STATE(bit) \
  if (state.bit) set << #bit;
  QUILLMARCH_STATE(disabled)
  QUILLMARCH_STATE(selected)
  QUILLMARCH_STATE(focusable)
  QUILLMARCH_STATE(focused)
  QUILLMARCH_STATE(pressed)
  QUILLMARCH_STATE(checkable)
  QUILLMARCH_STATE(checked)
  QUILLMARCH_STATE(hotTracked)
  QUILLMARCH_STATE(expanded)
  QUILLMARCH_STATE(collapsed)
  QUILLMARCH_STATE(expandable)
  QUILLMARCH_STATE(invisible)
  QUILLMARCH_STATE(offscreen)
  QUILLMARCH_STATE(sizeable)
  QUILLMARCH_STATE(movable)
  QUILLMARCH_STATE(selectable)
  QUILLMARCH_STATE(hasPopup)
  QUILLMARCH_STATE(modal)
  QUILLMARCH_STATE(active)
  QUILLMARCH_STATE(invalid)
#undef QUILLMARCH_STATE
  return set.join(' ');
}

// Everything a screen reader can ask of `node` and of each node below it,
// a line each, with each rectangle divided by `scale`.
void Describe(QAccessibleInterface* node, qreal scale, int depth,
              QStringList& lines) {
  QString line = QString(depth * 2, ' ');
  const QRect rect = node->rect();
  QStringList actions;
  if (QAccessibleActionInterface* a = node->actionInterface()) {
    for (const QString& name : a->actionNames()) {
      actions << name + "/" + a->localizedActionName(name) + "/" +
                     a->localizedActionDescription(name) + "/" +
                     a->keyBindingsForAction(name).join(',');
    }
  }
  QStringList interfaces;
  for (const auto type :
       {QAccessible::TextInterface, QAccessible::EditableTextInterface,
        QAccessible::ValueInterface, QAccessible::ActionInterface,
        QAccessible::ImageInterface, QAccessible::TableInterface,
        QAccessible::TableCellInterface}) {
    interfaces << (node->interface_cast(type) != nullptr ? "1" : "0");
  }
  line +=
      QString(
          "role %1 name '%2' description '%3' value '%4' help '%5' "
          "accelerator '%6' | %7 | rect %8,%9 %10x%11 | actions %12 | "
          "interfaces %13 | %14 children, %15 relations, focus %16, "
          "window '%17', object %18")
          .arg(node->role())
          .arg(node->text(QAccessible::Name),
               node->text(QAccessible::Description),
               node->text(QAccessible::Value), node->text(QAccessible::Help),
               node->text(QAccessible::Accelerator), StateText(node->state()))
          .arg(qRound(rect.x() / scale))
          .arg(qRound(rect.y() / scale))
          .arg(qRound(rect.width() / scale))
          .arg(qRound(rect.height() / scale))
          .arg(actions.join(' '), interfaces.join(""))
          .arg(node->childCount())
          .arg(node->relations().size())
          .arg(node->focusChild() != nullptr
                   ? node->focusChild()->text(QAccessible::Name)
                   : QString("-"))
          .arg(node->window() != nullptr ? node->window()->objectName()
                                         : QString("-"),
               node->object() != nullptr
                   ? node->object()->metaObject()->className()
                   : "-");
  lines << line;
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (child == nullptr) {
      lines << QString("  child %1 is missing").arg(i);
      continue;
    }
    QString checks;
    if (node->indexOfChild(child) != i) checks += " index-of-child";
    if (child->parent() != node) checks += " parent";
    if (!child->isValid()) checks += " valid";
    const QRect place = child->rect();
    if (place.isValid() && !child->state().invisible &&
        node->childAt(place.center().x(), place.center().y()) != child &&
        child->role() != QAccessible::Separator) {
      checks += " child-at";
    }
    if (!checks.isEmpty()) lines << "  wrong:" + checks;
    Describe(child, scale, depth + 1, lines);
  }
}

// What a screen reader finds in the fixture's menus as it works them
// through their actions, after each step.
void WorkMenus(QMainWindow& window, qreal scale, QStringList& heard) {
  QAccessibleInterface* bar =
      QAccessible::queryAccessibleInterface(window.menuBar());
  const auto describe = [&](const QString& step) {
    heard << step;
    Describe(bar, scale, 1, heard);
  };
  const auto act = [&](QAccessibleInterface* item) {
    QAccessibleActionInterface* actions =
        item != nullptr ? item->actionInterface() : nullptr;
    if (actions == nullptr || actions->actionNames().isEmpty()) {
      heard << "no action";
      return;
    }
    actions->doAction(actions->actionNames().front());
    QTest::qWait(20);
  };
  QMenu* file = window.menuBar()->actions().at(0)->menu();
  QMenu* recent = file->actions().at(6)->menu();
  int triggered = 0;
  for (QAction* action : file->actions() + window.menuBar()->actions()) {
    QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
  }

  describe("closed");
  act(bar->child(0));
  QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), 2000);
  describe("File opened");
  QAccessibleInterface* file_menu = bar->child(0)->child(0);
  act(file_menu->child(6));
  QTRY_VERIFY_WITH_TIMEOUT(recent->isVisible(), 2000);
  describe("Recent opened");
  act(file_menu->child(6));
  QTRY_VERIFY_WITH_TIMEOUT(!recent->isVisible(), 2000);
  describe("Recent closed");
  act(file_menu->child(3));  // Wrap, checked
  act(file_menu->child(1));  // disabled
  describe("Wrap pressed");
  act(bar->child(2));  // Quit
  heard << QString("%1 triggered").arg(triggered);
  file->hide();
}

}  // namespace

class MenuAccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void sameAsQtsOwn();
  void itemsKeepTheirIds();
  void hitTests();
};

// Qt's own interfaces for the menus, then the program's, in the same
// window at the same place: all they say is the same, but for the places,
// which are the display's, `scale` to a logical pixel.
void MenuAccessibilityTest::sameAsQtsOwn() {
  QStringList qts_own;
  {
    auto window = MenuFixture();
    QVERIFY(ShowActive(*window));
    WorkMenus(*window, 1, qts_own);
  }
  quillmarch::InstallAccessibility();
  auto window = MenuFixture();
  QVERIFY(ShowActive(*window));
  const qreal scale = window->windowHandle()->devicePixelRatio();
  QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
  QStringList programs;
  WorkMenus(*window, scale, programs);
  for (qsizetype i = 0; i < qMax(qts_own.size(), programs.size()); ++i) {
    QCOMPARE(programs.value(i), qts_own.value(i));
  }
}

// A screen reader knows an item by its id on the bus: the same while its
// menu opens and closes, gone with its action, and never another's.
void MenuAccessibilityTest::itemsKeepTheirIds() {
  quillmarch::InstallAccessibility();
  auto window = MenuFixture();
  QVERIFY(ShowActive(*window));
  QMenu* file = window->menuBar()->actions().at(0)->menu();
  QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
  QAccessibleInterface* open = menu->child(0);
  const QAccessible::Id id = QAccessible::uniqueId(open);
  const QAccessible::Id next_id = QAccessible::uniqueId(menu->child(1));
  QCOMPARE(QAccessible::queryAccessibleInterface(file->actions().at(0)), open);

  window->menuBar()->setActiveAction(file->menuAction());
  QTRY_VERIFY(file->isVisible());
  QCOMPARE(QAccessible::uniqueId(menu->child(0)), id);
  file->hide();
  QCOMPARE(QAccessible::uniqueId(menu->child(0)), id);
  QCOMPARE(menu->indexOfChild(open), 0);
  QCOMPARE(window->menuBar()->actions().size(), 3);
  QCOMPARE(QAccessible::queryAccessibleInterface(window->menuBar())
               ->indexOfChild(open),
           -1);

  delete file->actions().at(0);
  QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
  QCOMPARE(QAccessible::uniqueId(menu->child(0)), next_id);
  QCOMPARE(menu->childCount(), 6);

  // An item outlives its menu only as long as its action does.
  QAction* kept = file->actions().at(0);
  kept->setParent(nullptr);
  QAccessibleInterface* item = menu->child(0);
  const QAccessible::Id item_id = QAccessible::uniqueId(item);
  window.reset();
  QVERIFY(!item->isValid());
  QCOMPARE(item->rect(), QRect());
  QVERIFY(item->state().invalid);
  delete kept;
  QCOMPARE(QAccessible::accessibleInterface(item_id), nullptr);
}

// A point at the middle of each control of the main window, its Help
// menu open, leads from the window down to that control, as a screen
// reader's look at what lies under the mouse does.
void MenuAccessibilityTest::hitTests() {
  quillmarch::InstallAccessibility();
  quillmarch::MainWindow window;
  window.move(90, 70);
  QVERIFY(ShowActive(window));
  QMenu* help = window.menuBar()->actions().at(0)->menu();
  window.menuBar()->setActiveAction(help->menuAction());
  QTRY_VERIFY(help->isVisible());
  QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&window);
  QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(help);
  QList<QAccessibleInterface*> controls;
  const auto gather = [&](auto&& self, QAccessibleInterface* node) -> void {
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      if (child->state().invisible || child->rect().isEmpty()) continue;
      // The boxes' own parts (the scrolled area, the scroll bars' places)
      // lie over each other, in Qt's own answers too.
      if (child->role() != QAccessible::Client &&
          child->role() != QAccessible::PopupMenu) {
        controls << child;
      }
      if (child->role() != QAccessible::EditableText) self(self, child);
    }
  };
  gather(gather, main);
  QVERIFY(controls.size() > 15);
  for (QAccessibleInterface* control : controls) {
    const QPoint middle = control->rect().center();
    QAccessibleInterface* top =
        control->window() == help->windowHandle() ? popup : main;
    QAccessibleInterface* found = top;
    QStringList path;
    while (found != nullptr && found != control) {
      path << found->text(QAccessible::Name);
      found = found->childAt(middle.x(), middle.y());
    }
    if (found != control) {
      QFAIL(qPrintable(QString("the way to '%1' at %2,%3 ends after '%4'")
                           .arg(control->text(QAccessible::Name))
                           .arg(middle.x())
                           .arg(middle.y())
                           .arg(path.join("', '"))));
    }
  }
}

QTEST_MAIN(MenuAccessibilityTest)
#include "menu_accessibility_test.moc"
