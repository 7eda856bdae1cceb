// The main window: its layout and look, the race buttons, the commands, the
// keyboard and the Help messages.
#include "main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "artwork.h"
#include "contrast.h"
#include "fonts.h"
#include "quillmarch/races.h"
#include "tests/support/scripted_source.h"
#include "tests/support/window.h"

using quillmarch::MainWindow;
using quillmarch::testing::Child;
using quillmarch::testing::Contrast;
using quillmarch::testing::ScriptedSource;
using quillmarch::testing::ShowActive;

namespace {

// Four things are checked against this colour: the labels' own backgrounds, the ground painted
// under the expected banner, the pixels beside the banner, and the area uncovered when the window
// grows.
const QColor kNavy(0, 0, 64);
// Object names of the nine push buttons. This is not the Tab order, which tabOrder spells out for
// itself. accessKeys creates its spies in this order and finds the expected one by its index here,
// so both must go through this same list.
const QStringList kButtons = {"Command1", "Command2", "commando",
                              "Gothbut",  "Command6", "Command7",
                              "Command3", "Command4", "Command5"};

// The box that a race button fills with the name. It takes a const window but gives back a box
// that can be typed into, so tests can use it both to act and to check.
QPlainTextEdit* NameBox(const MainWindow& form) {
  return Child<QPlainTextEdit>(form, "Text1");
}
// The box that a race button fills with the meanings of the name's parts.
QPlainTextEdit* TranslationBox(const MainWindow& form) {
  return Child<QPlainTextEdit>(form, "Text2");
}

// Test rows carry their rolls as a QList, while ScriptedSource takes a std::vector; this converts
// at the point of use.
std::vector<int> ToVector(const QList<int>& rolls) {
  return std::vector<int>(rolls.begin(), rolls.end());
}

// The weakest contrast of a focus ring two pixels wide along the edges of
// `button` in `shown`, against the pixels just outside it and just inside
// it, at the middle of each edge; 1 where the four edges differ in colour,
// as they do where no ring is drawn.
double RingContrast(const QImage& shown, const QRect& button) {
  // Sampling at the middle of the edges keeps clear of the corners, where a style may round or
  // blend the outline.
  const QPoint c = button.center();
  struct Edge {
    QPoint outer, inner_ring, outside, inside;
  };
  // QRect's right() and bottom() are the last pixels inside the rectangle, so "outside" is one
  // further on. For Command1 at (8, 72), 65 x 25, the centre is (40, 84): the left edge samples x
  // = 8 and 9 for the ring, 7 for the outside and 10 for the inside; the right edge samples 72 and
  // 71, then 73 and 70. The rectangle needs a margin of at least one pixel within the image.
  const Edge edges[] = {
      {{button.left(), c.y()},
       {button.left() + 1, c.y()},
       {button.left() - 1, c.y()},
       {button.left() + 2, c.y()}},
      {{button.right(), c.y()},
       {button.right() - 1, c.y()},
       {button.right() + 1, c.y()},
       {button.right() - 2, c.y()}},
      {{c.x(), button.top()},
       {c.x(), button.top() + 1},
       {c.x(), button.top() - 1},
       {c.x(), button.top() + 2}},
      {{c.x(), button.bottom()},
       {c.x(), button.bottom() - 1},
       {c.x(), button.bottom() + 1},
       {c.x(), button.bottom() - 2}},
  };
  // The left edge sets the colour that the other three must match exactly.
  const QColor ring = shown.pixelColor(edges[0].outer);
  // The highest ratio that Contrast can give, so the first comparison below replaces it or equals
  // it.
  double weakest = 21;
  for (const Edge& edge : edges) {
    // Both pixels of the ring's width must have the one colour, so a line a single pixel wide, or
    // edges shaded light and dark, count as no ring. The result 1 is what Contrast gives for equal
    // colours, and callers compare with it exactly.
    if (shown.pixelColor(edge.outer) != ring ||
        shown.pixelColor(edge.inner_ring) != ring) {
      return 1;
    }
    // The minimum runs over eight ratios, two per edge: a ring that stands out from the navy but
    // blends into the button's face still scores low.
    weakest = std::min({weakest, Contrast(ring, shown.pixelColor(edge.outside)),
                        Contrast(ring, shown.pixelColor(edge.inside))});
  }
  return weakest;
}

}  // namespace

// Qt Test runs the private slots in the order declared here, and a slot whose name ends in _data
// supplies the rows for the test of the same name. The tests build their own MainWindow, so boxes
// and focus start afresh, but the clipboard and the application's font belong to the whole
// process: tests that depend on the clipboard fill it themselves first, and captionsFit puts the
// font back at its end.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void layout_data();
  void layout();
  void window();
  void appearance_data();
  void appearance();
  void backgroundAndBanner();
  void cursors();
  void textBoxes_data();
  void textBoxes();

  void raceButtons_data();
  void raceButtons();
  void raceButtonForEveryRace();
  void clipboard_data();
  void clipboard();
  void clear();

  void enterClicksFocusedButton_data();
  void enterClicksFocusedButton();
  void tabOrder();
  void focusMark();
  void accessKeys_data();
  void accessKeys();

  void helpMessages_data();
  void helpMessages();
  void helpMenuFromKeyboard();
  void captionsFit_data();
  void captionsFit();
};

