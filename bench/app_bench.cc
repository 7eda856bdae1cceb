// Drives the real desktop program through its start, as a user does, and
// prints what it measures, one "key value" line each:
//
//   qapp_ms          process start to the QApplication being constructed
//                    (libraries loaded, platform plugin up)
//   splash_ms        process start to the splash window's first frame
//   main_window_ms   click on the splash's frame to the main window's first
//                    frame
//   click_us_<race>  one generator click (reseed, generate, ShowResult),
//                    mean and worst of many clicks of that race's button
//   repaint_us_<race>  the same click with the repaint that follows it
//
// It runs the program's own start-up (RunDesktopProgram) and finds the
// windows and buttons by their object names, so nothing in the program is
// changed for it; it quits once all is measured, or with
// QUILLMARCH_BENCH_SPLASH_ONLY=1 in the environment once the splash is
// shown, as the yardstick window quits at its first frame. scripts/bench
// runs it under the offscreen platform and reads its peak memory with
// /usr/bin/time.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "quillmarch/races.h"
#include "startup.h"
#include "startup_probe.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClicks = 2000;
constexpr int kRepaintedClicks = 200;

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start)
      .count();
}

// A point of the frame's own surface, not covered by a child.
QPoint FreePoint(QWidget* frame) {
  for (int y = 2; y < frame->height(); y += 4) {
    for (int x = 2; x < frame->width(); x += 4) {
      if (frame->childAt(x, y) == nullptr) return {x, y};
    }
  }
  return {1, 1};
}

void Click(QWidget* widget, QPoint at) {
  const QPointF local(at);
  const QPointF global(widget->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// The race's button: the one whose caption, its access key's "&" left
// out, is the race's title.
QPushButton* ButtonFor(QWidget* main_window, const quillmarch::RaceInfo& race) {
  const QString title = QString::fromUtf8(
      race.title().data(), static_cast<qsizetype>(race.title().size()));
  for (auto* button : main_window->findChildren<QPushButton*>()) {
    if (QString(button->text()).remove('&') == title) return button;
  }
  return nullptr;
}

void MeasureClicks(QWidget* main_window) {
  for (const quillmarch::RaceInfo& info : quillmarch::kRaces) {
    const std::string id(info.id());
    const char* const race = id.c_str();
    QPushButton* const button = ButtonFor(main_window, info);
    if (button == nullptr) {
      std::printf("missing_button %s\n", race);
      continue;
    }
    for (int i = 0; i < 20; ++i) button->click();  // warm caches and layout
    double total = 0;
    double worst = 0;
    for (int i = 0; i < kClicks; ++i) {
      const Clock::time_point start = Clock::now();
      button->click();
      const double us = MicrosecondsSince(start);
      total += us;
      worst = std::max(worst, us);
    }
    std::printf("click_us_%s %.2f %.2f\n", race, total / kClicks, worst);
    total = 0;
    worst = 0;
    for (int i = 0; i < kRepaintedClicks; ++i) {
      const Clock::time_point start = Clock::now();
      button->click();
      main_window->repaint();
      const double us = MicrosecondsSince(start);
      total += us;
      worst = std::max(worst, us);
    }
    std::printf("repaint_us_%s %.2f %.2f\n", race, total / kRepaintedClicks,
                worst);
  }
}

Clock::time_point frame_clicked;

void Install() {
  std::printf("qapp_ms %.3f\n", quillmarch::bench::MillisecondsSinceStart());
  auto* main_watcher = new quillmarch::bench::FirstPaintWatcher(
      "quillmarch::MainWindow",
      [](QWidget* main_window) {
        std::printf("main_window_ms %.3f\n",
                    MicrosecondsSince(frame_clicked) / 1e3);
        MeasureClicks(main_window);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      },
      qApp);
  auto* splash_watcher = new quillmarch::bench::FirstPaintWatcher(
      "quillmarch::SplashWindow",
      [](QWidget* splash) {
        std::printf("splash_ms %.3f\n",
                    quillmarch::bench::MillisecondsSinceStart());
        if (qEnvironmentVariableIntValue("QUILLMARCH_BENCH_SPLASH_ONLY") == 1) {
          std::fflush(stdout);
          QCoreApplication::exit(0);
          return;
        }
        auto* frame = splash->findChild<QWidget*>("Frame1");
        if (frame == nullptr) {
          std::printf("missing_frame Frame1\n");
          QCoreApplication::exit(1);
          return;
        }
        frame_clicked = Clock::now();
        Click(frame, FreePoint(frame));
      },
      qApp);
  qApp->installEventFilter(main_watcher);
  qApp->installEventFilter(splash_watcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)

int main(int argc, char* argv[]) {
  return quillmarch::RunDesktopProgram(argc, argv);
}
