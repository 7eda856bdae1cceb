// The splash window that the program opens with: it names the program and
// its version and waits. A click on its frame opens the main window; a key
// press closes it, and with no other window open the program ends.
#ifndef QUILLMARCH_APP_SPLASH_WINDOW_H_
#define QUILLMARCH_APP_SPLASH_WINDOW_H_

#include <QFrame>
#include <QImage>
#include <QWidget>
#include <future>
#include <memory>

class QLabel;

namespace quillmarch {

class MainWindow;

// What a screen reader says of the splash's frame: the way in.
inline constexpr char kSplashDescription[] =
    "Click this button with the screen reader's mouse click, keypad slash "
    "in Orca, to open the main window; any other key ends the program. "
    "Open the name window, in the desktop menu, skips this splash.";

// A caption-less frame that reports a click on its own surface. A click on
// one of its children (a label, the picture) is not a click on the frame,
// although Qt hands the child's unhandled mouse events on to it. The signal
// carries the time stamp of the click's press.
class ClickableFrame : public QFrame {
  Q_OBJECT

 public:
  explicit ClickableFrame(QWidget* parent = nullptr);

  // Does what a click on the frame's surface does; the frame's accessible
  // press action, which screen readers offer, calls it.
  void click();

 signals:
  void clicked(quint64 pressed_at);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_on_surface_ = false;
  quint64 pressed_at_ = 0;
};

class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SplashWindow(QWidget* parent = nullptr);
  // With the logo from RenderLogoAhead, drawn while the program did other
  // work.
  explicit SplashWindow(std::future<QImage> logo, QWidget* parent = nullptr);

  // Starts drawing the logo for a screen of `device_pixel_ratio` on a
  // thread of its own.
  static std::future<QImage> RenderLogoAhead(qreal device_pixel_ratio);
  ~SplashWindow() override;

  // The main window, once a click on the frame has opened it.
  MainWindow* main_window() const { return main_window_.get(); }

  // The thin dialog border around the client area, in pixels.
  static constexpr int kBorderWidth = 2;

  // Hands the main window over to the caller, who keeps it open once the
  // closed splash is gone.
  std::unique_ptr<QWidget> TakeMainWindow();

 signals:
  // The frame click has closed the splash and shown the main window.
  void mainWindowOpened();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowVersionAndTitle();
  void CloseOnKeyPress();
  void OpenMainWindow(quint64 pressed_at);

  std::unique_ptr<MainWindow> main_window_;

  ClickableFrame* frame_ = nullptr;
  QLabel* title_label_ = nullptr;
  QLabel* version_label_ = nullptr;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_SPLASH_WINDOW_H_
