#include "main_window.h"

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
#include <QProxyStyle>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <utility>
#include <vector>

#include "accessibility.h"
#include "app_info.h"
#include "artwork.h"
#include "command_button.h"
#include "fonts.h"
#include "text_box.h"
#include "twips.h"

namespace quillmarch {
namespace {

constexpr QColor kNavy(0, 0, 64);
constexpr QColor kGreen(0, 255, 0);
constexpr QColor kYellow(255, 255, 0);

const char kSundrakTip[] =
    "Cor Sundrak is a desert continent on the World of Vethmar";

// One race button: the race whose names it makes, its layout name, its
// caption with the access key marked by "&", its top left corner in twips,
// its place in the order of the Tab key and its tooltip, if any. The race's
// generator comes from the registry; moving a button is one row.
struct RaceButton {
  Race race;
  const char* name;
  const char* caption;
  int left;
  int top;
  int tab_index;
  const char* tool_tip;
};

constexpr RaceButton kRaceButtons[] = {
    {Race::kGnomish, "Command1", "&Gnomish", 120, 1080, 0, nullptr},
    {Race::kHalfling, "Command2", "&Halfling", 1200, 1080, 1, nullptr},
    {Race::kDragon, "commando", "&Dragon", 2280, 1080, 2, nullptr},
    {Race::kSundrak, "Gothbut", "&Sundrak", 3360, 1080, 3, kSundrakTip},
    {Race::kEshkVar, "Command6", "&Eshk'Var", 4440, 1080, 9, kSundrakTip},
    {Race::kDrow, "Command7", "D&row", 5520, 1080, 10, nullptr},
};

// Every button is 972 by 372 twips.
QRect ButtonRect(int left, int top) { return TwipsRect(left, top, 972, 372); }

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

CommandButton* MakeButton(QWidget* parent, const char* name,
                          const QString& caption, const QRect& geometry) {
  auto* button = new CommandButton(caption, parent);
  button->setObjectName(name);
  button->SetBackdrop(kNavy);
  button->setGeometry(geometry);
  // The sword pointer is the background's; buttons keep the system's.
  button->setCursor(Qt::ArrowCursor);
  return button;
}

QPlainTextEdit* MakeBox(QWidget* parent, const char* name,
                        const QString& accessible_name, const QRect& geometry) {
  auto* box = new TextBox(parent);
  box->setObjectName(name);
  box->SetBackdrop(kNavy);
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
  // The layout's font, or smaller where a large screen resolution would
  // make it wider than the label's fixed box.
  label->setFont(FontThatFits(font, text, geometry.size()));
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, kNavy);
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setAutoFillBackground(true);
  // Under the buttons and boxes: the Name and Translation labels overlap
  // the buttons above them by a pixel, which the buttons' focus ring needs.
  label->lower();
  return label;
}

// The style of the menu bar: the application's, but the current title is
// highlighted also while no menu is open, as after Alt alone, which Fusion
// and others leave plain though the keyboard is on it.
class MenuBarStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option,
                   QPainter* painter, const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item != nullptr &&
        (item->state & State_Selected)) {
      QStyleOptionMenuItem highlighted(*item);
      highlighted.state |= State_Sunken;
      QProxyStyle::drawControl(element, &highlighted, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

MainWindow::MainWindow(std::unique_ptr<RollSource> rolls, QWidget* parent)
    : QMainWindow(parent), rolls_(std::move(rolls)) {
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
  announcer_ = new Announcer(client);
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
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
  QWidget* client = centralWidget();
  // The controls that take the focus, by their place in the order of the
  // Tab key.
  std::vector<std::pair<int, QWidget*>> tab_order;

  for (const RaceButton& row : kRaceButtons) {
    CommandButton* button = MakeButton(client, row.name, row.caption,
                                       ButtonRect(row.left, row.top));
    if (row.tool_tip != nullptr) button->setToolTip(row.tool_tip);
    const Race race = row.race;
    connect(button, &QPushButton::clicked, this, [this, race, button] {
      MakeName(race);
      announcer_->Say(SpokenResult());
    });
    tab_order.emplace_back(row.tab_index, button);
  }
  clipboard_button_ =
      MakeButton(client, "Command3", "C&lipboard", ButtonRect(4800, 3480));
  clear_button_ =
      MakeButton(client, "Command4", "&Clear", ButtonRect(5880, 3480));
  quit_button_ =
      MakeButton(client, "Command5", "&Quit", ButtonRect(6960, 3480));

  name_box_ =
      MakeBox(client, "Text1", "Name", TwipsRect(120, 1800, 3852, 1572));
  translation_box_ = MakeBox(client, "Text2", "Translation",
                             TwipsRect(4080, 1800, 3852, 1572));
  tab_order.insert(tab_order.end(), {{4, clipboard_button_},
                                     {5, clear_button_},
                                     {6, quit_button_},
                                     {7, name_box_},
                                     {8, translation_box_}});

  const QFont caption_font = ArialFont({13.8, true, true});
  MakeLabel(client, "Label2", "Name", TwipsRect(120, 1440, 972, 372),
            caption_font, kGreen);
  MakeLabel(client, "Label5", "Translation", TwipsRect(4080, 1440, 1572, 372),
            caption_font, kGreen);
  MakeLabel(client, "Label3", kApplicationTitle, TwipsRect(5040, 0, 3012, 852),
            BatmosFont({36, true, true}), kYellow);
  MakeLabel(client, "Label1", "www.kelvaris.net",
            TwipsRect(120, 3480, 2652, 252), ArialFont({10.2, false, true}),
            kGreen);
  MakeLabel(client, "Label4", "Copyright © 1999 Kelvaris",
            TwipsRect(5280, 840, 2652, 252), ArialFont({10.2}), kGreen);

  // The order of the Tab key; the first control in it has the focus when
  // the window opens. No button is a default button, so Enter clicks
  // whichever button has the focus.
  std::sort(tab_order.begin(), tab_order.end());
  for (std::size_t i = 1; i < tab_order.size(); ++i) {
    setTabOrder(tab_order[i - 1].second, tab_order[i].second);
  }
  tab_order.front().second->setFocus();
}

void MainWindow::CreateMenu() {
  // The menu bar stays inside the window, as the layout above it assumes,
  // also on desktops with a global menu.
  menuBar()->setNativeMenuBar(false);
  help_menu_ = menuBar()->addMenu("&Help");
  help_menu_->setObjectName("helpmen");
  instructions_action_ = help_menu_->addAction("Instructions");
  instructions_action_->setObjectName("instructmen");
  making_a_name_action_ = help_menu_->addAction("Making a Name");
  making_a_name_action_->setObjectName("makemen");

  // F10 opens the menu from the keyboard, as Alt does; Alt+H belongs to the
  // Halfling button (see eventFilter).
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  // Open, with its first item selected, so that Enter chooses it.
  connect(f10, &QShortcut::activated, this, [this] {
    menuBar()->setActiveAction(help_menu_->menuAction());
    help_menu_->setActiveAction(help_menu_->actions().value(0));
  });
  // Alt alone gives the menu bar the focus, with the Help title current;
  // it is shown highlighted, as it is while its menu is open.
  auto* style = new MenuBarStyle;
  style->setParent(menuBar());
  menuBar()->setStyle(style);

  // Both the Halfling button and the Help menu claim Alt+H. Qt would treat
  // the key as ambiguous, alternating between the two and clicking neither;
  // the button wins instead, so that all six race buttons answer Alt and
  // their letter alike.
  menuBar()->installEventFilter(this);
  for (QPushButton* button : centralWidget()->findChildren<QPushButton*>(
           QString(), Qt::FindDirectChildrenOnly)) {
    button->installEventFilter(this);
  }
}

void MainWindow::ConnectHandlers() {
  connect(clipboard_button_, &QPushButton::clicked, this,
          &MainWindow::CopyToClipboard);
  connect(clear_button_, &QPushButton::clicked, this, &MainWindow::ClearBoxes);
  connect(quit_button_, &QPushButton::clicked, this, &MainWindow::Quit);
  connect(instructions_action_, &QAction::triggered, this,
          &MainWindow::ShowInstructions);
  connect(making_a_name_action_, &QAction::triggered, this,
          &MainWindow::ShowMakingAName);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    const auto buttons = centralWidget()->findChildren<QPushButton*>(
        QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton* button : buttons) {
      if (button->isEnabled() &&
          QKeySequence::mnemonic(button->text()) == key) {
        // As Qt's own access keys do, the button takes the focus, so that
        // a screen reader hears what its click says.
        button->setFocus(Qt::ShortcutFocusReason);
        if (!button->isDown()) button->animateClick();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ShowResult(const GeneratedName& g) {
  name_box_->clear();
  translation_box_->clear();
  name_box_->setPlainText(QString::fromStdString(g.name));
  translation_box_->setPlainText(QString::fromStdString(g.translation));
}

void MainWindow::MakeName(Race race) {
  source_.SeedFromTimeOfDay();
  GeneratedName g;
  InfoFor(race).generate(rolls_ ? *rolls_ : static_cast<RollSource&>(source_),
                         g);
  ShowResult(g);
}

void MainWindow::CopyToClipboard() {
  const QString text = name_box_->toPlainText() + ": (Translation - " +
                       translation_box_->toPlainText() + ").";
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
  announcer_->Say("Copied");
}

void MainWindow::ClearBoxes() {
  name_box_->clear();
  translation_box_->clear();
  announcer_->Say("Cleared");
}

QString MainWindow::SpokenResult() const {
  return name_box_->toPlainText() +
         ". Translation: " + translation_box_->toPlainText();
}

void MainWindow::Quit() {
  // Ends the event loop at once: no window is closed and nothing is asked.
  // The program then leaves main, which lets the platform hand what the
  // program put on the clipboard over to the desktop's clipboard keeper.
  QCoreApplication::exit(0);
}

void MainWindow::ShowInstructions() { ShowMessage(kInstructions); }

void MainWindow::ShowMakingAName() { ShowMessage(kMakingAName); }

void MainWindow::ShowMessage(const QString& prompt) {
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
