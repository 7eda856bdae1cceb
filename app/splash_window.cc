#include "splash_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEventLoopLocker>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <utility>

#include "accessibility.h"
#include "app_info.h"
#include "artwork.h"
#include "fonts.h"
#include "helper_thread.h"
#include "main_window.h"
#include "twips.h"

namespace quillmarch {
namespace {

// The logo's place in the frame.
constexpr QRect kLogoRect = TwipsRect(360, 795, 1815, 2385);

// A label "sized to its text" fits its box to the text, keeping the edge it
// is aligned to: a right-aligned label grows and shrinks to the left, so
// that it stays inside the frame.
void FitToText(QLabel* label) {
  const QRect before = label->geometry();
  label->adjustSize();
  if (label->alignment() & Qt::AlignRight) {
    label->move(before.x() + before.width() - label->width(), before.y());
  }
}

// A label in the system's colours, with its box or sized to its text.
enum class Fit { kBox, kText };

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text,
                  const QRect& geometry, const QFont& font,
                  Qt::Alignment horizontal, Fit fit) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(horizontal | Qt::AlignTop);
  // A label with a fixed box takes a smaller size where its font would
  // not fit it.
  label->setFont(fit == Fit::kBox ? FontThatFits(font, text, geometry.size())
                                  : font);
  label->setGeometry(geometry);
  if (fit == Fit::kText) FitToText(label);
  return label;
}

void SetTextSizedToFit(QLabel* label, const QString& text) {
  label->setText(text);
  FitToText(label);
}

// Keys that only modify another key do not count as a key press.
bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
      return true;
    default:
      return false;
  }
}

// The frame lies where the main window opens, so the second click of a
// double-click that opened the main window lands on whatever lies there
// now, the Quit button say. This guard swallows that click: a press on the
// window within the double-click interval of the press that opened it, and
// the double-click and release events that come with it. The first press
// on the window after that interval is the user's own and ends the guard.
class SecondClickGuard : public QObject {
 public:
  SecondClickGuard(QWidget* window, quint64 opened_by_press_at)
      : QObject(window), window_(window), opened_at_(opened_by_press_at) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease) {
      return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) return false;
    if (type == QEvent::MouseButtonRelease) {
      if (!swallowing_) return false;
      Finish();
      return true;
    }
    if (swallowing_) return true;
    // Server time stamps in milliseconds; an earlier one is no second click.
    const quint64 at = static_cast<QInputEvent*>(event)->timestamp();
    const auto interval = static_cast<quint64>(
        QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (at >= opened_at_ && at - opened_at_ <= interval) {
      swallowing_ = true;
      return true;
    }
    Finish();
    return false;
  }

 private:
  void Finish() {
    qApp->removeEventFilter(this);
    deleteLater();
  }

  QWidget* window_;
  quint64 opened_at_;
  bool swallowing_ = false;
};

// On the accessibility bus the frame is a button whose press action is the
// frame click, so that a screen-reader user can open the main window.
class FrameAccessible : public QAccessibleWidget {
 public:
  explicit FrameAccessible(ClickableFrame* frame)
      : QAccessibleWidget(frame, QAccessible::Button) {}

  // Press first: clients take the first action as the default one.
  QStringList actionNames() const override {
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      static_cast<ClickableFrame*>(widget())->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }
};

