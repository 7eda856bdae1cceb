#include "startup.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accessibility.h"
#include "app_info.h"
#include "artwork.h"
#include "command_line.h"
#include "helper_thread.h"
#include "main_window.h"
#include "splash_window.h"

namespace quillmarch {
namespace {

bool EnvironmentNames(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

QString EnvironmentValue(const char* variable) {
  return QString::fromLocal8Bit(qgetenv(variable));
}

// The Qt platforms to try, in order, when the user has chosen none with
// QT_QPA_PLATFORM or -platform: X11 wherever DISPLAY names a display (on a
// Wayland session that is Xwayland), as only X11 honours the windows' fixed,
// centred layout; Wayland where WAYLAND_DISPLAY names a display and X11
// cannot be had. Joined by ";", as QT_QPA_PLATFORM takes them.
QString PreferredPlatforms(bool x11_display, bool wayland_display) {
  QStringList platforms;
  if (x11_display) platforms << "xcb";
  if (wayland_display) platforms << "wayland";
  return platforms.join(u';');
}

// The names of the platforms in a QT_QPA_PLATFORM or -platform value
// ("wayland;xcb:opt" gives wayland and xcb), in lower case.
QStringList PlatformNames(const QString& platforms) {
  QStringList names;
  for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
    const QString name = entry.section(u':', 0, 0).trimmed().toLower();
    if (!name.isEmpty()) names << name;
  }
  return names;
}

// The one line the program says when no platform in `tried` could start:
// for each, whether its plugin is not installed (`missing`) or its display
// cannot be opened. `x11_display` and `wayland_display` are DISPLAY and
// WAYLAND_DISPLAY, empty when unset.
std::string PlatformFailureMessage(const QStringList& tried,
                                   const QStringList& missing,
                                   const QByteArray& x11_display,
                                   const QByteArray& wayland_display) {
  QStringList reasons;
  bool wayland_missing = false;
  auto quoted = [](const QByteArray& text) {
    return QString::fromStdString(Quoted(text.toStdString(), kQuoteStyle));
  };
  for (const QString& name : tried) {
    const bool wayland = name.startsWith(QLatin1String("wayland"));
    if (missing.contains(name)) {
      if (wayland) {
        wayland_missing = true;
        reasons << "Qt's Wayland platform plugin is not installed (Debian "
                   "package qt6-wayland)";
      } else if (name == QLatin1String("xcb")) {
        reasons << "Qt's X11 platform plugin is not installed (Debian "
                   "package libqt6gui6)";
      } else {
        reasons << "the Qt platform plugin " + quoted(name.toUtf8()) +
                       " is not installed";
      }
    } else if (name == QLatin1String("xcb")) {
      reasons << (x11_display.isEmpty()
                      ? QString("no X display is set (DISPLAY)")
                      : "cannot open the X display " + quoted(x11_display) +
                            " (DISPLAY)");
    } else if (wayland) {
      reasons << "cannot connect to the Wayland display " +
                     quoted(wayland_display.isEmpty() ? "wayland-0"
                                                      : wayland_display) +
                     " (WAYLAND_DISPLAY)";
    } else {
      reasons << "the Qt platform " + quoted(name.toUtf8()) + " cannot start";
    }
  }
  // A Wayland session without the plugin still runs the program on
  // Xwayland, where there is one.
  if (wayland_missing && !tried.contains(QLatin1String("xcb")) &&
      x11_display.isEmpty()) {
    reasons << "DISPLAY names no X display, such as Xwayland, to use "
               "instead";
  }
  if (reasons.isEmpty()) reasons << "no Qt platform could start";
  return ("quillmarch: " + reasons.join(QLatin1String("; "))).toStdString();
}

QtMessageHandler previous_handler = nullptr;
// What Qt said while the application object was being made, held back: if
// no platform can start, the program's own line is the only one, and Qt's
// "could not connect to display" and the like go unsaid.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> held_messages;
// The platforms Qt tries while the application object is being made, and
// those of them whose plugin it could not find.
QStringList tried_platforms;
QStringList missing_platforms;

// The platform named in Qt's 'Could not find the Qt platform plugin "wayland"
// in ""', or nothing for any other message.
QString MissingPlatform(const QString& message) {
  static const QString kNotFound =
      QStringLiteral("Could not find the Qt platform plugin \"");
  if (!message.startsWith(kNotFound)) return {};
  const qsizetype end = message.indexOf(u'"', kNotFound.size());
  return end < 0 ? QString()
                 : message.mid(kNotFound.size(), end - kNotFound.size());
}

// Qt ends with an abort, and a core dump, when no platform plugin can be
// loaded or open its display. While the application object is being made,
// a fatal message ends the program with one line, which says what is
// missing, and exit status 1 instead. Qt's own notes on the plugins it
// could not load are folded into that line; other messages pass through.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type == QtFatalMsg) {
    const std::string line =
        PlatformFailureMessage(tried_platforms, missing_platforms,
                               qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    std::_Exit(kExitFailure);
  }
  if (context.category != nullptr &&
      std::strcmp(context.category, "qt.qpa.plugin") == 0 &&
      message.startsWith(QLatin1String("Could not "))) {
    const QString missing = MissingPlatform(message);
    if (!missing.isEmpty()) missing_platforms << missing.toLower();
    return;
  }
  held_messages.push_back({type, context.category, message});
}

// Says, once the application object is made, what Qt said meanwhile.
void PassOnHeldMessages() {
  for (const HeldMessage& held : held_messages) {
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     held.category.constData());
    previous_handler(held.type, context, held.text);
  }
  held_messages.clear();
}

