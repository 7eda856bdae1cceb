// The real program, started without a usable display or platform plugin,
// says on one line what is missing and exits with status 1 instead of
// aborting.
#include "startup.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app_info.h"

namespace {

// A copy of the program whose Qt finds only the platform plugins named, as
// on a system where the others are not installed.
QString ProgramWithPlugins(const QTemporaryDir& dir,
                           const QStringList& plugins) {
  // Qt reads qt.conf from the directory of the running executable. The program is therefore
  // copied: through a link, Qt would find the original's directory. An empty result means that a
  // step failed, and the caller checks for it.
  const QString program = dir.filePath("quillmarch");
  if (!QFile::copy(QUILLMARCH_BINARY, program)) return {};
  QFile conf(dir.filePath("qt.conf"));
  if (!conf.open(QIODevice::WriteOnly)) return {};
  // The relative path is taken from the program's directory, so Qt looks for platform plugins in
  // plugins/platforms beside the copy.
  conf.write("[Paths]\nPlugins=plugins\n");
  conf.close();
  QDir(dir.path()).mkpath("plugins/platforms");
  // Asked in the test's own process, which does not use the qt.conf just written, so this is where
  // the installed plugins are.
  const QString installed =
      QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/";
  for (const QString& plugin : plugins) {
    if (!QFile::link(installed + plugin,
                     dir.filePath("plugins/platforms/" + plugin))) {
      return {};
    }
  }
  return program;
}

}  // namespace

// Both tests start the built program as a separate process with an environment they choose, and
// judge it by exit status, standard output and standard error. withoutDisplay varies the
// environment and the plugins to be found, commandLine the arguments alone.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutDisplay_data();
  void withoutDisplay();
  void commandLine_data();
  void commandLine();
};

void StartupTest::withoutDisplay_data() {
  QTest::addColumn<QStringList>("environment");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("plugins");  // empty: all installed ones
  QTest::addColumn<QString>("lastLine");

  const QStringList none;
  const QString wayland_missing =
      "Qt's Wayland platform plugin is not installed (Debian package "
      "qt6-wayland)";
  // Two variables decide the case: with neither DISPLAY nor WAYLAND_DISPLAY there is nothing to
  // try. The next row shows that a variable set to nothing counts as not set.
  QTest::newRow("empty environment")
      << none << none << none << quillmarch::kNoDisplayMessage;
  QTest::newRow("empty DISPLAY")
      << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << none << none
      << quillmarch::kNoDisplayMessage;
  QTest::newRow("X display that cannot be opened")
      << QStringList{"DISPLAY=:987"} << none << none
      << "quillmarch: cannot open the X display ':987' (DISPLAY)";
  // What the user set is quoted so that it cannot steer the terminal.
  QTest::newRow("DISPLAY with control characters")
      << QStringList{"DISPLAY=:9\x1b[31m\xc2\x9b\u202e"} << none << none
      << "quillmarch: cannot open the X display ':9\\x1B[31m\\u009B\\u202E' "
         "(DISPLAY)";
  QTest::newRow("X11 platform without a display")
      << QStringList{"QT_QPA_PLATFORM=xcb"} << none << none
      << "quillmarch: no X display is set (DISPLAY)";
  QTest::newRow("Wayland display that cannot be reached")
      << QStringList{"WAYLAND_DISPLAY=quillmarch-none"} << none << none
      << "quillmarch: cannot connect to the Wayland display 'quillmarch-none' "
         "(WAYLAND_DISPLAY)";
  // X11 first, then Wayland.
  QTest::newRow("neither display can be opened")
      << QStringList{"DISPLAY=:987", "WAYLAND_DISPLAY=quillmarch-none"} << none
      << none
      << "quillmarch: cannot open the X display ':987' (DISPLAY); cannot "
         "connect to the Wayland display 'quillmarch-none' (WAYLAND_DISPLAY)";
  // A platform named outright is looked up before a display is tried, so the message does not
  // mention :987.
  QTest::newRow("platform that is not installed")
      << QStringList{"DISPLAY=:987", "QT_QPA_PLATFORM=nosuch"} << none << none
      << "quillmarch: the Qt platform plugin 'nosuch' is not installed";
  // The command line wins over the environment, or the message would be about xcb's display. What
  // follows the colon is an option for the plugin and is left out of the name reported.
  QTest::newRow("-platform before QT_QPA_PLATFORM")
      << QStringList{"QT_QPA_PLATFORM=xcb"}
      << QStringList{"-platform", "nosuch:option"} << none
      << "quillmarch: the Qt platform plugin 'nosuch' is not installed";
  // With no DISPLAY there is nothing to fall back on, and the message says so. In the next row
  // DISPLAY is set, so the X display is tried and its failure reported first.
  QTest::newRow("Wayland session without the Wayland plugin")
      << QStringList{"WAYLAND_DISPLAY=quillmarch-none"} << none
      << QStringList{"libqxcb.so"}
      << "quillmarch: " + wayland_missing +
             "; DISPLAY names no X display, such as Xwayland, to use instead";
  QTest::newRow("Xwayland that cannot be opened, no Wayland plugin")
      << QStringList{"DISPLAY=:987", "WAYLAND_DISPLAY=quillmarch-none"} << none
      << QStringList{"libqxcb.so"}
      << "quillmarch: cannot open the X display ':987' (DISPLAY); " +
             wayland_missing;
  // The one plugin present is for Wayland, but no Wayland display is set, so the missing X11
  // plugin is what stands in the way.
  QTest::newRow("X11 plugin missing")
      << QStringList{"DISPLAY=:987"} << none
      << QStringList{"libqwayland-generic.so"}
      << "quillmarch: Qt's X11 platform plugin is not installed (Debian "
         "package libqt6gui6)";
}

