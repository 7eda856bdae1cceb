// Positions on the accessibility bus in the display's own pixels.
//
// Qt 6.4's bridge to the AT-SPI bus reports every widget's position and
// size in Qt's logical pixels, which differ from the X server's as soon as
// QT_SCALE_FACTOR (or the screen's dots per inch) scales the windows: at
// scale 2 the bus puts the splash at half its place and size, and a screen
// reader's mouse click, which goes where the bus says, lands beside it.
// The program's own interface for each widget wraps Qt's, answering
// everything as Qt's does but the positions, which it scales as the window
// system does. The menu bar, the menus and their items get interfaces of
// the program's own in place of Qt's, which make the items' interfaces
// themselves, out of the wrapping's reach; they too answer as Qt's do.
#ifndef QUILLMARCH_APP_ACCESSIBILITY_H_
#define QUILLMARCH_APP_ACCESSIBILITY_H_

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace quillmarch {

// Installs the program's accessible interfaces: the announcer's below, and
// the wrapping of every widget's interface made from then on, those of
// factories installed before included (a factory installed later must call
// it again).
void InstallAccessibility();

// What a screen reader says of a click that changes something the focus is
// not on, such as the name a race button makes: each Say() shows a
// notification that reads the text, which Orca speaks at once, while the
// focus stays where it is. It is not seen: it has no size.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  void Say(const QString& text);
};

// A caption as a screen reader reads it, "C&lipboard" as "Clipboard":
// without the "&" that marks its access key, and with "&&" as "&".
QString SpokenCaption(const QString& caption);

// A rectangle in global logical pixels, on the screen `widget` is on, in
// the window system's pixels, and a point back; the identity where Qt does
// not scale.
QRect ToDisplayPixels(const QWidget& widget, const QRect& logical);
QPoint FromDisplayPixels(const QWidget& widget, const QPoint& display);

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_ACCESSIBILITY_H_