// One row per control. The caption column is compared with a button's or label's text, "&"
// included, and with a text box's contents at open, which is why the two boxes have an empty one.
// The accessible name is the caption without its "&", or a name of its own for the boxes.
void MainWindowTest::layout_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");  // pixels, 15 twips each
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("accessibleName");
  QTest::addColumn<QString>("toolTip");

  // The Sundrak and Eshk'Var buttons share this tool tip; the other rows expect an empty one.
  const QString sundrak =
      "Cor Sundrak is a desert continent on the World of Vethmar";
  QTest::newRow("Gnomish") << "Command1" << QRect(8, 72, 65, 25) << "&Gnomish"
                           << "Gnomish"
                           << "";
  QTest::newRow("Halfling")
      << "Command2" << QRect(80, 72, 65, 25) << "&Halfling"
      << "Halfling"
      << "";
  QTest::newRow("Dragon") << "commando" << QRect(152, 72, 65, 25) << "&Dragon"
                          << "Dragon"
                          << "";
  QTest::newRow("Sundrak") << "Gothbut" << QRect(224, 72, 65, 25) << "&Sundrak"
                           << "Sundrak" << sundrak;
  QTest::newRow("Eshk'Var")
      << "Command6" << QRect(296, 72, 65, 25) << "&Eshk'Var"
      << "Eshk'Var" << sundrak;
  // The access key is the second letter because Alt+D belongs to Dragon; Clipboard likewise uses
  // its L, as Alt+C belongs to Clear. accessKeys_data lists the same letters.
  QTest::newRow("Drow") << "Command7" << QRect(368, 72, 65, 25) << "D&row"
                        << "Drow"
                        << "";
  QTest::newRow("Clipboard")
      << "Command3" << QRect(320, 232, 65, 25) << "C&lipboard"
      << "Clipboard"
      << "";
  QTest::newRow("Clear") << "Command4" << QRect(392, 232, 65, 25) << "&Clear"
                         << "Clear"
                         << "";
  QTest::newRow("Quit") << "Command5" << QRect(464, 232, 65, 25) << "&Quit"
                        << "Quit"
                        << "";
  QTest::newRow("Name box") << "Text1" << QRect(8, 120, 257, 105) << ""
                            << "Name"
                            << "";
  QTest::newRow("Translation box") << "Text2" << QRect(272, 120, 257, 105) << ""
                                   << "Translation"
                                   << "";
  QTest::newRow("Name label") << "Label2" << QRect(8, 96, 65, 25) << "Name"
                              << "Name"
                              << "";
  QTest::newRow("Translation label")
      << "Label5" << QRect(272, 96, 105, 25) << "Translation"
      << "Translation"
      << "";
  QTest::newRow("heading") << "Label3" << QRect(336, 0, 201, 57) << "Quillmarch"
                           << "Quillmarch"
                           << "";
  QTest::newRow("web address")
      << "Label1" << QRect(8, 232, 177, 17) << "www.kelvaris.net"
      << "www.kelvaris.net"
      << "";
  QTest::newRow("notice") << "Label4" << QRect(352, 56, 177, 17)
                          << "Copyright © 1999 Kelvaris"
                          << "Copyright © 1999 Kelvaris"
                          << "";
}

// Finds the control by its object name and checks its place, its text, its accessible name and its
// tool tip, then enlarges the window to prove that the place is fixed.
void MainWindowTest::layout() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  QFETCH(QString, accessibleName);
  QFETCH(QString, toolTip);

  MainWindow form;
  QWidget* control = Child<QWidget>(form, name);
  QVERIFY(control != nullptr);
  // A widget's geometry is relative to its parent, so the rows' rectangles are positions in the
  // client area only if the control is a direct child of the central widget.
  QCOMPARE(control->parentWidget(), form.centralWidget());
  // The window is shown before geometry is read, so that any layout work done on showing has had
  // its effect.
  QVERIFY(ShowActive(form));
  QCOMPARE(control->geometry(), geometry);

  // The control's type decides where its text is read. Whatever is neither a button nor a label is
  // taken to be a text box, so a row for another kind of control needs a branch of its own.
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    QCOMPARE(button->text(), caption);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    QCOMPARE(label->text(), caption);
  } else {
    QCOMPARE(qobject_cast<QPlainTextEdit*>(control)->toPlainText(), caption);
  }
  // Asks through the accessibility interface, as a screen reader would, so the check covers the
  // name that is really announced rather than a property of the widget.
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(control);
  QVERIFY(accessible != nullptr);
  QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
  QCOMPARE(control->toolTip(), toolTip);

  // Resizing the window moves nothing.
  form.resize(form.width() + 250, form.height() + 150);
  // The central widget is 539 pixels wide at open, so 789 are expected here. The wait is needed
  // because the new size may reach the window only after the event loop has run; without it the
  // next check could pass before anything had been resized.
  QTRY_COMPARE(form.centralWidget()->width(), 539 + 250);
  QCOMPARE(control->geometry(), geometry);
}

// Properties of the window itself: what it is called, which title bar buttons it asks for, and its
// size and place on the screen at open.
void MainWindowTest::window() {
  MainWindow form;
  QCOMPARE(form.objectName(), QString("Form1"));
  QCOMPARE(form.windowTitle(), QString("Kelvaris' Quillmarch"));
  QVERIFY(!form.windowIcon().isNull());
  const Qt::WindowFlags flags = form.windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QCOMPARE(form.findChildren<QMenu*>().size(), 1);

  QVERIFY(ShowActive(form));
  // The client area below the menu bar is 8,088 x 3,924 twips.
  QCOMPARE(form.centralWidget()->size(), QSize(539, 262));
  QCOMPARE(form.centralWidget()->y(), form.menuBar()->height());
  // The frame's centre is used, title bar and borders included, and the screen area that panels
  // leave available, not the whole screen.
  const QPoint offset = form.frameGeometry().center() -
                        form.screen()->availableGeometry().center();
  // Centres are whole pixels, so an odd size inside an even one cannot match exactly; the
  // horizontal and vertical differences together may come to two pixels.
  QVERIFY2(offset.manhattanLength() <= 2, "the window opens centred");
}

