// Helpers for the tests of the desktop program's windows.
#ifndef QUILLMARCH_TESTS_SUPPORT_WINDOW_H_
#define QUILLMARCH_TESTS_SUPPORT_WINDOW_H_

#include <QString>
#include <QTest>
#include <QWidget>

namespace quillmarch::testing {

// Shows the window and waits until it is the active one, as a click or a
// key press needs; false when it never became active.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// The window's child with the layout name `name`, or nullptr.
template <typename T = QWidget>
T* Child(const QWidget& window, const QString& name) {
  return window.findChild<T*>(name);
}

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_WINDOW_H_
