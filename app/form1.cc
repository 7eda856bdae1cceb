#include "form1.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStyle>
#include <cstddef>
#include <iterator>
#include <utility>

#include "app_info.h"
#include "artwork.h"
#include "command_button.h"
#include "fonts.h"
#include "twips.h"

namespace quillmarch {
namespace {

constexpr QColor kNavy(0, 0, 64);
constexpr QColor kGreen(0, 255, 0);
constexpr QColor kYellow(255, 255, 0);

const char kSundrakTip[] =
    "Cor Sundrak is a desert continent on the World of Vethmar";

const char kInstructions[] =
    "Fairly simple to use, really. Click the appropriate race type (for "
    "example, 'Gnomish'). The randomly genereated name appears in the 'Name' "
    "box, while a translation into Common appears in the 'Translation' box. "
    "Simple, eh? Click the 'Clipboard' button to transfer the name and "
    "translation to the clipboard. 'Clear' Clears the boxes, and "
    "'Quit'...well, if you need me to tell you what quit means, then any help "
    "you require is beyond the scope of this program.";

const char kMakingAName[] =
    "Once a name has been generated, the Player is free to create a "
    "translation based upon suggested meanings. For example, the name "
    "'Garbar' could translate to 'First among Shadows' or 'Father of the "
    "Dark'.";

// The window's client area: navy, with the banner at its natural size in
// the top left corner, behind the controls. Controls are placed on it at
// fixed positions, so enlarging the window shows only more navy.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const qreal dpr = devicePixelRatioF();
    if (banner_.isNull() || banner_.devicePixelRatio() != dpr) {
      banner_ = artwork::BannerPixmap(dpr);
    }
    QPainter painter(this);
    painter.fillRect(rect(), kNavy);
    painter.drawPixmap(0, 0, banner_);
  }

 private:
  QPixmap banner_;
};

QPushButton* MakeButton(QWidget* parent, const char* name,
                        const QString& caption, const QRect& geometry) {
  auto* button = new CommandButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  // The sword pointer is the background's; buttons keep the system's.
  button->setCursor(Qt::ArrowCursor);
  return button;
}

QPlainTextEdit* MakeBox(QWidget* parent, const char* name,
                        const QString& accessible_name, const QRect& geometry) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(name);
  box->setAccessibleName(accessible_name);
  box->setGeometry(geometry);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves on to the next control instead of typing a tab.
  box->setTabChangesFocus(true);
  box->setCursor(Qt::ArrowCursor);  // the text area keeps its I-beam
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text,
                  const QRect& geometry, const QFont& font, QColor color) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(geometry);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, kNavy);
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setAutoFillBackground(true);
  return label;
}

}  // namespace

Form1::Form1(std::unique_ptr<RandomSource> source, QWidget* parent)
    : QMainWindow(parent), source_(std::move(source)) {
  if (!source_) source_ = std::make_unique<RandomSource>();

  setObjectName("Form1");
  setWindowTitle("Kelvaris' Quillmarch");
  setWindowIcon(artwork::WindowIcon());
  // Sizable, with minimise and close buttons but no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* client = new ClientArea(this);
  client->setObjectName("client");
  client->setCursor(artwork::SwordCursor(devicePixelRatioF()));
  setCentralWidget(client);

  CreateControls();
  CreateMenu();
  ConnectHandlers();

  // The client area, below the menu bar, is 8,088 by 3,924 twips; the
  // window opens in the centre of the screen.
  const QSize client_size = TwipsSize(8088, 3924);
  resize(client_size.width(),
         client_size.height() + menuBar()->sizeHint().height());
  if (const QScreen* where = screen()) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    where->availableGeometry()));
  }

  Command1->setFocus();
}

Form1::~Form1() = default;