// Rows for the five labels. The point sizes are compared with what the label asks for, fractions
// included, while the family is the one that the system really supplies.
void MainWindowTest::appearance_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("families");  // any of them will do
  QTest::addColumn<qreal>("points");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("underline");
  QTest::addColumn<QColor>("color");

  // Either family passes, since which one a label gets depends on the fonts available where the
  // test runs.
  const QStringList arial = {"Arial", "Liberation Sans"};
  const QStringList batmos = {"Batmos", "Hamlet"};
  const QColor green(0, 255, 0);
  QTest::newRow("Name label")
      << "Label2" << arial << 13.8 << true << true << green;
  QTest::newRow("Translation label")
      << "Label5" << arial << 13.8 << true << true << green;
  QTest::newRow("heading") << "Label3" << batmos << 36.0 << true << true
                           << QColor(255, 255, 0);
  QTest::newRow("web address")
      << "Label1" << arial << 10.2 << false << true << green;
  QTest::newRow("notice") << "Label4" << arial << 10.2 << false << false
                          << green;
}

void MainWindowTest::appearance() {
  QFETCH(QString, name);
  QFETCH(QStringList, families);
  QFETCH(qreal, points);
  QFETCH(bool, bold);
  QFETCH(bool, underline);
  QFETCH(QColor, color);

  MainWindow form;
  auto* label = Child<QLabel>(form, name);
  QVERIFY(label != nullptr);
  const QFont font = label->font();
  // QFontInfo reports the font that was matched. QFont's own family() would repeat the requested
  // name even where that font is missing, and the check would prove nothing.
  QVERIFY2(families.contains(QFontInfo(font).family()),
           qPrintable(QFontInfo(font).family()));
  QCOMPARE(font.pointSizeF(), points);
  QCOMPARE(font.bold(), bold);
  QCOMPARE(font.underline(), underline);
  QCOMPARE(label->palette().color(QPalette::WindowText), color);
  QCOMPARE(label->palette().color(QPalette::Window), kNavy);
  QVERIFY(label->autoFillBackground());  // opaque over the banner

  // The letters beyond ASCII that the names and notices use.
  const QFontMetrics metrics(font);
  // Looping over a string literal also visits its terminating zero, hence the break; no font need
  // have a glyph for that.
  for (const char32_t letter : U"âôîúáíêûÂÎ©") {
    if (letter == 0) break;
    // On failure the message shows the one letter that the font lacks.
    QVERIFY2(metrics.inFontUcs4(letter),
             qPrintable(QString::fromUcs4(&letter, 1)));
  }
}

// Draws the expected picture separately and compares it with the window pixel by pixel where no
// control is in the way, then samples single pixels further out.
void MainWindowTest::backgroundAndBanner() {
  MainWindow form;
  QVERIFY(ShowActive(form));
  // Larger than the 539 x 262 at open, so that there is bare background to the right of the
  // controls and below them.
  form.resize(700, 420);
  QTRY_COMPARE(form.centralWidget()->width(), 700);
  // The grab includes the child widgets. Both images are converted to the same format because
  // QImage's comparison takes the format into account as well as the pixels.
  const QImage shown = form.centralWidget()->grab().toImage().convertToFormat(
      QImage::Format_RGB32);

  // The banner at its natural size in the top left corner, over navy.
  const QPixmap banner = quillmarch::artwork::BannerPixmap(1.0);
  QCOMPARE(banner.size(), QSize(364, 81));
  QImage expected(banner.size(), QImage::Format_RGB32);
  expected.fill(kNavy);
  // The painter is a temporary, destroyed at the end of this statement, so painting has ended
  // before the image is read.
  QPainter(&expected).drawPixmap(0, 0, banner);
  // Left of the heading and above the race buttons no control covers it.
  const QRect free(0, 0, 336, 72);
  QCOMPARE(shown.copy(free), expected.copy(free));

  // Beyond the controls: navy.
  const QPoint far_corner(shown.width() - 1, shown.height() - 1);
  // (600, 100) lies right of the original client area and (10, 300) below it. (364, 80) is the
  // first pixel past the banner's right edge on its last row, in the gap between Command6, which
  // ends at x = 360, and Command7, which starts at 368; it would show a banner that had been
  // stretched.
  for (const QPoint at :
       {far_corner, QPoint(600, 100), QPoint(10, 300), QPoint(364, 80)}) {
    QCOMPARE(QColor(shown.pixel(at)), kNavy);
  }
}

