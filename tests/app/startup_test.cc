// The real program, started without a usable display, says so on one line
// and exits with status 1 instead of aborting.
#include "startup.h"

#include <QProcess>
#include <QTest>

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutDisplay_data();
  void withoutDisplay();
};

void StartupTest::withoutDisplay_data() {
  QTest::addColumn<QStringList>("environment");
  QTest::addColumn<QString>("lastLine");

  QTest::newRow("empty environment")
      << QStringList{} << quillmarch::kNoDisplayMessage;
  QTest::newRow("empty DISPLAY") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="}
                                 << quillmarch::kNoDisplayMessage;
  QTest::newRow("display that cannot be opened")
      << QStringList{"DISPLAY=:987"} << quillmarch::kCannotOpenDisplayMessage;
  QTest::newRow("X11 platform without a display")
      << QStringList{"QT_QPA_PLATFORM=xcb"}
      << quillmarch::kCannotOpenDisplayMessage;
}

void StartupTest::withoutDisplay() {
  QFETCH(QStringList, environment);
  QFETCH(QString, lastLine);

  QProcessEnvironment env;  // nothing inherited
  for (const QString& entry : environment) {
    const auto at = entry.indexOf(u'=');
    env.insert(entry.left(at), entry.mid(at + 1));
  }
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QUILLMARCH_BINARY, {});
  QVERIFY(program.waitForFinished(30'000));

  QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
  QCOMPARE(program.exitCode(), 1);
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
  const QStringList lines =
      QString::fromUtf8(program.readAllStandardError()).split(u'\n');
  QVERIFY(lines.size() >= 2);
  QCOMPARE(lines.last(), QString());  // ends with a line break
  QCOMPARE(lines.at(lines.size() - 2), lastLine);
  if (lastLine == quillmarch::kNoDisplayMessage) QCOMPARE(lines.size(), 2);
}

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
