// The splash window: what it shows and where, and which clicks and keys
// close it.
#include "splash_window.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "contrast.h"
#include "main_window.h"
#include "tests/support/window.h"

using quillmarch::SplashWindow;
using quillmarch::testing::Child;
using quillmarch::testing::Contrast;
using quillmarch::testing::ShowActive;

namespace {

// A point on the frame's own surface, clear of its labels and picture.
const QPoint kOnFrameSurface(12, 100);

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data fills the table
// for the slot it is named after, which then runs once per row. The tests build a SplashWindow of
// their own, so a row that closes the splash cannot affect the next. Position and font are read
// from a window that was not shown; focus, painting, clicks and keys need it active, so those
// tests call ShowActive first.
class SplashWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void layout_data();
  void layout();
  void fonts_data();
  void fonts();
  void window();
  void border();
  void frameClickOpensMainWindow();
  void clicksThatDoNothing_data();
  void clicksThatDoNothing();
  void keyPresses_data();
  void keyPresses();
  void accessibility();
};

// The rectangles are relative to the control's parent: the window for Frame1, the frame for the
// others. The frame row, for example, leaves 496 - (12 + 472) = 12 pixels at the window's right,
// the same as at its left.
void SplashWindowTest::layout_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");  // pixels, 15 twips each
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("alignment");
  // Sized to its text, keeping the top and the edge it is aligned to.
  QTest::addColumn<bool>("sizedToText");

  // Kept as int because Qt Test requires a streamed value to have exactly its column's type, and
  // the enumerators have a type of their own.
  const int left = Qt::AlignLeft;
  const int right = Qt::AlignRight;
  // Inside the window's border of two pixels.
  QTest::newRow("frame") << "Frame1" << QRect(12, 6, 472, 270) << "" << 0
                         << false;
  QTest::newRow("logo") << "imgLogo" << QRect(24, 53, 121, 159) << "" << 0
                        << false;
  QTest::newRow("company and product")
      << "lblCompanyProduct" << QRect(157, 47, 235, 28) << "Kelvaris Presents"
      << left << true;
  QTest::newRow("title, set at load")
      << "lblProductName" << QRect(168, 76, 297, 62) << "Quillmarch" << left
      << true;
  QTest::newRow("platform") << "lblPlatform" << QRect(336, 156, 121, 24)
                            << "Windows 98" << right << true;
  QTest::newRow("version, set at load")
      << "lblVersion" << QRect(373, 180, 85, 19) << "Version 1.1.0" << right
      << true;
  // This label keeps its full width of 457 although its text is short and right-aligned, which
  // leaves an empty stretch at its left that clicksThatDoNothing clicks on.
  QTest::newRow("licence") << "lblLicenseTo" << QRect(8, 16, 457, 17)
                           << "1999 v 1.1" << right << false;
  QTest::newRow("notice") << "lblCopyright" << QRect(304, 204, 161, 17)
                          << "Copyright © 1999 Kelvaris" << left << false;
  QTest::newRow("web address") << "lblCompany" << QRect(304, 218, 161, 17)
                               << "www.kelvaris.net" << left << false;
}

void SplashWindowTest::layout() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  QFETCH(int, alignment);
  QFETCH(bool, sizedToText);

  SplashWindow splash;
  QWidget* control = Child(splash, name);
  QVERIFY(control != nullptr);
  QWidget* frame = Child(splash, "Frame1");
  // The parent is checked before the position, since a rectangle means something else under
  // another parent.
  QCOMPARE(control->parentWidget(), control == frame ? &splash : frame);

  // The width of a text depends on the font found on the system, so the size is held against the
  // label's own hint and the table gives just the top and the edge that must stay put.
  if (sizedToText) {
    QCOMPARE(control->size(), control->sizeHint());
    QCOMPARE(control->y(), geometry.y());
    if (alignment == Qt::AlignRight) {
      // QRect::right() is x + width - 1, so for lblPlatform the edge kept is 336 + 121 - 1 = 456,
      // however wide the text turns out.
      QCOMPARE(control->geometry().right(), geometry.right());
    } else {
      QCOMPARE(control->x(), geometry.x());
    }
    // Its text is not cut off by the frame.
    QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
  } else {
    QCOMPARE(control->geometry(), geometry);
  }
  // The logo is left out by name because its row has no real text or alignment, just an empty
  // string and 0 to fill the columns.
  if (auto* label = qobject_cast<QLabel*>(control);
      label && name != "imgLogo") {
    QCOMPARE(label->text(), text);
    // A label's alignment holds a vertical flag as well, which the mask removes so that the rest
    // can equal plain AlignLeft or AlignRight.
    QCOMPARE(static_cast<int>(label->alignment() & Qt::AlignHorizontal_Mask),
             alignment);
    QVERIFY(!label->font().underline());
  }
}