// A widget with no cursor of its own shows its parent's, so the sword set on the background would
// spread to the buttons, boxes and menu bar unless they set another. The checks below cover both
// sides of that.
void MainWindowTest::cursors() {
  MainWindow form;
  // The sword over the background and the labels.
  QCOMPARE(form.centralWidget()->cursor().shape(), Qt::BitmapCursor);
  for (QLabel* label : form.centralWidget()->findChildren<QLabel*>()) {
    QCOMPARE(label->cursor().shape(), Qt::BitmapCursor);
  }
  // The system's pointers over buttons and boxes.
  for (const QString& name : kButtons) {
    QCOMPARE(Child<QWidget>(form, name)->cursor().shape(), Qt::ArrowCursor);
  }
  for (QPlainTextEdit* box : {NameBox(form), TranslationBox(form)}) {
    // A text box has three parts with pointers: the frame and the scroll bar have the arrow, the
    // viewport, where the text lies, has the I-beam.
    QCOMPARE(box->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(box->verticalScrollBar()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(box->viewport()->cursor().shape(), Qt::IBeamCursor);
  }
  QCOMPARE(form.menuBar()->cursor().shape(), Qt::ArrowCursor);
}

void MainWindowTest::textBoxes_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("Name box") << "Text1";
  QTest::newRow("Translation box") << "Text2";
}

// Takes one box through typing, pasting, the focus ring and wrapping. The steps build on one
// another: the paste goes in after the typed text, and the ring is measured while the box still
// has the focus.
void MainWindowTest::textBoxes() {
  QFETCH(QString, name);
  MainWindow form;
  auto* box = Child<QPlainTextEdit>(form, name);
  QVERIFY(ShowActive(form));

  // The vertical scroll bar shows even while the box is empty.
  QVERIFY(box->verticalScrollBar()->isVisible());

  // Editable: the user's typing goes in.
  box->setFocus();
  QTest::keyClicks(box, "Gar");
  QCOMPARE(box->toPlainText(), QString("Gar"));

  // Pasting rich text pastes its text only.
  auto* rich = new QMimeData;
  rich->setHtml("<b>bar</b> <i>man</i>");
  rich->setText("bar man");
  QGuiApplication::clipboard()->setMimeData(rich);
  box->paste();
  // The cursor stands after "Gar", so the pasted "bar man" continues the word.
  QCOMPARE(box->toPlainText(), QString("Garbar man"));

  // A focus ring as the buttons have, from the focus, and none without it.
  auto ring_contrast = [&form, box] {
    return RingContrast(form.centralWidget()->grab().toImage().convertToFormat(
                            QImage::Format_RGB32),
                        box->geometry());
  };
  QVERIFY2(ring_contrast() >= 3.0,
           qPrintable(QString::number(ring_contrast())));
  // Moves the focus to another control; the box's ring must then go, which RingContrast reports as
  // exactly 1.
  Child<QWidget>(form, "Command1")->setFocus();
  QTRY_COMPARE(ring_contrast(), 1.0);

  // A long text wraps at the box's width instead of scrolling sideways.
  box->setPlainText(
      QString("Agyrt = Ancient, elder, first, old. ").repeated(6));
  // The text has no line break, so its 216 characters form one block, and more than one line in
  // that block's layout can come only from wrapping.
  QTRY_VERIFY(box->document()->firstBlock().layout()->lineCount() > 1);
  QVERIFY(!box->horizontalScrollBar()->isVisible());
}

// The rolls are the numbers handed to the generator in the order it draws them. How many it needs
// depends on the race and the name: two for this Gnomish row, three for Sundrak, six for Dragon. A
// row with too many or too few fails the counts in raceButtons.
void MainWindowTest::raceButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QList<int>>("rolls");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("translation");

  QTest::newRow("Gnomish") << "Command1" << QList<int>{3, 2} << "Arum"
                           << "Arum = Great, hero, heroic, mighty";
  QTest::newRow("Halfling") << "Command2" << QList<int>{2, 17} << "Cyrr"
                            << "Cyrr = Defender, elder, strong";
  QTest::newRow("Dragon") << "commando" << QList<int>{20, 3, 16, 72, 72, 98}
                          << "Agyrtatar Ruwyr"
                          << "Agyrt = Ancient, elder, first, old. atar = "
                             "Fang, feed, gnaw, tooth. Ru = Friend, kin, "
                             "good, morale. wyr = Clever, serpent, sly";
  QTest::newRow("Sundrak") << "Gothbut" << QList<int>{1, 1, 3}
                           << "Abazôrî ôht' Agân"
                           << "Abazôrî = Steel sands. ôht' = son of. Agân = "
                              "Morning fire";
  QTest::newRow("Eshk'Var")
      << "Command6" << QList<int>{33, 61} << "Ghothmar Nazgash"
      << "Eshk'Varian names have no particular meanings.";
  QTest::newRow("Drow") << "Command7" << QList<int>{1, 1, 2} << "Almaer"
                        << "Alm = Dark, safe, hidden, home. aer = Gold, "
                           "treasure, jewel";
}

// Replaces the window's source of random numbers with a scripted one, so that a click gives a
// known name, and checks the two boxes and the exact use of the script.
void MainWindowTest::raceButtons() {
  QFETCH(QString, button);
  QFETCH(QList<int>, rolls);
  QFETCH(QString, name);
  QFETCH(QString, translation);

  auto owned = std::make_unique<ScriptedSource>(std::vector<int>{},
                                                ScriptedSource::kThenSeeded);
  // The window takes over the source, but the test still has to load and question it. The
  // reference is taken before the move and is used only while the window lives.
  ScriptedSource& source = *owned;
  MainWindow form(std::move(owned));
  QTest::keyClicks(NameBox(form), "typed name");
  QTest::keyClicks(TranslationBox(form), "typed translation");

  // The result replaces whatever the boxes held, typed text included, and
  // a second click that makes the same name shows it once.
  for (int click = 1; click <= 2; ++click) {
    // Loaded afresh for the second click, which must give the same name again. A box that appended
    // rather than replaced would then hold it twice.
    source.Load(ToVector(rolls));
    Child<QPushButton>(form, button)->click();
    QCOMPARE(NameBox(form)->toPlainText(), name);
    QCOMPARE(TranslationBox(form)->toPlainText(), translation);
    // Together these two counts pin down the number of draws: none of the row's rolls is left
    // over, and none was drawn beyond them.
    QCOMPARE(source.unused(), std::size_t{0});
    QCOMPARE(source.unscripted(), 0);
  }
}

