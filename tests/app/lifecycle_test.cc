// When the program ends and when it must not: each case runs the real
// event loop, which a watchdog ends should the program fail to.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "form1.h"
#include "frm_splash.h"
#include "tests/support/window.h"

using quillmarch::Form1;
using quillmarch::frmSplash;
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
  void quitEndsAtOnce();
  void closingMainWindowEndsProgram();
};

void LifecycleTest::keyPressOnSplashEndsProgram() {
  frmSplash splash;
  QVERIFY(ShowActive(splash));
  const int status = RunEventLoop(
      [&] { QTest::keyClick(splash.windowHandle(), Qt::Key_Escape); });
  QCOMPARE(status, 0);
  QCOMPARE(splash.main_window(), nullptr);
}

void LifecycleTest::frameClickKeepsProgramRunning() {
  frmSplash splash;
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

void LifecycleTest::quitEndsAtOnce() {
  Form1 form;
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
  Form1 form;
  QVERIFY(ShowActive(form));
  const int status = RunEventLoop([&] { form.close(); });
  QCOMPARE(status, 0);
}

QTEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
