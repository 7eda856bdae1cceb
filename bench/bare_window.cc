// The yardstick for the desktop program's start-up: a bare Qt Widgets window
// the size of the splash window, timed from the process start to its first
// painted frame. Prints "shown_ms <milliseconds>" and exits.
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "startup_probe.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  quillmarch::bench::FirstPaintWatcher watcher("QWidget", [](QWidget*) {
    std::printf("shown_ms %.3f\n", quillmarch::bench::MillisecondsSinceStart());
    QCoreApplication::exit(0);
  });
  app.installEventFilter(&watcher);
  QWidget window;
  window.resize(492, 282);  // the splash window's size
  window.show();
  return QApplication::exec();
}