void MainWindowTest::raceButtonForEveryRace() {
  // Every race of the registry has one button, captioned with its title.
  MainWindow form;
  const auto buttons = form.centralWidget()->findChildren<QPushButton*>();
  for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
    // The title is passed as UTF-8 bytes with their length, so the conversion does not depend on a
    // terminating zero.
    const QString title =
        QString::fromUtf8(race.title().data(), qsizetype(race.title().size()));
    // Compared by accessible name, since the button's text also holds the "&" of its access key. A
    // count of 0 means a race without a button, 2 a doubled one.
    const auto shown = std::count_if(
        buttons.begin(), buttons.end(),
        [&](const QPushButton* b) { return b->accessibleName() == title; });
    QVERIFY2(shown == 1, qPrintable(title));
  }
  // The three others are Clipboard, Clear and Quit. The total catches a button that belongs to no
  // race, which the loop above would not notice.
  QCOMPARE(buttons.size(), qsizetype(quillmarch::kRaces.size() + 3));
}

// The expected text has the form "name: (Translation - translation)." and takes whatever the boxes
// hold at that moment, generated, typed or both. With both boxes empty the fixed parts are still
// copied.
void MainWindowTest::clipboard_data() {
  QTest::addColumn<QString>("button");  // a generator click first, or none
  QTest::addColumn<QList<int>>("rolls");
  QTest::addColumn<QString>("typedName");  // then typed at the boxes' ends
  QTest::addColumn<QString>("typedTranslation");
  QTest::addColumn<QString>("expected");

  QTest::newRow("after Gnomish")
      << "Command1" << QList<int>{3, 2} << ""
      << ""
      << "Arum: (Translation - Arum = Great, hero, heroic, mighty).";
  QTest::newRow("after Sundrak")
      << "Gothbut" << QList<int>{1, 1, 3} << ""
      << ""
      << "Abazôrî ôht' Agân: (Translation - Abazôrî = Steel sands. ôht' = son "
         "of. Agân = Morning fire).";
  QTest::newRow("both boxes empty") << "" << QList<int>{} << ""
                                    << ""
                                    << ": (Translation - ).";
  QTest::newRow("typed") << "" << QList<int>{} << "Garbar"
                         << "First among Shadows"
                         << "Garbar: (Translation - First among Shadows).";
  QTest::newRow("typed after Gnomish")
      << "Command1" << QList<int>{3, 2} << " the Bold"
      << ", brave"
      << "Arum the Bold: (Translation - Arum = Great, hero, heroic, mighty, "
         "brave).";
}

// Fills the boxes as the row says, puts other contents on the clipboard, clicks Clipboard, and
// checks both the clipboard and that the boxes are unchanged.
void MainWindowTest::clipboard() {
  QFETCH(QString, button);
  QFETCH(QList<int>, rolls);
  QFETCH(QString, typedName);
  QFETCH(QString, typedTranslation);
  QFETCH(QString, expected);

  auto owned = std::make_unique<ScriptedSource>(ToVector(rolls),
                                                ScriptedSource::kThenSeeded);
  MainWindow form(std::move(owned));
  // An empty button name means no race button is clicked, and the boxes start empty.
  if (!button.isEmpty()) Child<QPushButton>(form, button)->click();
  for (auto [box, typed] :
       {std::pair{NameBox(form), typedName},
        std::pair{TranslationBox(form), typedTranslation}}) {
    // Typing goes in at the cursor, which need not be at the end after a button has set the text.
    // Moving it makes "Arum" and " the Bold" join as "Arum the Bold".
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, typed);
  }
  const QString name_before = NameBox(form)->toPlainText();
  const QString translation_before = TranslationBox(form)->toPlainText();

  // Whatever the clipboard held before is gone afterwards.
  auto* old = new QMimeData;
  old->setHtml("<b>old</b>");
  old->setText("old");
  QGuiApplication::clipboard()->setMimeData(old);

  Child<QPushButton>(form, "Command3")->click();
  const QMimeData* now = QGuiApplication::clipboard()->mimeData();
  QVERIFY(now != nullptr);
  QCOMPARE(now->text(), expected);
  QVERIFY(!now->hasHtml());
  QCOMPARE(NameBox(form)->toPlainText(), name_before);
  QCOMPARE(TranslationBox(form)->toPlainText(), translation_before);
}

// Clear must empty both boxes of generated and typed text alike, do no harm when they are already
// empty, and leave the clipboard alone.
void MainWindowTest::clear() {
  auto owned = std::make_unique<ScriptedSource>(std::vector<int>{3, 2},
                                                ScriptedSource::kThenSeeded);
  MainWindow form(std::move(owned));
  Child<QPushButton>(form, "Command1")->click();
  QTest::keyClicks(NameBox(form), "more");
  QGuiApplication::clipboard()->setText("kept");

  for (int click = 1; click <= 2; ++click) {  // the second on empty boxes
    Child<QPushButton>(form, "Command4")->click();
    QCOMPARE(NameBox(form)->toPlainText(), QString());
    QCOMPARE(TranslationBox(form)->toPlainText(), QString());
  }
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
}

