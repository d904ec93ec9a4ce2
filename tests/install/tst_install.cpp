/*
 * Installs the finished build into a temporary tree and checks what arrived there: the files, the
 * verdict of outside validators, the menu entry and icons against the running application's own
 * names, and the answer of the installed program. Qt Test calls initTestCase first; it sets
 * mPrefix, from which the other tests build their paths, and when it fails they are not run. A
 * slot ending in _data supplies the rows for the test named before that suffix. Child processes go
 * through run(), so a failed start and a failing exit code reach the checks in one form.
 */
#include "app/TApplication.h"
#include "app/THelpWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// exitCode stays -1 for a program that did not start, crashed or ran out of time; output then
// holds its name and the error text.
struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Error output is merged in, so that the search for warnings and the failure messages cover
    // both channels.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Also false when the program could not be started; the limit is two minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, program + u": "_s + process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

} // namespace

// cmake --install of this build into a temporary DESTDIR under the prefix /usr, as a package
// would install it, and the installed files checked as a desktop would read them.
class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void filesAreInPlace_data();
    void filesAreInPlace();
    void validatorsAccept_data();
    void validatorsAccept();
    void menuEntryMatchesTheProgram();
    void iconsInEverySize();
    void installedProgramAnswersAndFindsItsHelp();

private:
    // Deletes the tree with the test object, so the installed files last through every test.
    QTemporaryDir mRoot;
    QString mPrefix; // the installed /usr
};

void TestInstall::initTestCase() {
    QVERIFY(mRoot.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the prefix: /usr becomes <mRoot>/usr, and the system's own
    // /usr stays untouched.
    environment.insert(u"DESTDIR"_s, mRoot.path());
    const Run install = run(
        QStringLiteral(STUNDIX_CMAKE),
        {u"--install"_s, QStringLiteral(STUNDIX_BUILD_DIR), u"--prefix"_s, u"/usr"_s}, environment);
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    mPrefix = mRoot.filePath(u"usr"_s);
}

void TestInstall::filesAreInPlace_data() {
    QTest::addColumn<QString>("file");
    for (const char *file :
         {"bin/stundix-light", "bin/stundix-newdb",
          "share/applications/de.morvana_net.StundixLight.desktop",
          "share/metainfo/de.morvana_net.StundixLight.metainfo.xml",
          "share/man/man1/stundix-light.1", "share/man/man1/stundix-newdb.1",
          "share/stundix-light/help/sdx.hhc", "share/stundix-light/help/sdx.hhk",
          "share/stundix-light/help/index.htm", "share/stundix-light/help/sdx.css"})
        QTest::newRow(file) << QString::fromUtf8(file);
}

void TestInstall::filesAreInPlace() {
    QFETCH(QString, file);
    QVERIFY2(QFileInfo(mPrefix + u'/' + file).isFile(), qPrintable(file));
}

void TestInstall::validatorsAccept_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop-file-validate")
        << u"desktop-file-validate"_s
        << QStringList{u"share/applications/de.morvana_net.StundixLight.desktop"_s};
    QTest::newRow("appstreamcli validate")
        << u"appstreamcli"_s
        << QStringList{u"validate"_s, u"--no-net"_s,
                       u"share/metainfo/de.morvana_net.StundixLight.metainfo.xml"_s};
    // Metainfo, menu entry and icon together, as a software centre reads them.
    QTest::newRow("appstreamcli validate-tree")
        << u"appstreamcli"_s << QStringList{u"validate-tree"_s, u"--no-net"_s, u"."_s};
}

void TestInstall::validatorsAccept() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    if (QStandardPaths::findExecutable(program).isEmpty())
        QFAIL(qPrintable(program + u" is missing (scripts/setup.sh installs it)"_s));
    // Options and the two subcommands pass unchanged, the rest become paths below mPrefix. A new
    // subcommand has to join the condition, or it would be turned into a path.
    QStringList absolute;
    for (const QString &argument : arguments)
        absolute << (argument.startsWith(u'-') || argument == u"validate"_s ||
                             argument == u"validate-tree"_s
                         ? argument
                         : QDir(mPrefix).filePath(argument));
    const Run check = run(program, absolute);
    QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    // A validator can warn and still exit with 0, so the text is searched as well.
    QVERIFY2(!check.output.contains(u"warning"_s, Qt::CaseInsensitive), qPrintable(check.output));
}

// The desktop ties a window to its menu entry by WM_CLASS (X11) or the application id
// (Wayland), and finds the icon by its name.
void TestInstall::menuEntryMatchesTheProgram() {
    const QString file = QDir(mPrefix).filePath(
        u"share/applications/%1.desktop"_s.arg(QGuiApplication::desktopFileName()));
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    // Read as plain key=value lines, the way desktops read a menu entry (not QSettings, which
    // splits values at commas).
    QHash<QString, QString> entry;
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n')) {
        // Splits at the first equals sign only, so a value may contain more of them. Group headers
        // without one drop out, and a translated key such as Name[de] stays apart from Name. A
        // repeated key keeps its last value.
        if (const qsizetype equals = line.indexOf(u'='); equals > 0)
            entry.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    // Qt's WM_CLASS: the program file's name and the application name.
    QCOMPARE(entry.value(u"StartupWMClass"_s), QCoreApplication::applicationName());
    QCOMPARE(entry.value(u"Exec"_s), u"stundix-light"_s);
    QCOMPARE(entry.value(u"Icon"_s), QGuiApplication::desktopFileName());
    QCOMPARE(entry.value(u"Name"_s), u"Stundix Light"_s);
    QCOMPARE(entry.value(u"Comment"_s), u"Arbeitszeiten erfassen, auswerten und drucken"_s);
}

void TestInstall::iconsInEverySize() {
    int sizes = 0;
    for (QDirIterator it(mPrefix + u"/share/icons/hicolor"_s, {u"*.png"_s}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo file(it.next());
        // completeBaseName cuts only the last suffix; baseName would stop at the first dot and
        // leave "de".
        QCOMPARE(file.completeBaseName(), QGuiApplication::desktopFileName());
        // The folder above the last one names the size: hicolor/48x48/apps gives "48x48", then 48.
        // An unreadable image has size 0x0 and fails the comparison.
        const int size = file.dir().path().section(u'/', -2, -2).section(u'x', 0, 0).toInt();
        const QImage image(file.filePath());
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        ++sizes;
    }
    // With no icons installed the loop runs zero times and passes; this count catches that.
    QVERIFY2(sizes >= 6, qPrintable(QString::number(sizes)));
    QVERIFY(!QApplication::windowIcon().isNull());
}

void TestInstall::installedProgramAnswersAndFindsItsHelp() {
    const Run version = run(mPrefix + u"/bin/stundix-light"_s, {u"--version"_s});
    QCOMPARE(version.exitCode, 0);
    // Compared whole, line break included, so a stray message on either channel fails too.
    QCOMPARE(version.output, u"Stundix Light 1.01\n"_s);
    // The help relative to the installed program, wherever the tree was moved.
    QCOMPARE(THelpWindow::helpFolder(mPrefix + u"/bin"_s),
             QDir::cleanPath(mPrefix + u"/share/stundix-light/help"_s));
    QString error;
    THelpWindow window;
    QVERIFY2(window.load(THelpWindow::helpFolder(mPrefix + u"/bin"_s), &error), qPrintable(error));
}

int main(int argc, char *argv[]) {
    // Made before the tests, which read its names and icon and open a window.
    TApplication application(argc, argv);
    TestInstall test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_install.moc"
