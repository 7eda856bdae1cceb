// The application's window icon comes after the splash's first frame, not
// before it, and a window that goes first leaves nothing behind.
#include <QApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include "startup.h"

namespace {

// Notes whether the application had a window icon when the window it
// watches was first painted.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }
  bool painted = false;
  bool icon_when_painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      icon_when_painted = !QApplication::windowIcon().isNull();
    }
    return false;
  }
};

}  // namespace

class WindowIconTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QApplication::setWindowIcon(QIcon()); }
  void setAfterFirstFrame();
  void windowGoneBeforeFlush();
};

void WindowIconTest::setAfterFirstFrame() {
  QWidget window;
  window.resize(200, 100);
  const FirstPaint paint(&window);
  quillmarch::SetWindowIconAfterFirstFrame(window);
  QVERIFY(QApplication::windowIcon().isNull());

  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTRY_VERIFY(paint.painted);
  QTRY_VERIFY(!QApplication::windowIcon().isNull());
  QVERIFY(!paint.icon_when_painted);
  QVERIFY(!window.windowIcon().isNull());  // the window takes it up too
}

void WindowIconTest::windowGoneBeforeFlush() {
  auto* window = new QWidget;
  quillmarch::SetWindowIconAfterFirstFrame(*window);
  QPaintEvent paint(QRect(0, 0, 10, 10));
  QCoreApplication::sendEvent(window, &paint);  // the icon is still to come
  delete window;
  QTest::qWait(50);
  QVERIFY(QApplication::windowIcon().isNull());
}

QTEST_MAIN(WindowIconTest)
#include "window_icon_test.moc"