// The rows cover both Enter keys, which Qt reports as different key codes, and buttons with and
// without the focus at open. The key travels as an int and is cast back where it is pressed.
void MainWindowTest::enterClicksFocusedButton_data() {
  QTest::addColumn<QString>("button");  // Command1 has the focus at open
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("name");

  QTest::newRow("Enter at open")
      << "Command1" << int{Qt::Key_Return} << Qt::KeyboardModifiers() << "Arum";
  QTest::newRow("keypad Enter at open")
      << "Command1" << int{Qt::Key_Enter}
      << Qt::KeyboardModifiers(Qt::KeypadModifier) << "Arum";
  QTest::newRow("Enter on Clear")
      << "Command4" << int{Qt::Key_Return} << Qt::KeyboardModifiers() << "";
  QTest::newRow("Enter on Dragon")
      << "commando" << int{Qt::Key_Return} << Qt::KeyboardModifiers()
      << "Agyrtatar Ruwyr";
}

// Presses Enter on the focused button and tells by the name box which button was clicked.
void MainWindowTest::enterClicksFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, name);

  // Dragon needs its own six rolls; the other rows get the two that make "Arum". The Clear row
  // expects an empty box, so its rolls go unused.
  auto owned = std::make_unique<ScriptedSource>(
      button == "commando" ? std::vector<int>{20, 3, 16, 72, 72, 98}
                           : std::vector<int>{3, 2},
      ScriptedSource::kThenSeeded);
  MainWindow form(std::move(owned));
  // Gives the box a text that no row expects, so a key press that does nothing fails, even in the
  // Clear row, which expects an empty box.
  NameBox(form)->setPlainText("before");
  QVERIFY(ShowActive(form));
  // No button is a default button that Enter would click elsewhere.
  for (const QString& each : kButtons) {
    QVERIFY(!Child<QPushButton>(form, each)->isDefault());
    QVERIFY(!Child<QPushButton>(form, each)->autoDefault());
  }
  // Command1 is deliberately not given the focus here: its two rows depend on the window opening
  // with the focus there, which the next line checks.
  if (button != "Command1") Child<QWidget>(form, button)->setFocus();
  QCOMPARE(QApplication::focusWidget(), Child<QWidget>(form, button));

  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                  modifiers);
  QCOMPARE(NameBox(form)->toPlainText(), name);
}

// Walks the whole ring of controls by Tab, then two steps back.
void MainWindowTest::tabOrder() {
  MainWindow form;
  QVERIFY(ShowActive(form));
  // Command1 stands at both ends to show that the order wraps round after the eleven controls.
  // Command6 and Command7 come after the text boxes although they lie beside the other race
  // buttons.
  const QStringList order = {"Command1", "Command2", "commando", "Gothbut",
                             "Command3", "Command4", "Command5", "Text1",
                             "Text2",    "Command6", "Command7", "Command1"};
  // Tab is pressed after the check, the last entry included, so the loop leaves the focus one step
  // past the second Command1, on Command2.
  for (const QString& name : order) {
    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // Tab left the boxes without typing into them.
  QCOMPARE(NameBox(form)->toPlainText(), QString());
  QCOMPARE(TranslationBox(form)->toPlainText(), QString());

  // Shift+Tab goes the other way round.
  QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command2"));
  // Two steps back from Command2: first to Command1, then round the start of the order to
  // Command7.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                  Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                  Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command7"));
}

// Measures the ring from what is really drawn, not from the focus state alone, for a button that
// has the focus and for one that does not.
void MainWindowTest::focusMark() {
  MainWindow form;
  QVERIFY(ShowActive(form));
  auto contrast_of = [&form](const char* name) {
    // Grabs the central widget rather than the button, because the navy just outside the button is
    // part of the measurement.
    const QImage shown = form.centralWidget()->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
    return RingContrast(shown, Child<QWidget>(form, name)->geometry());
  };

  // From the start, before any key: a ring that stands out at least 3:1
  // against the button's face and the navy around it, on the focused
  // button only.
  QCOMPARE(QApplication::focusWidget(), Child<QWidget>(form, "Command1"));
  QVERIFY2(contrast_of("Command1") >= 3.0,
           qPrintable(QString::number(contrast_of("Command1"))));
  QCOMPARE(contrast_of("Command2"), 1.0);

  // It follows the focus, by Tab or by the mouse.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QVERIFY(contrast_of("Command2") >= 3.0);
  QCOMPARE(contrast_of("Command1"), 1.0);
  // Command4 takes the focus by the click itself, and Command2, which had it from Tab, must lose
  // its ring.
  QTest::mouseClick(Child<QWidget>(form, "Command4"), Qt::LeftButton);
  QVERIFY(contrast_of("Command4") >= 3.0);
  QCOMPARE(contrast_of("Command2"), 1.0);
}

// One row per button except Quit, with the letter that its caption marks with "&".
void MainWindowTest::accessKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("button");
  // Quit's Alt+Q ends the event loop; the lifecycle test presses it.
  QTest::newRow("Alt+G") << int{Qt::Key_G} << "Command1";
  // The Help menu's title is "&Help", so two things claim this key; the button has to win.
  QTest::newRow("Alt+H, also the Help menu's") << int{Qt::Key_H} << "Command2";
  QTest::newRow("Alt+D") << int{Qt::Key_D} << "commando";
  QTest::newRow("Alt+S") << int{Qt::Key_S} << "Gothbut";
  QTest::newRow("Alt+E") << int{Qt::Key_E} << "Command6";
  QTest::newRow("Alt+R") << int{Qt::Key_R} << "Command7";
  QTest::newRow("Alt+L") << int{Qt::Key_L} << "Command3";
  QTest::newRow("Alt+C") << int{Qt::Key_C} << "Command4";
}