void SplashWindowTest::fonts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("families");  // any of them will do
  QTest::addColumn<qreal>("points");
  QTest::addColumn<bool>("bold");

  // Liberation Sans has the same metrics as Arial and stands in for it on systems without it.
  const QStringList arial = {"Arial", "Liberation Sans"};
  QTest::newRow("company and product")
      << "lblCompanyProduct" << arial << 18.0 << true;
  QTest::newRow("title") << "lblProductName" << QStringList{"Batmos", "Hamlet"}
                         << 36.0 << true;
  QTest::newRow("platform") << "lblPlatform" << arial << 15.6 << true;
  QTest::newRow("version") << "lblVersion" << arial << 12.0 << true;
  QTest::newRow("licence") << "lblLicenseTo" << arial << 8.4 << false;
  QTest::newRow("notice") << "lblCopyright" << arial << 8.4 << false;
  QTest::newRow("web address") << "lblCompany" << arial << 8.4 << false;
}

// The family comes from QFontInfo, which reports the font really matched, while QFont would repeat
// the name asked for even if it were not installed. Size and weight are those asked for. A font
// sized in pixels would fail, as its pointSizeF() is -1; fractions such as 15.6 are compared with
// Qt's tolerance for floating point.
void SplashWindowTest::fonts() {
  QFETCH(QString, name);
  QFETCH(QStringList, families);
  QFETCH(qreal, points);
  QFETCH(bool, bold);

  SplashWindow splash;
  const QFont font = Child(splash, name)->font();
  QVERIFY2(families.contains(QFontInfo(font).family()),
           qPrintable(QFontInfo(font).family()));
  QCOMPARE(font.pointSizeF(), points);
  QCOMPARE(font.bold(), bold);
}

// The fixed size follows from the twips at 15 to a pixel: 7,380 / 15 = 492 and 4,236 / 15 = 282.4,
// taken as 282. Two border pixels on both sides add 4, which gives 496 x 286.
void SplashWindowTest::window() {
  SplashWindow splash;
  QCOMPARE(splash.objectName(), QString("frmSplash"));
  QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
  QCOMPARE(splash.windowType(), Qt::SplashScreen);  // no task-bar entry
  // 7,380 x 4,236 twips inside a border of two pixels, not resizable.
  QCOMPARE(splash.minimumSize(), QSize(496, 286));
  // Equal minimum and maximum sizes are what keep the window from being resized.
  QCOMPARE(splash.maximumSize(), QSize(496, 286));
  // The system's colours.
  QCOMPARE(splash.palette(), QApplication::palette(&splash));

  QVERIFY(ShowActive(splash));
  QCOMPARE(splash.size(), QSize(496, 286));
  // Measured against the area left free by panels and docks. Centres are whole pixels and may
  // round differently, so the two distances may add up to 2: an offset of 1,1 passes and 2,1
  // fails.
  const QPoint offset = splash.frameGeometry().center() -
                        splash.screen()->availableGeometry().center();
  QVERIFY2(offset.manhattanLength() <= 2, "the splash opens centred");
  QCOMPARE(splash.main_window(), nullptr);
}

