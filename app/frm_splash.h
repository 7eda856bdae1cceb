// The splash window that the program opens with: it names the program and
// its version and waits. A click on its frame opens the main window; a key
// press closes it, and with no other window open the program ends.
#ifndef QUILLMARCH_APP_FRM_SPLASH_H_
#define QUILLMARCH_APP_FRM_SPLASH_H_

#include <QFrame>
#include <QWidget>
#include <memory>

class QLabel;

namespace quillmarch {

class Form1;

// A caption-less frame that reports a click on its own surface. A click on
// one of its children (a label, the picture) is not a click on the frame,
// although Qt hands the child's unhandled mouse events on to it.
class ClickableFrame : public QFrame {
  Q_OBJECT

 public:
  explicit ClickableFrame(QWidget* parent = nullptr);

  // Does what a click on the frame's surface does; the frame's accessible
  // press action, which screen readers offer, calls it.
  void click();

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_on_surface_ = false;
};

class frmSplash : public QWidget {
  Q_OBJECT

 public:
  explicit frmSplash(QWidget* parent = nullptr);
  ~frmSplash() override;

  // The main window, once a click on the frame has opened it.
  Form1* main_window() const { return main_window_.get(); }

  // Hands the main window over to the caller, who keeps it open once the
  // closed splash is gone.
  std::unique_ptr<QWidget> TakeMainWindow();

 signals:
  // The frame click has closed the splash and shown the main window.
  void mainWindowOpened();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void Form_KeyPress(int key_code);
  void Frame1_Click();

  std::unique_ptr<Form1> main_window_;

  ClickableFrame* Frame1 = nullptr;
  QLabel* imgLogo = nullptr;
  QLabel* lblCompanyProduct = nullptr;
  QLabel* lblProductName = nullptr;
  QLabel* lblPlatform = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblLicenseTo = nullptr;
  QLabel* lblCopyright = nullptr;
  QLabel* lblCompany = nullptr;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_FRM_SPLASH_H_