// Counts the clicks of all nine buttons while one access key is pressed twice, so that a key that
// reaches the wrong button, or several, is caught.
void MainWindowTest::accessKeys() {
  QFETCH(int, key);
  QFETCH(QString, button);

  MainWindow form;
  QVERIFY(ShowActive(form));
  // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved into the
  // vector.
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (const QString& name : kButtons) {
    spies.push_back(std::make_unique<QSignalSpy>(Child<QPushButton>(form, name),
                                                 &QPushButton::clicked));
  }
  const auto index = static_cast<std::size_t>(kButtons.indexOf(button));

  // Every press clicks the button, the first one included.
  for (int press = 1; press <= 2; ++press) {
    QTest::keyClick(form.windowHandle(), static_cast<Qt::Key>(key),
                    Qt::AltModifier);
    QTRY_COMPARE(spies[index]->count(), press);
    // No menu may have opened, which matters most for Alt+H.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
  }
  for (std::size_t i = 0; i < spies.size(); ++i) {
    if (i != index) QCOMPARE(spies[i]->count(), 0);
  }
}

// The texts are compared in full, spelling and punctuation included, so a change to a message in
// the program needs the same change here.
void MainWindowTest::helpMessages_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("text");

  QTest::newRow("Instructions")
      << "instructmen"
      << "Instructions"
      << "Fairly simple to use, really. Click the appropriate race type (for "
         "example, 'Gnomish'). The randomly genereated name appears in the "
         "'Name' box, while a translation into Common appears in the "
         "'Translation' box. Simple, eh? Click the 'Clipboard' button to "
         "transfer the name and translation to the clipboard. 'Clear' Clears "
         "the boxes, and 'Quit'...well, if you need me to tell you what quit "
         "means, then any help you require is beyond the scope of this "
         "program.";
  QTest::newRow("Making a Name")
      << "makemen"
      << "Making a Name"
      << "Once a name has been generated, the Player is free to create a "
         "translation based upon suggested meanings. For example, the name "
         "'Garbar' could translate to 'First among Shadows' or 'Father of "
         "the Dark'.";
}

// Checks the Help menu's makeup, then triggers one item and follows its message box from opening
// to destruction.
void MainWindowTest::helpMessages() {
  QFETCH(QString, item);
  QFETCH(QString, caption);
  QFETCH(QString, text);

  MainWindow form;
  QVERIFY(ShowActive(form));
  auto* help = Child<QMenu>(form, "helpmen");
  QVERIFY(help != nullptr);
  QCOMPARE(help->title(), QString("&Help"));
  // Help is the one menu in the bar.
  QCOMPARE(form.menuBar()->actions(), QList<QAction*>{help->menuAction()});
  auto* action = form.findChild<QAction*>(item);
  QVERIFY(action != nullptr);
  QCOMPARE(action->text(), caption);
  QCOMPARE(help->actions().indexOf(action), item == "instructmen" ? 0 : 1);

  // The handler returns with the box open: it runs no event loop of its
  // own, which would hold up an action invoked through the accessibility
  // bus until the box closes.
  action->trigger();
  // Looked up straight after trigger() returns, without waiting, which is what shows that the
  // handler did not block.
  auto* box = form.findChild<QMessageBox*>("message");
  QVERIFY(box != nullptr);
  QVERIFY(box->isVisible());
  QCOMPARE(box->windowTitle(), QString("Quillmarch"));
  QCOMPARE(box->text(), text);
  QCOMPARE(box->icon(), QMessageBox::NoIcon);
  QCOMPARE(box->standardButtons(),
           QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(box->buttons().size(), 1);

  // Modal all the same: a click on the main window does nothing.
  QTRY_COMPARE(QApplication::activeModalWidget(), box);
  auto* gnomish = Child<QPushButton>(form, "Command1");
  // The click is sent to the window at the button's position rather than to the button itself, so
  // it takes the path on which a modal box can stop it.
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                    gnomish->mapTo(&form, gnomish->rect().center()));
  // Gives a click that did get through time to fill the name box, so that the next check cannot
  // pass too early.
  QTest::qWait(50);
  QCOMPARE(NameBox(form)->toPlainText(), QString());

  // OK closes the box, and it goes.
  const QPointer<QMessageBox> watched(box);
  box->button(QMessageBox::Ok)->click();
  QTRY_VERIFY(watched.isNull());
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Opens the Help menu by two routes, F10 and Alt followed by H, with no mouse. The first route
// goes on to choose an item; the second ends once the menu is open.
void MainWindowTest::helpMenuFromKeyboard() {
  MainWindow form;
  QVERIFY(ShowActive(form));
  auto* help = Child<QMenu>(form, "helpmen");

  // F10 opens the menu with its first item selected.
  QTest::keyClick(form.windowHandle(), Qt::Key_F10);
  QTRY_COMPARE(QApplication::activePopupWidget(), help);
  QCOMPARE(help->activeAction(), form.findChild<QAction*>("instructmen"));
  // With the menu open, keys are sent to the menu rather than to the window.
  QTest::keyClick(help, Qt::Key_Down);
  QCOMPARE(help->activeAction(), form.findChild<QAction*>("makemen"));

  QTest::keyClick(help, Qt::Key_Return);
  QMessageBox* box = nullptr;
  // The assignment is inside the condition so that each retry looks for the box again; the null
  // check comes first and guards isVisible().
  QTRY_VERIFY((box = form.findChild<QMessageBox*>("message")) != nullptr &&
              box->isVisible());
  QVERIFY(box->text().startsWith("Once a name has been generated"));
  const QPointer<QMessageBox> watched(box);
  box->button(QMessageBox::Ok)->click();
  QTRY_VERIFY(watched.isNull());
  // The second route must start with no menu open, or the popup it finds could be the one from the
  // first.
  QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);

  // Alt on its own highlights the Help title, then H opens its menu; Alt+H
  // is the Halfling button's.
  QMenuBar* bar = form.menuBar();
  // Counts the pixels of exactly the palette's highlight colour in the menu bar. This shows that
  // the title is visibly marked, which the bar's active action alone would not prove.
  auto highlighted_pixels = [bar] {
    const QImage shown =
        bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        count += shown.pixelColor(x, y) == highlight ? 1 : 0;
      }
    }
    return count;
  };
  // The starting count must be zero, or the count after Alt would not show that Alt made the
  // difference.
  QCOMPARE(highlighted_pixels(), 0);
  QTest::keyClick(form.windowHandle(), Qt::Key_Alt);
  QTRY_COMPARE(bar->activeAction(), help->menuAction());
  QVERIFY(highlighted_pixels() > 100);
  // H is pressed without Alt here; with it, the Halfling button would be clicked instead.
  QTest::keyClick(form.windowHandle(), Qt::Key_H);
  QTRY_COMPARE(QApplication::activePopupWidget(), help);
  QTest::keyClick(help, Qt::Key_Escape);
}

