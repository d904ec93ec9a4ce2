#include "../ModalWatcher.h"
#include "../editors/EditorFixture.h"
#include "EntryLog.h"
#include "widgets/PVOfficeButton.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

const QString lockedText = u"Die Datenbank ist von einem anderen Programm gesperrt. "
                           u"Bitte versuchen Sie es gleich noch einmal."_s;

QString driver() {
    return QStringLiteral(STUNDIX_STOREDRIVER);
}

} // namespace

// Two programs on one file: both append and change entries at the same time, and a lock held
// by one is reported by the other instead of hanging it.
class TestTwoPrograms : public QObject {
    Q_OBJECT

private slots:
    void appendAndChangeSideBySide();
    void lockHeldTooLong_data();
    void lockHeldTooLong();
};

void TestTwoPrograms::appendAndChangeSideBySide() {
    TempDatabase db;
    const QStringList tags{u"P1"_s, u"P2"_s};
    QList<QProcess *> drivers;
    for (int i = 0; i < tags.size(); ++i) {
        auto *p = new QProcess(this);
        p->start(driver(), {u"share"_s, db.folder(), db.folder() + u"/log-"_s + tags[i],
                            QString::number(7 + i), u"3000"_s, tags[i]});
        drivers << p;
    }
    for (QProcess *p : drivers) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        delete p;
    }

    const QMap<qint64, LoggedEntry> stored = readEntries(db.file());
    int checked = 0;
    for (const QString &tag : tags) {
        QMap<qint64, LoggedEntry> expected;
        int appended = 0;
        int failures = 0;
        for (const LogLine &line : readLog(db.folder() + u"/log-"_s + tag)) {
            if (line.word == u"fail"_s) {
                // Every failure carries the message the user would see; none is dropped.
                QVERIFY2(line.text.contains(lockedText), qPrintable(line.text));
                ++failures;
                continue;
            }
            expected.insert(line.entry.id, line.entry);
            appended += line.op == u'A';
        }
        // Each program got its entries in while the other wrote; how many depends on the
        // machine's load, so only that it got some.
        QVERIFY2(appended > 0, qPrintable(tag));
        for (const LoggedEntry &e : std::as_const(expected)) {
            QVERIFY2(stored.contains(e.id), qPrintable(u"fehlt: "_s + e.describe()));
            QCOMPARE(stored.value(e.id).describe(), e.describe());
            ++checked;
        }
        int inFile = 0;
        for (const LoggedEntry &e : stored)
            inFile += e.bemerkungen.startsWith(tag + u'-');
        QCOMPARE(inFile, appended); // no failed append slipped in, no saved one got lost

        // The other program, opening anew, sees them all.
        QProcess count;
        count.start(driver(), {u"count"_s, db.folder(), tag});
        QVERIFY(count.waitForFinished(30000));
        QCOMPARE(QString::fromLatin1(count.readAllStandardOutput()).trimmed(),
                 u"seen %1"_s.arg(appended));
        qInfo("%s: %d Einträge angefügt, %d Fehler gemeldet", qPrintable(tag), appended, failures);
    }
    qInfo("Einträge beider Programme geprüft: %d", checked);
}

void TestTwoPrograms::lockHeldTooLong_data() {
    QTest::addColumn<bool>("newEntry");
    QTest::newRow("new entry") << true;
    QTest::newRow("changed entry") << false;
}

void TestTwoPrograms::lockHeldTooLong() {
    QFETCH(bool, newEntry);
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(12, 0), u"0,00"_s);
    f.refresh();
    const QVariant before = f.db.value(u"SELECT group_concat(Bemerkungen, '|') FROM Daten"_s);

    newEntry ? f.form.addEntry() : f.form.changeEntry();
    f.setTimes(QTime(13, 0), QTime(14, 0));
    f.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"wartet"_s);
    QProcess holder;
    holder.start(driver(), {u"hold"_s, f.db.folder(), u"6500"_s});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));
    QElapsedTimer clock;
    clock.start();
    {
        ModalWatcher watcher;
        f.form.PVOfficeButton1Click();
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(lockedText), qPrintable(watcher.texts[0]));
    }
    // The wait is the busy timeout, not a hang.
    QVERIFY2(clock.elapsed() >= TConnection::busyTimeoutMs - 500,
             qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < TConnection::busyTimeoutMs + 3000,
             qPrintable(QString::number(clock.elapsed())));
    QVERIFY(f.form.isVisible());
    QCOMPARE(f.field(u"Bemerkungen"_s), u"wartet"_s);

    QVERIFY(holder.waitForFinished(20000));
    QCOMPARE(f.db.value(u"SELECT group_concat(Bemerkungen, '|') FROM Daten"_s), before);
    {
        ModalWatcher watcher;
        f.form.PVOfficeButton1Click(); // once the lock is gone, saving again succeeds
        QCOMPARE(watcher.texts, QStringList());
    }
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten WHERE Bemerkungen = 'wartet'"_s).toInt(), 1);
}

QTEST_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