void Form1::CreateControls() {
  QWidget* client = centralWidget();

  Command1 = MakeButton(client, "Command1", "&Gnomish",
                        TwipsRect(120, 1080, 972, 372));
  Command2 = MakeButton(client, "Command2", "&Halfling",
                        TwipsRect(1200, 1080, 972, 372));
  commando = MakeButton(client, "commando", "&Dragon",
                        TwipsRect(2280, 1080, 972, 372));
  Gothbut = MakeButton(client, "Gothbut", "&Sundrak",
                       TwipsRect(3360, 1080, 972, 372));
  Gothbut->setToolTip(kSundrakTip);
  Command6 = MakeButton(client, "Command6", "&Eshk'Var",
                        TwipsRect(4440, 1080, 972, 372));
  Command6->setToolTip(kSundrakTip);
  Command7 =
      MakeButton(client, "Command7", "D&row", TwipsRect(5520, 1080, 972, 372));
  Command3 = MakeButton(client, "Command3", "C&lipboard",
                        TwipsRect(4800, 3480, 972, 372));
  Command4 =
      MakeButton(client, "Command4", "&Clear", TwipsRect(5880, 3480, 972, 372));
  Command5 =
      MakeButton(client, "Command5", "&Quit", TwipsRect(6960, 3480, 972, 372));

  Text1 = MakeBox(client, "Text1", "Name", TwipsRect(120, 1800, 3852, 1572));
  Text2 = MakeBox(client, "Text2", "Translation",
                  TwipsRect(4080, 1800, 3852, 1572));

  const QFont caption_font = ArialFont({13.8, true, true});
  Label2 = MakeLabel(client, "Label2", "Name", TwipsRect(120, 1440, 972, 372),
                     caption_font, kGreen);
  Label5 = MakeLabel(client, "Label5", "Translation",
                     TwipsRect(4080, 1440, 1572, 372), caption_font, kGreen);
  Label3 = MakeLabel(client, "Label3", kApplicationTitle,
                     TwipsRect(5040, 0, 3012, 852),
                     BatmosFont({36, true, true}), kYellow);
  Label1 = MakeLabel(client, "Label1", "www.kelvaris.net",
                     TwipsRect(120, 3480, 2652, 252),
                     ArialFont({10.2, false, true}), kGreen);
  Label4 =
      MakeLabel(client, "Label4", "Copyright © 1999 Kelvaris",
                TwipsRect(5280, 840, 2652, 252), ArialFont({10.2}), kGreen);

  // The order of the Tab key. No button is a default button, so Enter
  // clicks whichever button has the focus.
  QWidget* const order[] = {Command1, Command2, commando, Gothbut,
                            Command3, Command4, Command5, Text1,
                            Text2,    Command6, Command7};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }
}

void Form1::CreateMenu() {
  // The menu bar stays inside the window, as the layout above it assumes,
  // also on desktops with a global menu.
  menuBar()->setNativeMenuBar(false);
  helpmen = menuBar()->addMenu("&Help");
  helpmen->setObjectName("helpmen");
  instructmen = helpmen->addAction("Instructions");
  instructmen->setObjectName("instructmen");
  makemen = helpmen->addAction("Making a Name");
  makemen->setObjectName("makemen");

  // F10 opens the menu from the keyboard, as Alt does; Alt+H belongs to the
  // Halfling button (see eventFilter).
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this,
          [this] { menuBar()->setActiveAction(helpmen->menuAction()); });

  // Both the Halfling button and the Help menu claim Alt+H. Qt would treat
  // the key as ambiguous, alternating between the two and clicking neither;
  // the button wins instead, so that all six race buttons answer Alt and
  // their letter alike.
  menuBar()->installEventFilter(this);
  for (QPushButton* button : {Command1, Command2, commando, Gothbut, Command6,
                              Command7, Command3, Command4, Command5}) {
    button->installEventFilter(this);
  }
}

void Form1::ConnectHandlers() {
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(commando, &QPushButton::clicked, this, &Form1::commando_Click);
  connect(Gothbut, &QPushButton::clicked, this, &Form1::Gothbut_Click);
  connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
  connect(instructmen, &QAction::triggered, this, &Form1::instructmen_Click);
  connect(makemen, &QAction::triggered, this, &Form1::makemen_Click);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    const auto buttons = centralWidget()->findChildren<QPushButton*>(
        QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton* button : buttons) {
      if (button->isEnabled() &&
          QKeySequence::mnemonic(button->text()) == key) {
        if (!button->isDown()) button->animateClick();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void Form1::ShowResult(const GeneratedName& g) {
  Text1->clear();
  Text2->clear();
  Text1->setPlainText(QString::fromStdString(g.name));
  Text2->setPlainText(QString::fromStdString(g.translation));
}

void Form1::GeneratorClick(Generator generate) {
  source_->SeedFromTimeOfDay();
  ShowResult(generate(*source_));
}

void Form1::Command1_Click() { GeneratorClick(GenerateGnomishName); }
void Form1::Command2_Click() { GeneratorClick(GenerateHalflingName); }
void Form1::commando_Click() { GeneratorClick(GenerateDragonName); }
void Form1::Gothbut_Click() { GeneratorClick(GenerateSundrakName); }
void Form1::Command6_Click() { GeneratorClick(GenerateEshkVarName); }
void Form1::Command7_Click() { GeneratorClick(GenerateDrowName); }

void Form1::Command3_Click() {
  const QString text =
      Text1->toPlainText() + ": (Translation - " + Text2->toPlainText() + ").";
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
}

void Form1::Command4_Click() {
  Text1->clear();
  Text2->clear();
}

void Form1::Command5_Click() {
  // Ends the event loop at once: no window is closed and nothing is asked.
  // The program then leaves main, which lets the platform hand what the
  // program put on the clipboard over to the desktop's clipboard keeper.
  QCoreApplication::exit(0);
}

void Form1::instructmen_Click() { ShowMessage(kInstructions); }

void Form1::makemen_Click() { ShowMessage(kMakingAName); }

void Form1::ShowMessage(const QString& prompt) {
  // Modal, but without an event loop of its own: the handler returns at
  // once, so an action invoked through the accessibility bus returns too,
  // and the box goes when it is closed.
  auto* box = new QMessageBox(QMessageBox::NoIcon, kApplicationTitle, prompt,
                              QMessageBox::Ok, this);
  box->setObjectName("message");
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
}

}  // namespace quillmarch