// Twelve desktop font sizes, 9 to 20 points. Up to 10 the captions must keep the desktop's size.
// From 11 on the flag is false, which lets a caption shrink but does not require it to.
void MainWindowTest::captionsFit_data() {
  QTest::addColumn<qreal>("desktopPoints");
  QTest::addColumn<bool>("unchanged");  // every caption in the desktop's font
  for (int points = 9; points <= 20; ++points) {
    QTest::addRow("%d pt", points) << qreal(points) << (points <= 10);
  }
}

namespace {

// The pixels of a button's caption, drawn in magenta on a plain button of
// the same font at `width` and the button's height: how many show, and
// whether any lies on the button's outermost pixels, where a caption too
// wide or too tall for the button is cut.
struct CaptionInk {
  int count = 0;
  bool at_edge = false;
};

// Draws a separate button rather than the real one, so the caption can have a colour that the rest
// of the button lacks and any width the caller wants. Text, font and height come from the real
// button.
CaptionInk InkOf(const QPushButton& button, int width) {
  QPushButton probe(button.text());
  probe.setFont(button.font());
  QPalette palette = probe.palette();
  palette.setColor(QPalette::ButtonText, QColor(255, 0, 255));
  probe.setPalette(palette);
  probe.resize(width, button.height());
  const QImage shown =
      probe.grab().toImage().convertToFormat(QImage::Format_RGB32);
  CaptionInk ink;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      // Magenta has full red and blue and no green, while a grey face has all three equal. Where a
      // letter's edge blends with grey, the excess over green is 255 times the share covered, so
      // more than 60 counts pixels at least about a quarter covered.
      if (c.red() - c.green() > 60 && c.blue() - c.green() > 60) {
        ++ink.count;
        // Once set, the flag stays set: a single caption pixel on the outermost row or column is
        // enough.
        ink.at_edge = ink.at_edge || x == 0 || x == shown.width() - 1 ||
                      y == 0 || y == shown.height() - 1;
      }
    }
  }
  return ink;
}

}  // namespace

// Builds the window under a given desktop font and checks the size chosen for each caption from
// two sides: by the ink actually drawn, and by TextFits against the room that the style leaves.
void MainWindowTest::captionsFit() {
  QFETCH(qreal, desktopPoints);
  QFETCH(bool, unchanged);

  const QFont before = QApplication::font();
  QFont desktop = before;
  desktop.setPointSizeF(desktopPoints);
  // Set before the window is built, so that the buttons are made under this font.
  QApplication::setFont(desktop);
  MainWindow form;
  QVERIFY(ShowActive(form));
  for (const QString& name : kButtons) {
    const auto* button = Child<QPushButton>(form, name);
    const QFont font = button->font();
    // Every letter shows, the access key's underline included: nothing
    // reaches the button's edges, and the caption has all the ink it has on
    // a button wide enough (but for how its pixels fall).
    const CaptionInk wide = InkOf(*button, 400);
    const CaptionInk shown = InkOf(*button, button->width());
    // Letters placed differently against the pixel grid give slightly different counts, so four
    // fifths is enough: of 200 pixels at least 160 must show. A count above zero is required
    // first, as otherwise a caption with no ink at all would pass.
    QVERIFY2(wide.count > 0 && !wide.at_edge && !shown.at_edge &&
                 shown.count >= 0.8 * wide.count,
             qPrintable(name + " at " + QString::number(font.pointSizeF())));
    // Captions may shrink to fit but must not grow beyond the desktop's size.
    QVERIFY(font.pointSizeF() <= desktopPoints);
    if (unchanged) QCOMPARE(font.pointSizeF(), desktopPoints);
    // The largest size that fits the button's contents: half a point more
    // would not.
    QStyleOptionButton option;
    // Fills in the button's rectangle and state, from which the style works out how much room its
    // frame and margins leave for the caption.
    option.initFrom(button);
    option.text = button->text();
    const QSize room =
        button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .size();
    QVERIFY(quillmarch::TextFits(font, button->text(), room));
    // Applies only to captions that were made smaller; one at the desktop's size may well have
    // room left. If a 14 point desktop gives a caption 11 points, for example, 11.5 must not fit.
    if (font.pointSizeF() < desktopPoints) {
      QFont larger = font;
      larger.setPointSizeF(font.pointSizeF() + 0.5);
      QVERIFY2(!quillmarch::TextFits(larger, button->text(), room),
               qPrintable(name));
    }
  }
  // The font belongs to the application and outlives the window, so it is put back for the next
  // row.
  QApplication::setFont(before);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
