// Helpers for the desktop start-up benchmarks: the time since the process
// was started, and a watcher that reports when a top-level window has been
// painted and flushed for the first time.
//
// The process start is the moment scripts/bench execs the program: it puts
// bash's $EPOCHREALTIME into QUILLMARCH_BENCH_T0 right before exec, so the
// figure includes loading the Qt libraries, as a user's start does.
#ifndef QUILLMARCH_BENCH_STARTUP_PROBE_H_
#define QUILLMARCH_BENCH_STARTUP_PROBE_H_

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string_view>

namespace quillmarch::bench {

// Milliseconds from the process start to now; NaN without
// QUILLMARCH_BENCH_T0.
inline double MillisecondsSinceStart() {
  const char* t0 = std::getenv("QUILLMARCH_BENCH_T0");
  if (t0 == nullptr) return std::nan("");
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const double seconds =
      static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  return (seconds - std::strtod(t0, nullptr)) * 1e3;
}

// Calls `shown` with the window once the first paint of a top-level widget
// of class `class_name` ("quillmarch::SplashWindow") has been handled, that is
// when its first frame has gone to the screen.
class FirstPaintWatcher : public QObject {
 public:
  FirstPaintWatcher(std::string_view class_name,
                    std::function<void(QWidget*)> shown,
                    QObject* parent = nullptr)
      : QObject(parent), class_name_(class_name), shown_(std::move(shown)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() &&
          class_name_ == widget->metaObject()->className()) {
        seen_ = true;
        // Runs once this paint, and the flush after it, are done.
        QTimer::singleShot(0, this, [this, widget] { shown_(widget); });
      }
    }
    return false;
  }

 private:
  std::string_view class_name_;
  std::function<void(QWidget*)> shown_;
  bool seen_ = false;
};

}  // namespace quillmarch::bench

#endif  // QUILLMARCH_BENCH_STARTUP_PROBE_H_
