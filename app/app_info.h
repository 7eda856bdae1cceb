// The program's identity: its title, its version and the id under which
// the desktop knows it.
#ifndef QUILLMARCH_APP_APP_INFO_H_
#define QUILLMARCH_APP_APP_INFO_H_

#include <QString>

namespace quillmarch {

// The application title: the splash window shows it, and it is the caption
// of the main window's message boxes.
inline constexpr char kApplicationTitle[] = "Quillmarch";

// The desktop entry id (net.kelvaris.Quillmarch.desktop) that the installer
// uses.
inline constexpr char kDesktopFileName[] = "net.kelvaris.Quillmarch";

struct Version {
  int major;
  int minor;
  int revision;
};

// The version the program was built as.
Version ProgramVersion();

// "1.1.0": major, minor and revision in decimal, joined by dots.
QString VersionNumbers();

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_APP_INFO_H_
