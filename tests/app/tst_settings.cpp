#include "../SettingsScopes.h"
#include "store/TSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The stored settings as files: what is written is read back exactly, by a later run too.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void databaseFolderRoundTrip_data();
    void databaseFolderRoundTrip();
    void valuesWrittenByHandStillRead();
};

namespace {

QString machineFile(const QTemporaryDir &folder, const QString &name) {
    return folder.filePath(name + u"/system/Morvana-Net/Stundix Light.conf"_s);
}

} // namespace

void TestSettings::databaseFolderRoundTrip_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("two blanks") << u"/home/anna/My  Data/"_s;
    QTest::newRow("tab") << u"/home/anna/a\tb/"_s;
    QTest::newRow("blanks at both ends") << u"  /daten/ "_s;
    QTest::newRow("equals, hash, semicolon") << u"/x=1/#y/;z/"_s;
    QTest::newRow("backslashes") << u"C:\\Daten\\Stundix\\"_s;
    QTest::newRow("quotes") << u"/\"zitiert\"/'auch'/"_s;
    QTest::newRow("non-ASCII") << u"/home/jörg/Überstunden/日本/😀/"_s;
    QTest::newRow("line breaks") << u"/a\nb/\r\nc/"_s;
    QTest::newRow("escape look-alikes") << u"/\\x41\\u0042\\\"/"_s;
    QTest::newRow("lone surrogate") << u"/a"_s + QChar(0xd800) + u"b/"_s;
    QTest::newRow("empty") << QString();
}

// Written by one run, read by the next: the file is copied to a fresh path, so nothing comes
// from the settings cache of this process.
void TestSettings::databaseFolderRoundTrip() {
    QFETCH(QString, folder);
    QTemporaryDir dir;
    useSettingsScopes(dir.filePath(u"write"_s));
    QVERIFY(TSettings::setDbPath(folder));

    QDir().mkpath(QFileInfo(machineFile(dir, u"read"_s)).absolutePath());
    QVERIFY(QFile::copy(machineFile(dir, u"write"_s), machineFile(dir, u"read"_s)));
    useSettingsScopes(dir.filePath(u"read"_s));
    QCOMPARE(TSettings::dbPath(), folder);

    // Written again by the later run, with the window values beside it.
    TSettings::storeNormal(10, 20, 900, 500, 2);
    QVERIFY(TSettings::setDbPath(folder));
    QDir().mkpath(QFileInfo(machineFile(dir, u"again"_s)).absolutePath());
    QVERIFY(QFile::copy(machineFile(dir, u"read"_s), machineFile(dir, u"again"_s)));
    useSettingsScopes(dir.filePath(u"again"_s));
    QCOMPARE(TSettings::dbPath(), folder);
}

// Files written by hand or by an earlier version keep their meaning.
void TestSettings::valuesWrittenByHandStillRead() {
    QTemporaryDir dir;
    QDir().mkpath(QFileInfo(machineFile(dir, u"hand"_s)).absolutePath());
    QFile file(machineFile(dir, u"hand"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\r\nDBPath = /srv/daten/ \r\n; Kommentar\r\nHomepage=\"https://x.de\"\r\n");
    file.close();
    useSettingsScopes(dir.filePath(u"hand"_s));
    QCOMPARE(TSettings::dbPath(), u"/srv/daten/"_s);
    QCOMPARE(TSettings::homePage(), u"https://x.de"_s);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
