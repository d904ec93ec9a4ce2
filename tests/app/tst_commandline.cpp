/*
 * Checks what the program answers on its command line, in two ways. In the test process, arguments
 * go straight to TCommandLine::process, whose optional answer is compared with the row's exit code
 * and both output texts. Then the built program runs as a child process without a display, and one
 * whole line of its output is looked up. The rows agree on the codes: 0 for an answer that was
 * asked for, 2 for arguments that are refused.
 */
#include "app/TApplication.h"
#include "app/TCommandLine.h"
#include "store/TSettings.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
};

void TestCommandLine::initTestCase() {
    TApplication::setUp(*QCoreApplication::instance());
}

void TestCommandLine::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString hint = u"Mit „stundix-light --help“ erfahren Sie, welche Optionen es gibt.\n"_s;
    QTest::newRow("nothing: the program starts")
        << QStringList{} << false << 0 << QString() << QString();
    QTest::newRow("Qt's own options pass")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"-style"_s, u"Fusion"_s, u"-reverse"_s}
        << false << 0 << QString() << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << true << 0
                               << u"Stundix Light 1.01\n"_s << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << true << 0 << u"Stundix Light 1.01\n"_s
                        << QString();
    QTest::newRow("unknown option") << QStringList{u"--drucken"_s} << true << 2 << QString()
                                    << u"stundix-light: Unbekannte Option 'drucken'.\n"_s + hint;
    QTest::newRow("an argument")
        << QStringList{u"sdx.mdb"_s} << true << 2 << QString()
        << u"stundix-light: Das Programm nimmt keine Argumente an: „sdx.mdb“.\n"_s + hint;
    // -style stands last here with no value after it, so it ends with 2, although the same option
    // passes above when Fusion follows.
    QTest::newRow("Qt option without its value")
        << QStringList{u"-style"_s} << true << 2 << QString()
        << u"stundix-light: Nach '-style' fehlt der Wert.\n"_s + hint;
}

void TestCommandLine::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, ends);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The program's name goes first, as in argv, so the row's arguments start at index 1. An empty
    // optional means the program goes on to start, and then there are no texts to compare.
    const std::optional<TCommandLine::Answer> answer =
        TCommandLine::process(QStringList{u"stundix-light"_s} + arguments);
    QCOMPARE(answer.has_value(), ends);
    if (!answer)
        return;
    QCOMPARE(answer->exitCode, exitCode);
    QCOMPARE(answer->out, out);
    QCOMPARE(answer->err, err);
}

void TestCommandLine::answersWithoutADisplay_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // a line of standard output, or of standard error

    QTest::newRow("--help") << u"--help"_s << 0 << u"  -h, --help     Zeigt diese Hilfe an."_s;
    QTest::newRow("--help names the options in German") << u"-h"_s << 0 << u"Optionen:"_s;
    QTest::newRow("--help names the user's data folder")
        << u"--help"_s << 0 << TSettings::userDataFolder();
    QTest::newRow("--version") << u"--version"_s << 0 << u"Stundix Light 1.01"_s;
    QTest::newRow("unknown") << u"--x"_s << 2 << u"stundix-light: Unbekannte Option 'x'."_s;
}

// The program itself, English desktop, no display at all.
void TestCommandLine::answersWithoutADisplay() {
    QFETCH(QString, argument);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child gets a copy of the test's environment, so a display or platform set for the test
    // run has to be taken out or it would reach the program too.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    environment.insert(u"LANG"_s, u"en_US.UTF-8"_s);
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STUNDIX_PROGRAM), {argument});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // A refused argument is reported on standard error, so with exit code 2 that stream is read.
    const QString output = QString::fromUtf8(exitCode == 0 ? program.readAllStandardOutput()
                                                           : program.readAllStandardError());
    // The whole line must match, not a part of it: "Optionen:" has to stand alone, and the data
    // folder needs a line with nothing before or after it.
    QVERIFY2(output.split(u'\n').contains(expected), qPrintable(output));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