// The platform the user chose with -platform, or nothing.
QString PlatformArgument(int argc, char* argv[]) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 ||
        std::strcmp(argv[i], "--platform") == 0) {
      return QString::fromLocal8Bit(argv[i + 1]);
    }
  }
  return {};
}

// Sees that a window without maximise button never stays maximised.
class MaximiseRefuser : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      const Qt::WindowFlags flags = window->windowFlags();
      if (window->isWindow() && (window->windowState() & Qt::WindowMaximized) &&
          flags.testFlag(Qt::CustomizeWindowHint) &&
          !flags.testFlag(Qt::WindowMaximizeButtonHint)) {
        // Queued: the platform is still applying the state it reports.
        QMetaObject::invokeMethod(
            window,
            [target = QPointer<QWidget>(window)] {
              if (target) {
                target->setWindowState(target->windowState() &
                                       ~Qt::WindowMaximized);
              }
            },
            Qt::QueuedConnection);
      }
    }
    return false;
  }
};

// Watches a window for its first paint; once that frame is out, sets the
// application's window icon and goes.
class WindowIconAfterFirstFrame : public QObject {
 public:
  explicit WindowIconAfterFirstFrame(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued, so it runs after this paint and the flush that follows it;
      // dropped if the window goes first.
      QMetaObject::invokeMethod(
          this,
          [this] {
            QApplication::setWindowIcon(artwork::WindowIcon());
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

// Prints --help or --version; a failure to write them is not success.
int PrintToStandardOutput(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) {
    return kExitOk;
  }
  std::fputs("quillmarch: cannot write to standard output\n", stderr);
  return kExitFailure;
}

}  // namespace

void SetWindowIconAfterFirstFrame(QWidget& window) {
  new WindowIconAfterFirstFrame(&window);  // owned by the window
}

bool DisplayConfigured() {
  return EnvironmentNames("DISPLAY") || EnvironmentNames("WAYLAND_DISPLAY") ||
         EnvironmentNames("QT_QPA_PLATFORM");
}

void RefuseMaximiseWithoutButton() {
  qApp->installEventFilter(new MaximiseRefuser(qApp));
}

int RunDesktopProgram(int argc, char* argv[]) {
  const CommandLine command_line = ParseCommandLine(argc, argv);
  switch (command_line.action) {
    case CommandLine::Action::kHelp:
      return PrintToStandardOutput(UsageText());
    case CommandLine::Action::kVersion:
      return PrintToStandardOutput(VersionText());
    case CommandLine::Action::kUsageError:
      std::fputs((command_line.error + '\n').c_str(), stderr);
      return kExitUsage;
    case CommandLine::Action::kRun:
      break;
  }
  if (!DisplayConfigured()) {
    std::fputs(kNoDisplayMessage, stderr);
    std::fputc('\n', stderr);
    return kExitFailure;
  }

  QCoreApplication::setApplicationName(kApplicationTitle);
  QCoreApplication::setApplicationVersion(VersionNumbers());
  QGuiApplication::setDesktopFileName(kDesktopFileName);

  // The user's choice of platform stands; otherwise X11 comes first.
  QString platforms = PlatformArgument(argc, argv);
  if (platforms.isEmpty()) platforms = EnvironmentValue("QT_QPA_PLATFORM");
  if (platforms.isEmpty()) {
    platforms = PreferredPlatforms(EnvironmentNames("DISPLAY"),
                                   EnvironmentNames("WAYLAND_DISPLAY"));
    qputenv("QT_QPA_PLATFORM", platforms.toLocal8Bit());
  }
  tried_platforms = PlatformNames(platforms);

  // The first text on screen waits for fontconfig to read its
  // configuration, some 6-9 ms. It reads it on a thread of its own while
  // the application connects to the display, which on X11 takes longer,
  // and the windows' text waits for it.
  std::jthread font_configuration = StartBesideThisThread([] { FcInit(); });
  previous_handler = qInstallMessageHandler(StartupMessageHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous_handler);
  PassOnHeldMessages();
  // The splash's logo needs no font: it is drawn on a thread while the
  // labels' fonts are found.
  std::future<QImage> logo;
  if (!command_line.no_splash) {
    logo = SplashWindow::RenderLogoAhead(app.devicePixelRatio());
  }
  RefuseMaximiseWithoutButton();
  InstallAccessibility();
  font_configuration.join();
  if (command_line.no_splash) {
    MainWindow main_window;
    main_window.show();
    main_window.activateWindow();
    return QApplication::exec();
  }

  auto splash = std::make_unique<SplashWindow>(std::move(logo));
  std::unique_ptr<QWidget> main_window;
  // Once the main window is open the closed splash goes, and with it its
  // place in the accessibility tree.
  QObject::connect(splash.get(), &SplashWindow::mainWindowOpened, [&] {
    main_window = splash->TakeMainWindow();
    splash.release()->deleteLater();
  });
  SetWindowIconAfterFirstFrame(*splash);
  splash->show();
  // Window managers give a new splash screen no focus of their own accord;
  // it asks for it, as any key must reach it.
  splash->activateWindow();
  return QApplication::exec();
}

}  // namespace quillmarch
