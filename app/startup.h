// Start-up of the desktop program: the checks before the windowing system
// is opened, the application's identity, and the splash window.
#ifndef QUILLMARCH_APP_STARTUP_H_
#define QUILLMARCH_APP_STARTUP_H_

class QWidget;

namespace quillmarch {

// What the program says, on one line of standard error, when it is started
// without a display to show its windows on.
inline constexpr char kNoDisplayMessage[] =
    "quillmarch: no display found; set DISPLAY or WAYLAND_DISPLAY to the "
    "desktop to show Quillmarch on";

// True when the environment names a display (X11, Wayland) or a Qt
// platform to draw on.
bool DisplayConfigured();

// Keeps the application's windows that ask for no maximise button from
// being maximised: on Wayland Qt's own title bar offers one regardless, and
// on X11 window managers such as openbox maximise on request all the same;
// a maximised main window is only navy beyond its fixed layout.
void RefuseMaximiseWithoutButton();

// Gives the application its window icon once `window` has painted and
// flushed its first frame. On X11 setting a window icon renders it at every
// size it offers, some 8 ms, which the splash's first frame has no use for:
// it has no title bar and no task-bar entry. Other windows set their own.
void SetWindowIconAfterFirstFrame(QWidget& window);

// Runs the program: reads its command line (--help and --version print and
// return at once, a line it cannot use is one message and status 2), opens
// the splash window, or with --no-splash the main window, and the event
// loop, and returns the exit status. Unless the user chose a Qt platform
// (QT_QPA_PLATFORM, -platform) it runs on X11 wherever DISPLAY names a display,
// Xwayland included, as only X11 honours the windows' fixed, centred layout,
// and on Wayland otherwise. Without a display, or when no platform can start,
// it says on one line what is missing, and nothing else, and returns 1 instead
// of aborting. Qt's own options (-platform, -display, ...) are honoured.
int RunDesktopProgram(int argc, char* argv[]);

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_STARTUP_H_