void SplashWindowTest::border() {
  SplashWindow splash;
  QVERIFY(ShowActive(splash));
  const QImage shown = splash.grab().toImage();
  const QRect edge = shown.rect();
  // Its outermost line stands out against a white desktop all round.
  const QColor white(255, 255, 255);
  // The top and bottom rows first, then the left and right columns, with the corners in both. A
  // failure names its pixel.
  for (int x = 0; x < edge.width(); ++x) {
    for (const int y : {edge.top(), edge.bottom()}) {
      QVERIFY2(Contrast(shown.pixelColor(x, y), white) >= 3.0,
               qPrintable(QString("at %1,%2").arg(x).arg(y)));
    }
  }
  for (int y = 0; y < edge.height(); ++y) {
    for (const int x : {edge.left(), edge.right()}) {
      QVERIFY2(Contrast(shown.pixelColor(x, y), white) >= 3.0,
               qPrintable(QString("at %1,%2").arg(x).arg(y)));
    }
  }
  // Inside it, raised: lighter at the top left than at the bottom right.
  const QColor top_left = shown.pixelColor(1, edge.height() / 2);
  // Half the height is 286 / 2 = 143, and columns 1 and 494 are the inner of the two border lines
  // on either side, the outer ones being 0 and 495.
  const QColor bottom_right =
      shown.pixelColor(edge.right() - 1, edge.height() / 2);
  QVERIFY(top_left.lightness() > bottom_right.lightness());
  // Between the border and the frame: the window's own colour.
  QCOMPARE(shown.pixelColor(6, 140), splash.palette().color(QPalette::Window));
}

void SplashWindowTest::frameClickOpensMainWindow() {
  SplashWindow splash;
  QVERIFY(ShowActive(splash));
  // The point is in the frame's own coordinates. At 12,100 it is left of the logo, which starts at
  // x = 24, and below the licence label, which ends at y = 32, so the frame itself gets the click.
  QTest::mouseClick(Child(splash, "Frame1"), Qt::LeftButton, {},
                    kOnFrameSurface);
  QVERIFY(!splash.isVisible());
  // A plain pointer: the splash keeps the main window until TakeMainWindow is called, so form must
  // not be used after splash is gone.
  quillmarch::MainWindow* form = splash.main_window();
  QVERIFY(form != nullptr);
  QVERIFY(form->isVisible());
  // Activation arrives from the window system later than show, and the application has no focus
  // widget in the new window until then.
  QVERIFY(QTest::qWaitForWindowActive(form));
  QCOMPARE(QApplication::focusWidget(), form->findChild<QWidget*>("Command1"));
}

void SplashWindowTest::clicksThatDoNothing_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QPoint>("at");  // in the target; null for its centre
  QTest::addColumn<Qt::MouseButton>("button");

  // The object name serves both as the row's name and as the target.
  for (const char* label :
       {"lblCompanyProduct", "lblProductName", "lblPlatform", "lblVersion",
        "lblLicenseTo", "lblCopyright", "lblCompany", "imgLogo"}) {
    QTest::newRow(label) << label << QPoint() << Qt::LeftButton;
  }
  // Inside the label's box but away from its right-aligned text, so the label must hold back
  // clicks over its whole area, not just on its letters.
  QTest::newRow("licence label, left of its text")
      << "lblLicenseTo" << QPoint(3, 8) << Qt::LeftButton;
  // The border covers columns 0 and 1 and the frame starts at 12, so x = 4 falls on the window
  // itself.
  QTest::newRow("margin outside the frame")
      << "frmSplash" << QPoint(4, 140) << Qt::LeftButton;
  // The same point at which the left button opens the main window, so the button alone makes the
  // difference.
  QTest::newRow("right button on the frame")
      << "Frame1" << kOnFrameSurface << Qt::RightButton;
}

void SplashWindowTest::clicksThatDoNothing() {
  QFETCH(QString, target);
  QFETCH(QPoint, at);
  QFETCH(Qt::MouseButton, button);

  SplashWindow splash;
  QVERIFY(ShowActive(splash));
  // The splash is not a child of itself and is therefore picked out by name.
  QWidget* widget = target == "frmSplash" ? &splash : Child(splash, target);
  QVERIFY(widget != nullptr);
  // isNull() is true for 0,0, so a row cannot ask for that corner: it would get the centre.
  QTest::mouseClick(widget, button, {},
                    at.isNull() ? widget->rect().center() : at);
  // Gives events still in the queue time to run, so that a delayed close or opening would be
  // noticed.
  QTest::qWait(50);
  QVERIFY(splash.isVisible());
  QCOMPARE(splash.main_window(), nullptr);
}

