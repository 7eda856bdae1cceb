// The yardstick for the desktop program's start-up: a bare Qt Widgets window
// the size of the splash window, timed from the process start to its first
// painted frame. Prints "qapp_ms <milliseconds>" when the QApplication has
// been constructed and "shown_ms <milliseconds>" at the first frame, and
// exits.
//
// With --label the window also shows one line of text, which adds what the
// first text costs (the font database, one font, shaping): the share of the
// splash's start that any window with text pays.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "startup_probe.h"

namespace {

void Constructed() {
  std::printf("qapp_ms %.3f\n", quillmarch::bench::MillisecondsSinceStart());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Constructed)

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  quillmarch::bench::FirstPaintWatcher watcher("QWidget", [](QWidget*) {
    std::printf("shown_ms %.3f\n", quillmarch::bench::MillisecondsSinceStart());
    QCoreApplication::exit(0);
  });
  app.installEventFilter(&watcher);
  QWidget window;
  window.resize(492, 282);  // the splash window's size
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
    auto* label = new QLabel("Quillmarch", &window);
    label->move(20, 20);
  }
  window.show();
  return QApplication::exec();
}
