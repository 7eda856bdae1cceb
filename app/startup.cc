#include "startup.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app_info.h"
#include "artwork.h"
#include "splash_window.h"

namespace quillmarch {
namespace {

bool EnvironmentNames(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

QtMessageHandler previous_handler = nullptr;

// Qt ends with an abort, and a core dump, when its platform plugin cannot
// open the display. While the application object is being made, a fatal
// message ends the program with one line and exit status 1 instead; other
// messages pass through as usual.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type == QtFatalMsg) {
    std::fputs(kCannotOpenDisplayMessage, stderr);
    std::fputc('\n', stderr);
    std::_Exit(1);
  }
  previous_handler(type, context, message);
}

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

}  // namespace

void SetWindowIconAfterFirstFrame(QWidget& window) {
  new WindowIconAfterFirstFrame(&window);  // owned by the window
}

bool DisplayConfigured() {
  return EnvironmentNames("DISPLAY") || EnvironmentNames("WAYLAND_DISPLAY") ||
         EnvironmentNames("QT_QPA_PLATFORM");
}

int RunDesktopProgram(int argc, char* argv[]) {
  if (!DisplayConfigured()) {
    std::fputs(kNoDisplayMessage, stderr);
    std::fputc('\n', stderr);
    return 1;
  }

  QCoreApplication::setApplicationName(kApplicationTitle);
  QCoreApplication::setApplicationVersion(VersionNumbers());
  QGuiApplication::setDesktopFileName(kDesktopFileName);

  // The first text on screen waits for fontconfig to read its
  // configuration, some 6 ms. It reads it on a thread of its own while the
  // application connects to the display, which on X11 takes longer, and
  // the splash is made once it is done.
  std::jthread font_configuration([] { FcInit(); });
  previous_handler = qInstallMessageHandler(StartupMessageHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous_handler);
  font_configuration.join();

  SplashWindow splash;
  SetWindowIconAfterFirstFrame(splash);
  splash.show();
  return QApplication::exec();
}

}  // namespace quillmarch