void StartupTest::withoutDisplay() {
  QFETCH(QStringList, environment);
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, plugins);
  QFETCH(QString, lastLine);

  // Serves as the program's directory in rows that name plugins and as the runtime directory in
  // all of them; it is deleted when the row ends.
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QString binary = QUILLMARCH_BINARY;
  if (!plugins.isEmpty()) {
    binary = ProgramWithPlugins(dir, plugins);
    QVERIFY(!binary.isEmpty());
  }
  QProcessEnvironment env;  // nothing inherited
  // Wayland looks for its display in the runtime directory.
  env.insert("XDG_RUNTIME_DIR", dir.path());
  for (const QString& entry : environment) {
    // Split at the first equals sign. "DISPLAY=" gives at = 7, the name DISPLAY and an empty
    // value, so the variable is set but empty, which differs from leaving it out.
    const auto at = entry.indexOf(u'=');
    env.insert(entry.left(at), entry.mid(at + 1));
  }
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(binary, arguments);
  // False if the program could not be started or still runs after 30 seconds, so a program that
  // hangs fails its row.
  QVERIFY(program.waitForFinished(30'000));

  // Checked before the exit code, which means nothing after a crash.
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
  QCOMPARE(program.exitCode(), 1);
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
  // The program's own line is the only one: Qt's notes on the plugins it
  // could not load and its "could not connect to display" are not said.
  QCOMPARE(QString::fromUtf8(program.readAllStandardError()), lastLine + '\n');
}

// The exit codes tell how far the program came: 0 for a request answered, 2 for a bad command
// line, 1 for a good one that then found no display.
void StartupTest::commandLine_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("output");  // its first line
  QTest::addColumn<QString>("error");

  const QString try_help = ". Try 'quillmarch --help'.\n";
  QTest::newRow("--help") << QStringList{"--help"} << 0
                          << "Usage: quillmarch [--no-splash] [QT_OPTION...]"
                          << QString();
  // Help ends the reading of arguments at once, so --bogus goes unreported. --version does not:
  // with -x after it, two rows below, the program prints no version and exits with 2.
  QTest::newRow("-h before a bad option")
      << QStringList{"-h", "--bogus"} << 0
      << "Usage: quillmarch [--no-splash] [QT_OPTION...]" << QString();
  QTest::newRow("--version")
      << QStringList{"--version"} << 0
      << "quillmarch " + quillmarch::VersionNumbers() << QString();
  QTest::newRow("unknown option")
      << QStringList{"--no-splashes"} << 2 << QString()
      << "quillmarch: unknown option '--no-splashes'" + try_help;
  QTest::newRow("unknown option after --version")
      << QStringList{"--version", "-x"} << 2 << QString()
      << "quillmarch: unknown option '-x'" + try_help;
  // -display is last, so nothing is left to be its value.
  QTest::newRow("Qt option without its value")
      << QStringList{"--no-splash", "-display"} << 2 << QString()
      << "quillmarch: option '-display' needs a value" + try_help;
  QTest::newRow("value given to a Qt option that takes none")
      << QStringList{"-reverse=yes"} << 2 << QString()
      << "quillmarch: unknown option '-reverse=yes'" + try_help;
  // -style takes fusion as its value, which leaves names.txt as the argument complained of.
  QTest::newRow("argument")
      << QStringList{"-style", "fusion", "names.txt"} << 2 << QString()
      << "quillmarch: unexpected argument 'names.txt'; the program opens no "
         "file" +
             try_help;
  // The escape byte is shown as the four characters \x1B, as in a display name, so the terminal
  // does not act on it.
  QTest::newRow("argument with a control character")
      << QStringList{"a\x1b]0;b"} << 2 << QString()
      << "quillmarch: unexpected argument 'a\\x1B]0;b'; the program opens no "
         "file" +
             try_help;
  // The program's and Qt's options pass on to the display check.
  QTest::newRow("good options")
      << QStringList{"--no-splash", "-style", "fusion", "--reverse",
                     "-stylesheet=none.qss"}
      << 1 << QString() << QString(quillmarch::kNoDisplayMessage) + '\n';
}

// Without a display: --help and --version need none, and a bad command
// line is found before one is looked for.
void StartupTest::commandLine() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, output);
  QFETCH(QString, error);

  QProcess program;
  // A default QProcessEnvironment is empty, so a display the test itself runs under does not reach
  // the program.
  program.setProcessEnvironment(QProcessEnvironment());
  program.start(QUILLMARCH_BINARY, arguments);
  QVERIFY(program.waitForFinished(30'000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), exitCode);
  const QString out = QString::fromUtf8(program.readAllStandardOutput());
  // The help text may go on after its usage line, so just the first line is compared. Where no
  // output is expected, an empty first line matches.
  QCOMPARE(out.section(u'\n', 0, 0), output);
  // However many lines there are, the last must be complete.
  if (!out.isEmpty()) QVERIFY(out.endsWith(u'\n'));
  QCOMPARE(QString::fromUtf8(program.readAllStandardError()), error);
}

// Runs with a QCoreApplication, so the test itself needs no display either; the graphical part is
// in the processes it starts.
QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