// The splash window is a window on the bus, as the main window is, rather
// than the filler that Qt makes of a plain widget.
QAccessibleInterface* SplashAccessibleFactory(const QString& class_name,
                                              QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (class_name ==
      QLatin1String(ClickableFrame::staticMetaObject.className())) {
    return new FrameAccessible(static_cast<ClickableFrame*>(object));
  }
  if (class_name == QLatin1String(SplashWindow::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

ClickableFrame::ClickableFrame(QWidget* parent) : QFrame(parent) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(SplashAccessibleFactory);
    InstallAccessibility();  // wraps the splash's interfaces too
    return true;
  }();
  (void)factory_installed;
}

void ClickableFrame::click() {
  // A closed splash's frame, still on the bus until it goes, opens nothing.
  // No press of a mouse made this click, so no second click follows it.
  if (isVisible()) emit clicked(0);
}

void ClickableFrame::mousePressEvent(QMouseEvent* event) {
  // Children that leave a click unhandled pass it on to the frame, with the
  // position mapped onto the frame; such a click lands on the child.
  pressed_on_surface_ = event->button() == Qt::LeftButton &&
                        childAt(event->position().toPoint()) == nullptr;
  if (pressed_on_surface_) {
    pressed_at_ = event->timestamp();
    event->accept();
  } else {
    event->ignore();
  }
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_on_surface_ && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
  pressed_on_surface_ = false;
  if (click) {
    event->accept();
    emit clicked(pressed_at_);
  } else {
    event->ignore();
  }
}

std::future<QImage> SplashWindow::RenderLogoAhead(qreal device_pixel_ratio) {
  return ComputeBesideThisThread([device_pixel_ratio] {
    return artwork::IconImage(kLogoRect.size(), device_pixel_ratio);
  });
}

SplashWindow::SplashWindow(QWidget* parent)
    : SplashWindow(std::future<QImage>(), parent) {}

SplashWindow::SplashWindow(std::future<QImage> logo_ahead, QWidget* parent)
    : QWidget(parent) {
  setObjectName("frmSplash");
  // No title bar and no task-bar entry; the user cannot move, resize or
  // close it with the mouse. Marked as a splash screen, which task bars and
  // pagers leave out and window managers neither decorate nor let minimise,
  // maximise, resize or close.
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  // Qt lets no splash screen end the program when it closes; this one is
  // the program's only window until the frame is clicked.
  setAttribute(Qt::WA_QuitOnClose);
  // The client area of 7,380 by 4,236 twips inside the thin border.
  setFixedSize(TwipsSize(7380, 4236) +
               QSize(2 * kBorderWidth, 2 * kBorderWidth));
  if (const QScreen* where = screen()) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    where->availableGeometry()));
  }

  auto* frame = new ClickableFrame(this);
  frame->setObjectName("Frame1");
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  frame->setGeometry(
      TwipsRect(150, 60, 7080, 4050).translated(kBorderWidth, kBorderWidth));
  // The frame takes the focus, so that a screen reader announces it and its
  // action when the splash opens; the keys it is given stay the window's
  // (eventFilter).
  frame->setFocusPolicy(Qt::StrongFocus);
  frame->setAccessibleName("Open the main window");
  // A key typed at the splash ends the program, so a screen-reader user
  // gets in by the screen reader's own click, which the program never
  // sees as a key.
  frame->setAccessibleDescription(kSplashDescription);
  frame->installEventFilter(this);
  frame->setFocus();
  frame_ = frame;

  auto* logo = new QLabel(frame);
  logo->setObjectName("imgLogo");
  logo->setGeometry(kLogoRect);
  logo->setScaledContents(true);

  MakeLabel(frame, "lblCompanyProduct", "Kelvaris Presents",
            TwipsRect(2352, 708, 3528, 420), ArialFont({18, true}),
            Qt::AlignLeft, Fit::kText);
  title_label_ = MakeLabel(frame, "lblProductName", QString(),
                           TwipsRect(2520, 1140, 4452, 936),
                           BatmosFont({36, true}), Qt::AlignLeft, Fit::kText);
  MakeLabel(frame, "lblPlatform", "Windows 98",
            TwipsRect(5040, 2340, 1812, 360), ArialFont({15.6, true}),
            Qt::AlignRight, Fit::kText);
  version_label_ = MakeLabel(frame, "lblVersion", QString(),
                             TwipsRect(5592, 2700, 1272, 288),
                             ArialFont({12, true}), Qt::AlignRight, Fit::kText);
  MakeLabel(frame, "lblLicenseTo", "1999 v 1.1", TwipsRect(120, 240, 6855, 255),
            ArialFont({8.4}), Qt::AlignRight, Fit::kBox);
  MakeLabel(frame, "lblCopyright", "Copyright © 1999 Kelvaris",
            TwipsRect(4560, 3060, 2415, 255), ArialFont({8.4}), Qt::AlignLeft,
            Fit::kBox);
  MakeLabel(frame, "lblCompany", "www.kelvaris.net",
            TwipsRect(4560, 3270, 2415, 255), ArialFont({8.4}), Qt::AlignLeft,
            Fit::kBox);

  // The labels' fonts are made while the logo may still be drawn ahead; a
  // logo drawn for another screen's pixel ratio is drawn again.
  QImage logo_image = logo_ahead.valid() ? logo_ahead.get() : QImage();
  if (logo_image.isNull() ||
      logo_image.devicePixelRatio() != logo->devicePixelRatioF()) {
    logo_image = artwork::IconImage(logo->size(), logo->devicePixelRatioF());
  }
  logo->setPixmap(QPixmap::fromImage(std::move(logo_image)));

  connect(frame, &ClickableFrame::clicked, this, &SplashWindow::OpenMainWindow);

  ShowVersionAndTitle();
}

SplashWindow::~SplashWindow() = default;

std::unique_ptr<QWidget> SplashWindow::TakeMainWindow() {
  return std::move(main_window_);
}

bool SplashWindow::event(QEvent* event) {
  // The window sees every key press before its controls do, Tab, Enter and
  // Escape included.
  if (event->type() == QEvent::KeyPress) {
    if (!IsModifierKey(static_cast<QKeyEvent*>(event)->key())) {
      CloseOnKeyPress();
      return true;
    }
  }
  return QWidget::event(event);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == frame_ && event->type() == QEvent::KeyPress) {
    if (!IsModifierKey(static_cast<QKeyEvent*>(event)->key())) {
      CloseOnKeyPress();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SplashWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The thin dialog border, raised: a dark outer line all round, which
  // shows the window's edge on a light desktop, and inside it a light line
  // at the top and left and a darker one at the bottom and right.
  QPainter painter(this);
  const QRect outer = rect();
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawRect(outer.adjusted(0, 0, -1, -1));
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(inner.topLeft(), inner.topRight());
  painter.drawLine(inner.topLeft(), inner.bottomLeft());
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(inner.bottomLeft(), inner.bottomRight());
  painter.drawLine(inner.topRight(), inner.bottomRight());
}

void SplashWindow::ShowVersionAndTitle() {
  SetTextSizedToFit(version_label_, "Version " + VersionNumbers());
  SetTextSizedToFit(title_label_, kApplicationTitle);
  // The window has no caption; a screen reader names it by title and
  // version, as the labels show them.
  setAccessibleName(title_label_->text() + u' ' + version_label_->text());
}

void SplashWindow::CloseOnKeyPress() {
  // Which key does not matter. The main window is not opened; with no
  // window left, the program ends.
  close();
}

void SplashWindow::OpenMainWindow(quint64 pressed_at) {
  // For a moment no window is open; the program must not end then.
  const QEventLoopLocker keep_running;
  close();
  if (!main_window_) main_window_ = std::make_unique<MainWindow>();
  new SecondClickGuard(main_window_.get(), pressed_at);  // owned by it
  main_window_->show();
  emit mainWindowOpened();
}

}  // namespace quillmarch