void SplashWindowTest::keyPresses_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("closes");

  const Qt::KeyboardModifiers none;
  QTest::newRow("a") << int{Qt::Key_A} << none << true;
  QTest::newRow("Shift+A") << int{Qt::Key_A}
                           << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
  // Space and Enter would usually press a focused button, and the frame is exposed as one. Here
  // they close the splash without opening the main window.
  QTest::newRow("space") << int{Qt::Key_Space} << none << true;
  QTest::newRow("Enter") << int{Qt::Key_Return} << none << true;
  QTest::newRow("keypad Enter")
      << int{Qt::Key_Enter} << Qt::KeyboardModifiers(Qt::KeypadModifier)
      << true;
  QTest::newRow("Escape") << int{Qt::Key_Escape} << none << true;
  // Qt normally uses Tab to move the focus, so this row shows that it reaches the splash as a key
  // press.
  QTest::newRow("Tab") << int{Qt::Key_Tab} << none << true;
  QTest::newRow("F1") << int{Qt::Key_F1} << none << true;
  // Modifier and lock keys do nothing alone, so in the Shift+A row it is the A that closes the
  // window.
  QTest::newRow("Shift alone") << int{Qt::Key_Shift} << none << false;
  QTest::newRow("Ctrl alone") << int{Qt::Key_Control} << none << false;
  QTest::newRow("Alt alone") << int{Qt::Key_Alt} << none << false;
  QTest::newRow("Caps Lock") << int{Qt::Key_CapsLock} << none << false;
}

void SplashWindowTest::keyPresses() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, closes);

  SplashWindow splash;
  // The window must be shown before windowHandle() is used, because the native window does not
  // exist until then.
  QVERIFY(ShowActive(splash));
  // Through the window system, as the keyboard would.
  QTest::keyClick(splash.windowHandle(), static_cast<Qt::Key>(key), modifiers);
  QTest::qWait(50);
  QCOMPARE(splash.isVisible(), !closes);
  // A key never opens the main window.
  QCOMPARE(splash.main_window(), nullptr);
}

// What a screen reader finds: the window named by title and version, and
// the frame as a focused button whose press action is the frame click.
void SplashWindowTest::accessibility() {
  SplashWindow splash;
  QVERIFY(ShowActive(splash));
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&splash);
  QVERIFY(window != nullptr);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name),
           QString("Quillmarch Version 1.1.0"));

  QWidget* frame = Child(splash, "Frame1");
  QCOMPARE(QApplication::focusWidget(), frame);
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(frame);
  QVERIFY(button != nullptr);
  QCOMPARE(button->role(), QAccessible::Button);
  QCOMPARE(button->text(QAccessible::Name), QString("Open the main window"));
  QVERIFY(button->state().focused);
  QAccessibleActionInterface* actions = button->actionInterface();
  QVERIFY(actions != nullptr);
  // value(0) gives an empty string for an empty list, so a missing action fails the comparison and
  // does not read out of range.
  QCOMPARE(actions->actionNames().value(0),
           QAccessibleActionInterface::pressAction());

  // The spy counts from its construction on, so it has to exist before the press.
  const QSignalSpy opened(&splash, &SplashWindow::mainWindowOpened);
  actions->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(opened.count(), 1);
  QVERIFY(!splash.isVisible());
  QVERIFY(splash.main_window() != nullptr);
  QVERIFY(splash.main_window()->isVisible());

  // Handed over, the main window stays open; pressing the closed splash's
  // frame again opens no second one.
  const std::unique_ptr<QWidget> main_window = splash.TakeMainWindow();
  // Handing the window over leaves main_window() null, just as before the first press, so null
  // cannot show whether a second window was opened. The signal count staying at 1 does.
  actions->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(opened.count(), 1);
  QCOMPARE(splash.main_window(), nullptr);
  QVERIFY(main_window->isVisible());
}

// Creates the QApplication that widgets need before the tests run. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SplashWindowTest)
#include "splash_window_test.moc"
