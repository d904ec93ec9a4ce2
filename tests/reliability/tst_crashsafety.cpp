#include "../TempDatabase.h"
#include "EntryLog.h"
#include "store/TBackup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray checksum(const QString &fileName) {
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

} // namespace

// A driver process saves entries in a loop through the store code and is killed at random
// moments. After every kill the file must be sound and hold every change whose save returned.
class TestCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedWhileSaving_data();
    void killedWhileSaving();
};

void TestCrashSafety::killedWhileSaving_data() {
    QTest::addColumn<int>("kills");
    QTest::addColumn<bool>("newDayEachRun");

    // A new day makes every run start with the daily copy, so kills also land inside it.
    QTest::newRow("same day") << 100 << false;
    QTest::newRow("new day each run") << 100 << true;
}

void TestCrashSafety::killedWhileSaving() {
    QFETCH(int, kills);
    QFETCH(bool, newDayEachRun);
    TempDatabase db;
    QRandomGenerator random(20260302);
    QMap<qint64, LoggedEntry> expected; // every entry whose last change returned
    qint64 entriesChecked = 0;
    int killed = 0;
    int changesReturned = 0;
    int inFlight = 0; // kills that came between the start of a change and its return

    const QString copiesFolder = TBackup::folderOf(db.file());
    int copiesChecked = 0;

    for (int round = 0; round < kills; ++round) {
        const QString log = db.folder() + u"/log-%1.txt"_s.arg(round);
        const QDate day = QDate(2026, 3, 2).addDays(newDayEachRun ? round : 0);
        const QMap<qint64, LoggedEntry> atStart = expected;
        QMap<QString, QByteArray> earlierCopies;
        for (const QString &copy : TBackup::copiesIn(copiesFolder))
            earlierCopies.insert(copy, checksum(copy));
        QProcess driver;
        driver.start(QStringLiteral(STUNDIX_STOREDRIVER),
                     {u"crash"_s, db.folder(), log, QString::number(random.generate()),
                      day.toString(Qt::ISODate)});
        QVERIFY2(driver.waitForReadyRead(10000), driver.readAllStandardError().constData());
        QTest::qSleep(random.bounded(1, 40));
        QVERIFY2(driver.state() == QProcess::Running,
                 qPrintable(u"Der Treiber endete selbst: "_s +
                            QString::fromUtf8(driver.readAllStandardError())));
        driver.kill(); // SIGKILL
        QVERIFY(driver.waitForFinished(10000));
        QCOMPARE(driver.exitStatus(), QProcess::CrashExit);
        ++killed;

        // The log, replayed: done lines are facts, the one begin without a done may or may
        // not have reached the file.
        std::optional<LogLine> pending;
        for (const LogLine &line : readLog(log)) {
            if (line.word == u"begin"_s) {
                pending = line;
                continue;
            }
            QCOMPARE(line.word, u"done"_s);
            pending.reset();
            ++changesReturned;
            if (line.op == u'X')
                expected.remove(line.entry.id);
            else
                expected.insert(line.entry.id, line.entry);
        }

        QString integrity;
        QMap<qint64, LoggedEntry> stored = readEntries(db.file(), &integrity);
        QCOMPARE(integrity, u"ok"_s);

        // The change in flight: either state is right; the file tells which one it is.
        if (pending) {
            ++inFlight;
            const LoggedEntry &e = pending->entry;
            if (pending->op == u'A') {
                for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                    LoggedEntry candidate = e;
                    candidate.id = it.key();
                    if (!expected.contains(it.key()) && it.value() == candidate)
                        expected.insert(it.key(), it.value());
                }
            } else {
                const bool before = stored.value(e.id) == expected.value(e.id);
                const bool after =
                    pending->op == u'X' ? !stored.contains(e.id) : stored.value(e.id) == e;
                QVERIFY2(before || after, qPrintable(e.describe()));
                if (!stored.contains(e.id))
                    expected.remove(e.id);
                else
                    expected.insert(e.id, stored.value(e.id));
            }
        }

        for (const LoggedEntry &e : std::as_const(expected)) {
            QVERIFY2(stored.contains(e.id), qPrintable(u"fehlt: "_s + e.describe()));
            QCOMPARE(stored.value(e.id).describe(), e.describe());
            ++entriesChecked;
        }
        QCOMPARE(stored.size(), expected.size()); // nothing stored that was never saved

        // The copies made before are untouched, only the oldest may have gone for a new one;
        // this run's copy, if it was finished, holds the file as the run found it.
        const QStringList copies = TBackup::copiesIn(copiesFolder);
        for (auto it = earlierCopies.cbegin(); it != earlierCopies.cend(); ++it) {
            if (copies.contains(it.key()))
                QCOMPARE(checksum(it.key()), it.value());
            else
                QVERIFY2(it.key() < copies.constFirst(), qPrintable(it.key()));
        }
        const QString todays =
            QDir(copiesFolder).filePath(u"sdx-%1-120000.mdb"_s.arg(day.toString(Qt::ISODate)));
        if (newDayEachRun && !earlierCopies.contains(todays) && copies.contains(todays)) {
            QString copyIntegrity;
            const QMap<qint64, LoggedEntry> copied = readEntries(todays, &copyIntegrity);
            QCOMPARE(copyIntegrity, u"ok"_s);
            QCOMPARE(copied.size(), atStart.size());
            for (const LoggedEntry &e : atStart)
                QCOMPARE(copied.value(e.id).describe(), e.describe());
            ++copiesChecked;
        }
    }

    // Copies cut short by a kill never count as copies; the finished ones are sound.
    const QStringList copies = TBackup::copiesIn(TBackup::folderOf(db.file()));
    QVERIFY(!copies.isEmpty());
    QVERIFY(copies.size() <= TBackup::kept);
    for (const QString &copy : copies) {
        QString integrity;
        readEntries(copy, &integrity);
        QCOMPARE(integrity, u"ok"_s);
    }

    // The kills came while the driver was saving; how much it saved between two kills depends
    // on the machine's load, so only that it saved at all.
    QVERIFY(changesReturned > 0);
    QVERIFY(!newDayEachRun || copiesChecked > 0);
    qInfo("Abbrüche überstanden: %d, zurückgekehrte Änderungen: %d, Einträge geprüft: %lld, "
          "Abbrüche mitten in einer Änderung: %d, Einträge in der Datei: %lld, Sicherungen: %lld, "
          "davon mit dem Stand vor dem Lauf verglichen: %d",
          killed, changesReturned, entriesChecked, inFlight, qint64(expected.size()),
          qint64(copies.size()), copiesChecked);
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
