// When the program ends and when it must not: each case runs the real
// event loop, which a watchdog ends should the program fail to.
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <functional>

#include "main_window.h"
#include "splash_window.h"
#include "tests/support/window.h"

using quillmarch::MainWindow;
using quillmarch::SplashWindow;
using quillmarch::testing::ShowActive;

namespace {

constexpr int kWatchdogFired = 99;
constexpr int kEndedByTest = 7;

// Runs `action` inside the application's event loop and returns the loop's
// exit status.
int RunEventLoop(const std::function<void()>& action) {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout,
                   [] { QCoreApplication::exit(kWatchdogFired); });
  watchdog.start(10'000);
  QTimer::singleShot(0, action);
  return QApplication::exec();
}

// Sends `widget` a left-button press at `pressed_at` ms, a double-click
// event with it if asked, and the release 60 ms later, at `at`.
void Click(QWidget* widget, QPoint at, quint64 pressed_at, bool double_click) {
  const QPointF local(at);
  const QPointF global(widget->mapToGlobal(at));
  auto send = [&](QEvent::Type type, quint64 timestamp) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease
                                      ? Qt::NoButton
                                      : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, global, Qt::LeftButton, held, {});
    event.setTimestamp(timestamp);
    QApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress, pressed_at);
  if (double_click) send(QEvent::MouseButtonDblClick, pressed_at);
  send(QEvent::MouseButtonRelease, pressed_at + 60);
}

// Counts the close and hide events that a window receives.
class WindowEvents : public QObject {
 public:
  explicit WindowEvents(QWidget* window) { window->installEventFilter(this); }
  int closes = 0;
  int hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closes;
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
};

}  // namespace

class LifecycleTest : public QObject {
  Q_OBJECT

 private slots:
  void keyPressOnSplashEndsProgram();
  void frameClickKeepsProgramRunning();
  void secondClickOfDoubleClickOnSplash_data();
  void secondClickOfDoubleClickOnSplash();
  void quitEndsAtOnce();
  void closingMainWindowEndsProgram();
};

void LifecycleTest::keyPressOnSplashEndsProgram() {
  SplashWindow splash;
  QVERIFY(ShowActive(splash));
  const int status = RunEventLoop(
      [&] { QTest::keyClick(splash.windowHandle(), Qt::Key_Escape); });
  QCOMPARE(status, 0);
  QCOMPARE(splash.main_window(), nullptr);
}

void LifecycleTest::frameClickKeepsProgramRunning() {
  SplashWindow splash;
  QVERIFY(ShowActive(splash));
  bool main_window_shown = false;
  const int status = RunEventLoop([&] {
    QTest::mouseClick(splash.findChild<QWidget*>("Frame1"), Qt::LeftButton, {},
                      QPoint(12, 100));
    // Still running a while later, with the main window open.
    QTimer::singleShot(300, [&] {
      main_window_shown =
          splash.main_window() != nullptr && splash.main_window()->isVisible();
      QCoreApplication::exit(kEndedByTest);
    });
  });
  QCOMPARE(status, kEndedByTest);
  QVERIFY(main_window_shown);
  QVERIFY(!splash.isVisible());
}

void LifecycleTest::secondClickOfDoubleClickOnSplash_data() {
  QTest::addColumn<int>("after");  // ms from the frame's press
  QTest::addColumn<bool>("quits");

  const int interval =
      QGuiApplication::styleHints()->mouseDoubleClickInterval();
  QTest::newRow("second click of a double-click") << 120 << false;
  QTest::newRow("at the end of the interval") << interval << false;
  QTest::newRow("a click after the interval") << interval + 1 << true;
}

// The splash's frame lies where the main window's Quit button appears: the
// second click of the double-click that opened the main window must not
// press it, a later click does.
void LifecycleTest::secondClickOfDoubleClickOnSplash() {
  QFETCH(int, after);
  QFETCH(bool, quits);

  SplashWindow splash;
  QVERIFY(ShowActive(splash));
  constexpr quint64 kPressedAt = 50'000;
  bool main_window_shown = false;
  const int status = RunEventLoop([&] {
    Click(splash.findChild<QWidget*>("Frame1"), QPoint(12, 100), kPressedAt,
          false);
    QWidget* quit = splash.main_window()->findChild<QWidget*>("Command5");
    Click(quit, quit->rect().center(), kPressedAt + after, !quits);
    QTimer::singleShot(300, [&] {
      main_window_shown = splash.main_window()->isVisible();
      QCoreApplication::exit(kEndedByTest);
    });
  });
  QCOMPARE(status, quits ? 0 : kEndedByTest);
  QVERIFY(quits || main_window_shown);
}

void LifecycleTest::quitEndsAtOnce() {
  MainWindow form;
  QVERIFY(ShowActive(form));
  form.findChild<QPlainTextEdit*>("Text1")->setPlainText("Arum");
  const WindowEvents events(&form);
  // Alt+Q, the Quit button's access key.
  const int status = RunEventLoop([&] {
    QTest::keyClick(form.windowHandle(), Qt::Key_Q, Qt::AltModifier);
  });
  QCOMPARE(status, 0);
  // Nothing was asked and no window event ran.
  QCOMPARE(events.closes, 0);
  QCOMPARE(events.hides, 0);
  QVERIFY(form.isVisible());
}

void LifecycleTest::closingMainWindowEndsProgram() {
  MainWindow form;
  QVERIFY(ShowActive(form));
  const int status = RunEventLoop([&] { form.close(); });
  QCOMPARE(status, 0);
}

QTEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
