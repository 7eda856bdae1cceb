#include "frm_splash.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEventLoopLocker>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <utility>

#include "app_info.h"
#include "artwork.h"
#include "fonts.h"
#include "form1.h"
#include "twips.h"

namespace quillmarch {
namespace {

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
  label->setFont(font);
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
  if (class_name == QLatin1String(frmSplash::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

ClickableFrame::ClickableFrame(QWidget* parent) : QFrame(parent) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(SplashAccessibleFactory);
    return true;
  }();
  (void)factory_installed;
}

void ClickableFrame::click() {
  // A closed splash's frame, still on the bus until it goes, opens nothing.
  if (isVisible()) emit clicked();
}

void ClickableFrame::mousePressEvent(QMouseEvent* event) {
  // Children that leave a click unhandled pass it on to the frame, with the
  // position mapped onto the frame; such a click lands on the child.
  pressed_on_surface_ = event->button() == Qt::LeftButton &&
                        childAt(event->position().toPoint()) == nullptr;
  if (pressed_on_surface_) {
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
    emit clicked();
  } else {
    event->ignore();
  }
}

frmSplash::frmSplash(QWidget* parent) : QWidget(parent) {
  setObjectName("frmSplash");
  // No title bar and no task-bar entry; the user cannot move, resize or
  // close it with the mouse. Marked as a splash screen, which task bars and
  // pagers leave out and window managers neither decorate nor let minimise,
  // maximise, resize or close.
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  // Qt lets no splash screen end the program when it closes; this one is
  // the program's only window until the frame is clicked.
  setAttribute(Qt::WA_QuitOnClose);
  setFixedSize(TwipsSize(7380, 4236));
  if (const QScreen* where = screen()) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    where->availableGeometry()));
  }

  Frame1 = new ClickableFrame(this);
  Frame1->setObjectName("Frame1");
  Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Frame1->setGeometry(TwipsRect(150, 60, 7080, 4050));
  // The frame takes the focus, so that a screen reader announces it and its
  // action when the splash opens; the keys it is given stay the window's
  // (eventFilter).
  Frame1->setFocusPolicy(Qt::StrongFocus);
  Frame1->setAccessibleName("Open the main window");
  Frame1->setAccessibleDescription(
      "Any key closes the splash and ends the program");
  Frame1->installEventFilter(this);
  Frame1->setFocus();

  imgLogo = new QLabel(Frame1);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setGeometry(TwipsRect(360, 795, 1815, 2385));
  imgLogo->setScaledContents(true);
  imgLogo->setPixmap(
      artwork::IconPixmap(imgLogo->size(), imgLogo->devicePixelRatioF()));

  lblCompanyProduct =
      MakeLabel(Frame1, "lblCompanyProduct", "Kelvaris Presents",
                TwipsRect(2352, 708, 3528, 420), ArialFont({18, true}),
                Qt::AlignLeft, Fit::kText);
  lblProductName = MakeLabel(Frame1, "lblProductName", QString(),
                             TwipsRect(2520, 1140, 4452, 936),
                             BatmosFont({36, true}), Qt::AlignLeft, Fit::kText);
  lblPlatform = MakeLabel(Frame1, "lblPlatform", "Windows 98",
                          TwipsRect(5040, 2340, 1812, 360),
                          ArialFont({15.6, true}), Qt::AlignRight, Fit::kText);
  lblVersion = MakeLabel(Frame1, "lblVersion", QString(),
                         TwipsRect(5592, 2700, 1272, 288),
                         ArialFont({12, true}), Qt::AlignRight, Fit::kText);
  lblLicenseTo = MakeLabel(Frame1, "lblLicenseTo", "1999 v 1.1",
                           TwipsRect(120, 240, 6855, 255), ArialFont({8.4}),
                           Qt::AlignRight, Fit::kBox);
  lblCopyright = MakeLabel(Frame1, "lblCopyright", "Copyright © 1999 Kelvaris",
                           TwipsRect(4560, 3060, 2415, 255), ArialFont({8.4}),
                           Qt::AlignLeft, Fit::kBox);
  lblCompany = MakeLabel(Frame1, "lblCompany", "www.kelvaris.net",
                         TwipsRect(4560, 3270, 2415, 255), ArialFont({8.4}),
                         Qt::AlignLeft, Fit::kBox);

  connect(Frame1, &ClickableFrame::clicked, this, &frmSplash::Frame1_Click);

  Form_Load();
}

frmSplash::~frmSplash() = default;

std::unique_ptr<QWidget> frmSplash::TakeMainWindow() {
  return std::move(main_window_);
}

bool frmSplash::event(QEvent* event) {
  // The window sees every key press before its controls do, Tab, Enter and
  // Escape included.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (!IsModifierKey(key)) {
      Form_KeyPress(key);
      return true;
    }
  }
  return QWidget::event(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Frame1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (!IsModifierKey(key)) {
      Form_KeyPress(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmSplash::Form_Load() {
  SetTextSizedToFit(lblVersion, "Version " + VersionNumbers());
  SetTextSizedToFit(lblProductName, kApplicationTitle);
  // The window has no caption; a screen reader names it by title and
  // version, as the labels show them.
  setAccessibleName(lblProductName->text() + u' ' + lblVersion->text());
}

void frmSplash::Form_KeyPress(int /*key_code*/) {
  // Which key does not matter. The main window is not opened; with no
  // window left, the program ends.
  close();
}

void frmSplash::Frame1_Click() {
  // For a moment no window is open; the program must not end then.
  const QEventLoopLocker keep_running;
  close();
  if (!main_window_) main_window_ = std::make_unique<Form1>();
  main_window_->show();
  emit mainWindowOpened();
}

}  // namespace quillmarch
