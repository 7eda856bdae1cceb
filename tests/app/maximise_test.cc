// Windows that ask for no maximise button stay unmaximised when the
// platform maximises them all the same, as Qt's own title bar on Wayland
// does from its maximise button. Runs on any platform: headless here, and
// under a real Wayland compositor in the end-to-end tests.
#include <QApplication>
#include <QTest>
#include <QWindow>

#include "main_window.h"
#include "startup.h"

class MaximiseTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { quillmarch::RefuseMaximiseWithoutButton(); }
  void mainWindowStaysUnmaximised();
  void otherWindowsMaximise();
};

void MaximiseTest::mainWindowStaysUnmaximised() {
  quillmarch::MainWindow form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QSize size = form.size();

  // What the title bar's button does.
  form.windowHandle()->setWindowStates(Qt::WindowMaximized);
  QTest::qWait(300);  // for the platform's answer and the refusal
  QTRY_VERIFY(!(form.windowState() & Qt::WindowMaximized));
  QTRY_COMPARE(form.size(), size);
}

// The platform does maximise: a window with a maximise button fills the
// screen, so the case above shows the refusal, not a platform that cannot.
void MaximiseTest::otherWindowsMaximise() {
  QWidget window;
  window.resize(300, 200);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.windowHandle()->setWindowStates(Qt::WindowMaximized);
  QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
  QTRY_VERIFY(window.width() > 300);
  QTest::qWait(300);
  QVERIFY(window.windowState() & Qt::WindowMaximized);
}

QTEST_MAIN(MaximiseTest)
#include "maximise_test.moc"
