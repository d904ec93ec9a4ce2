#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "EntryLog.h"
#include "ScopedMount.h"
#include "store/DurableFiles.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/TBackup.h"
#include "store/TDM.h"

#include <QFile>
#include <QMutex>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The data module on a database with a few entries, with the daily copy installed and a
// clock the test moves.
struct Fixture {
    TempDatabase db;
    QDateTime now{QDate(2026, 3, 2), QTime(9, 30, 15)};
    TDM dm{[this] {
        return now;
    }};
    QStringList reports;
    int changes = 0;
    std::shared_ptr<TBackup> backup;

    explicit Fixture(int entries = 3) {
        QSqlQuery query(db.database());
        query.exec(u"BEGIN"_s);
        for (int i = 0; i < entries; ++i)
            db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, Aufschlag, Bemerkungen) "
                    u"VALUES (?, 0.25, 0.5, 0.25, '0,00', ?)"_s,
                    {46000 + i % 365, u"Eintrag %1 "_s.arg(i) + QString(100, u'x')});
        query.exec(u"COMMIT"_s);
        dm.connectTo(db.folder());
        backup = TBackup::install(
            dm.ADOConnection1, [this](const QString &text) { reports << text; }, dm.clock());
        dm.Daten.Open();
    }

    QString folder() const { return TBackup::folderOf(db.file()); }
    // The copy is written in the background; the finished ones.
    QStringList copies() const {
        backup->wait();
        return TBackup::copiesIn(folder());
    }

    void append(const QString &remark) {
        dm.Daten.Append();
        dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(remark);
        dm.Daten.Post();
    }

    void change(const QString &remark) {
        dm.Daten.First();
        dm.Daten.Edit();
        dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(remark);
        dm.Daten.Post();
    }

    void remove() {
        dm.Daten.First();
        dm.Daten.Delete();
    }

    void run(const QString &operation) {
        if (operation == u"append"_s)
            append(u"neu"_s);
        else if (operation == u"change"_s)
            change(u"geändert %1"_s.arg(++changes));
        else
            remove();
    }
};

// Records the file operations of the copy, in order, as "operation path"; on the way it can
// act on a file (as a file system with other times, or a disk that garbles what it is given).
struct OperationRecorder {
    QMutex mutex;
    QStringList operations;
    std::function<void(const QString &operation, const QString &path)> act;

    OperationRecorder() {
        DurableFiles::observer = [this](const QString &operation, const QString &path) {
            const QMutexLocker locker(&mutex);
            operations << operation + u' ' + path;
            if (act)
                act(operation, path);
        };
    }
    ~OperationRecorder() { DurableFiles::observer = nullptr; }
    qsizetype indexOf(const QString &operation, const QString &path) {
        const QMutexLocker locker(&mutex);
        return operations.indexOf(operation + u' ' + path);
    }
};

// Another program's copy at work: the lock it holds on the partial file's first byte.
int lockAsWriter(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0644);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? fd : -1;
}

QString name(const QDateTime &moment) {
    return u"sdx-%1.mdb"_s.arg(moment.toString(u"yyyy-MM-dd-HHmmss"_s));
}

} // namespace

// The daily copy of the database: made before the first change of a day, the newest ten kept,
// a failure reported once and never in the way of the change.
class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void firstChangeOfTheDayKeepsThePriorState_data();
    void firstChangeOfTheDayKeepsThePriorState();
    void aDayWithACopyGetsNoOther();
    void onlyTheNewestTenStay();
    void failedCopyIsReportedOnceAndWorkGoesOn_data();
    void failedCopyIsReportedOnceAndWorkGoesOn();
    void onlyTheFirstSaveOfADayCopies();
    void savesDuringTheCopyAreNotInIt();
    void copyLeavesOutOnlyTheViewIndexes();
    void restoredCopyOpensWithTheOldState();
    void fileStandsAloneWhenClosed();
    void namesAndFoldersReachTheDiskInOrder();
    void abandonedPartsGoPartsAtWorkStay();
    void clockSetBackKeepsTheNewCopies();
    void aCopyNamedAheadIsNoCopyOfThatDay();
    void leftoverPartsGoAtTheStart();
    void copyFailingItsCheckIsReportedOnce();
};

void TestBackup::firstChangeOfTheDayKeepsThePriorState_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("append") << u"append"_s;
    QTest::newRow("change") << u"change"_s;
    QTest::newRow("delete") << u"delete"_s;
}

void TestBackup::firstChangeOfTheDayKeepsThePriorState() {
    QFETCH(QString, operation);
    Fixture f;
    QVERIFY(!QDir(f.folder()).exists()); // opening alone copies nothing
    const QMap<qint64, LoggedEntry> before = readEntries(f.db.file());

    f.run(operation);
    QCOMPARE(f.copies(), QStringList{QDir(f.folder()).filePath(name(f.now))});
    QString integrity;
    const QMap<qint64, LoggedEntry> copied = readEntries(f.copies().constFirst(), &integrity);
    QCOMPARE(integrity, u"ok"_s);
    QCOMPARE(copied.keys(), before.keys());
    for (const LoggedEntry &e : before)
        QCOMPARE(copied.value(e.id).describe(), e.describe());
    QVERIFY(readEntries(f.db.file()) != before); // the change itself went through

    f.now = f.now.addSecs(3600);
    f.run(operation);
    QCOMPARE(f.copies().size(), 1); // later changes of the day copy nothing

    const QMap<qint64, LoggedEntry> evening = readEntries(f.db.file());
    f.now = QDateTime(QDate(2026, 3, 3), QTime(7, 5, 0));
    f.run(operation);
    QCOMPARE(f.copies().size(), 2);
    QCOMPARE(f.copies().constLast(), QDir(f.folder()).filePath(u"sdx-2026-03-03-070500.mdb"_s));
    QCOMPARE(readEntries(f.copies().constLast()).keys(), evening.keys());
    QCOMPARE(f.reports, QStringList());
}

void TestBackup::aDayWithACopyGetsNoOther() {
    Fixture f;
    // An earlier run of the same day, or another program on the same file, made it.
    QDir().mkpath(f.folder());
    const QString earlier = QDir(f.folder()).filePath(u"sdx-2026-03-02-071000.mdb"_s);
    QVERIFY(QFile::copy(f.db.file(), earlier));
    f.append(u"neu"_s);
    QCOMPARE(f.copies(), QStringList{earlier});
}

void TestBackup::onlyTheNewestTenStay() {
    Fixture f;
    QDir().mkpath(f.folder());
    const QDir dir(f.folder());
    QStringList expected;
    for (int i = 12; i >= 1; --i) {
        const QString old = dir.filePath(name(f.now.addDays(-i)));
        QVERIFY(QFile::copy(f.db.file(), old));
        if (i <= TBackup::kept - 1)
            expected << old;
    }
    // Files of the user's own in the folder are none of the program's business.
    for (const QString &own : {u"sdx-meine.mdb"_s, u"sdx.mdb"_s, u"notizen.txt"_s})
        QVERIFY(QFile::copy(f.db.file(), dir.filePath(own)));

    f.append(u"neu"_s);
    expected << dir.filePath(name(f.now));
    QCOMPARE(f.copies(), expected);
    for (const QString &own : {u"sdx-meine.mdb"_s, u"sdx.mdb"_s, u"notizen.txt"_s})
        QVERIFY(QFile::exists(dir.filePath(own)));
}

void TestBackup::failedCopyIsReportedOnceAndWorkGoesOn_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder name taken by a file") << u"file"_s << u"Sicherung"_s;
    QTest::newRow("backup folder read-only") << u"read-only"_s << u"kann nicht angelegt werden"_s;
    QTest::newRow("backup disk full") << u"full"_s << u"Datenträger ist voll"_s;
}

void TestBackup::failedCopyIsReportedOnceAndWorkGoesOn() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    Fixture f(3000); // about 400 KB, more than the small disk holds
    ScopedMount mount;
    if (fault == u"file"_s) {
        QFile blocker(f.folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (fault == u"read-only"_s) {
        const QString empty = f.db.folder() + u"/leer"_s;
        QDir().mkpath(empty);
        QDir().mkpath(f.folder());
        if (!mount.bindReadOnly(empty, f.folder()))
            QSKIP(qPrintable(u"Kein schreibgeschützter Ordner möglich (root und mount nötig): "_s +
                             mount.error()));
    } else {
        if (!mount.tmpfs(f.folder(), 64))
            QSKIP(qPrintable(u"Kein kleiner Datenträger möglich (root und mount nötig): "_s +
                             mount.error()));
    }

    f.append(u"eins"_s);
    f.change(u"zwei"_s);
    f.now = f.now.addDays(1);
    f.append(u"drei"_s);
    f.backup->wait();
    QCOMPARE(f.reports.size(), 1);
    QVERIFY2(f.reports[0].startsWith(u"Die tägliche Sicherung der Datenbank ist fehlgeschlagen"_s),
             qPrintable(f.reports[0]));
    QVERIFY2(f.reports[0].contains(reason), qPrintable(f.reports[0]));
    // It speaks of the copy; the change's own message says what became of the change.
    QVERIFY2(!f.reports[0].contains(u"Änderung"_s), qPrintable(f.reports[0]));
    if (fault == u"full"_s)
        QVERIFY2(f.reports[0].contains(u"die Sicherung dieses Tages wurde nicht angelegt"_s),
                 qPrintable(f.reports[0]));
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten WHERE Bemerkungen IN "
                        u"('eins', 'zwei', 'drei')"_s)
                 .toInt(),
             3);
    QCOMPARE(f.copies(), QStringList());
    if (fault == u"full"_s)
        QCOMPARE(QDir(f.folder()).entryList(QDir::Files), QStringList()); // no partial copy left
}

// How long the copy takes is measured by the benchmarks, not here.
void TestBackup::onlyTheFirstSaveOfADayCopies() {
    Fixture f(20000); // years of entries, about 3 MB
    f.append(u"erste"_s);
    f.append(u"zweite"_s);
    QCOMPARE(f.copies().size(), 1);
}

// The copy is written while the program goes on saving: it holds the file as it stood before
// the first change, none of the saves that came after.
void TestBackup::savesDuringTheCopyAreNotInIt() {
    Fixture f(20000);
    const QMap<qint64, LoggedEntry> before = readEntries(f.db.file());
    for (int i = 0; i < 50; ++i)
        f.run(i % 5 == 4 ? u"delete"_s : i % 2 ? u"change"_s : u"append"_s);
    const QStringList copies = f.copies();
    QCOMPARE(copies.size(), 1);
    QString integrity;
    const QMap<qint64, LoggedEntry> copied = readEntries(copies[0], &integrity);
    QCOMPARE(integrity, u"ok"_s);
    QCOMPARE(copied.size(), before.size());
    QVERIFY(copied == before);
    QVERIFY(readEntries(f.db.file()) != before);
    QCOMPARE(f.reports, QStringList());
}

namespace {

QStringList schemaOf(const QString &file, const QString &type) {
    const QString name = u"schema-"_s + type;
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        query.exec(u"SELECT name FROM sqlite_schema WHERE type = '%1' ORDER BY name"_s.arg(type));
        while (query.next())
            names << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return names;
}

} // namespace

void TestBackup::copyLeavesOutOnlyTheViewIndexes() {
    Fixture f;
    f.db.exec(u"PRAGMA user_version = 7"_s);
    f.db.exec(u"CREATE INDEX Eigener ON Daten (Bemerkungen)"_s); // not one the program makes
    // Another program's trigger refuses new entries; the copied ones are no new entries.
    f.db.exec(u"CREATE TRIGGER Ablehnen BEFORE INSERT ON Daten "
              u"BEGIN SELECT RAISE(ABORT, 'nein'); END"_s);
    f.remove(); // the highest ID is gone, its number stays taken
    QCOMPARE(f.copies().size(), 1);
    const QString copy = f.copies().constFirst();
    QCOMPARE(schemaOf(copy, u"table"_s), schemaOf(f.db.file(), u"table"_s));
    QCOMPARE(schemaOf(copy, u"trigger"_s), QStringList{u"Ablehnen"_s});
    QStringList kept = schemaOf(f.db.file(), u"index"_s);
    for (const QString &index : Schema::indexNames())
        kept.removeAll(index);
    QVERIFY(kept.contains(u"Eigener"_s));
    QCOMPARE(schemaOf(copy, u"index"_s), kept);
    QSqlDatabase source = f.db.database();
    for (const QString &sql :
         {u"SELECT group_concat(name || '=' || seq) FROM sqlite_sequence"_s,
          u"PRAGMA user_version"_s, u"SELECT group_concat(Bezeichnung) FROM Kategorien"_s,
          u"SELECT group_concat(WT0 || WT6) FROM Aufschlaege"_s,
          u"SELECT group_concat(DeckJahr) FROM Ansicht"_s}) {
        QSqlDatabase::removeDatabase(u"copy"_s);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"copy"_s);
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        QSqlQuery inCopy(db);
        QSqlQuery inFile(source);
        QVERIFY(inCopy.exec(sql) && inCopy.next());
        QVERIFY(inFile.exec(sql) && inFile.next());
        QCOMPARE(inCopy.value(0), inFile.value(0));
    }
    QSqlDatabase::removeDatabase(u"copy"_s);
    QVERIFY(QFileInfo(copy).size() < QFileInfo(f.db.file()).size());
}

void TestBackup::restoredCopyOpensWithTheOldState() {
    Fixture f;
    const QMap<qint64, LoggedEntry> before = readEntries(f.db.file());
    f.append(u"später bereut"_s);
    const QString copy = f.copies().constFirst();
    f.dm.Daten.Close();
    f.dm.ADOConnection1.Close();

    // As the README says: with the program closed, the copy takes the place of sdx.mdb.
    QVERIFY(QFile::remove(f.db.file()));
    QVERIFY(QFile::copy(copy, f.db.file()));
    TDM restored{fixedClock()};
    restored.connectTo(f.db.folder());
    restored.Daten.Open();
    QCOMPARE(restored.Daten.RecordCount(), int(before.size()));
    QCOMPARE(readEntries(f.db.file()).keys(), before.keys());
    // The views' indexes are made anew on opening.
    TempDatabase fresh;
    QCOMPARE(schemaOf(f.db.file(), u"index"_s), schemaOf(fresh.file(), u"index"_s));
}

// Once the daily copy has been asked for, changes go to a log beside the file; closed, the
// file holds them all again and can be copied alone.
void TestBackup::fileStandsAloneWhenClosed() {
    Fixture f;
    f.append(u"neu"_s);
    QVERIFY(QFile::exists(f.db.file() + u"-wal"_s));
    QCOMPARE(f.copies().size(), 1);
    f.dm.Daten.Close();
    f.dm.ADOConnection1.Close();
    QVERIFY(!QFile::exists(f.db.file() + u"-wal"_s));
    QFile file(f.db.file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(20).at(18), '\x01'); // the header's journal, not the log
    const QString alone = f.db.folder() + u"/allein.mdb"_s;
    QVERIFY(QFile::copy(f.db.file(), alone));
    QCOMPARE(readEntries(alone), readEntries(f.db.file()));
}

// The copy's data, then its name, then the folder's entry reach the disk; a new folder is
// synced into the database's folder before anything relies on it.
void TestBackup::namesAndFoldersReachTheDiskInOrder() {
    OperationRecorder recorder;
    Fixture f;
    QSqlQuery pragma(f.dm.ADOConnection1.database());
    QVERIFY(pragma.exec(u"PRAGMA synchronous"_s) && pragma.next());
    QCOMPARE(pragma.value(0).toInt(), 3); // EXTRA: a deleted journal stays deleted
    f.append(u"neu"_s);
    const QString target = f.copies().constFirst();
    const QString part = target + u".part"_s;
    const QString folder = QFileInfo(f.folder()).absoluteFilePath();
    const qsizetype made = recorder.indexOf(u"makeFolder"_s, f.folder());
    const qsizetype madeSynced =
        recorder.indexOf(u"syncFolder"_s, QFileInfo(f.db.file()).absolutePath());
    const qsizetype written = recorder.indexOf(u"syncFile"_s, part);
    const qsizetype renamed = recorder.indexOf(u"rename"_s, target);
    const qsizetype renameSynced = recorder.indexOf(u"syncFolder"_s, folder);
    QVERIFY2(made >= 0 && made < madeSynced && madeSynced < written && written < renamed &&
                 renamed < renameSynced,
             qPrintable(recorder.operations.join(u'\n')));
}

// A copy cut short by a crash or a power cut is removed by the next run, whatever its file
// times say; one that another program is writing at that moment stays, however old its times
// look (a disk whose clock lags behind, a clock set forward).
void TestBackup::abandonedPartsGoPartsAtWorkStay() {
    Fixture f;
    QDir().mkpath(f.folder());
    const QDir dir(f.folder());
    const QString abandoned = dir.filePath(u"sdx-2026-03-01-101010.mdb.part"_s);
    const QString atWork = dir.filePath(u"sdx-2026-03-02-093000.mdb.part"_s);
    for (const QString &file : {abandoned, abandoned + u"-journal"_s}) {
        QFile leftover(file);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write(QByteArray(5000, 'x'));
        // Written while the clock stood a day ahead.
        QVERIFY(leftover.setFileTime(f.now.addDays(1), QFileDevice::FileModificationTime));
    }
    const int writer = lockAsWriter(atWork);
    QVERIFY(writer >= 0);
    QFile old(atWork);
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(f.now.addDays(-3), QFileDevice::FileModificationTime));
    old.close();

    f.append(u"neu"_s);
    QCOMPARE(f.copies().size(), 1);
    QVERIFY(!QFile::exists(abandoned));
    QVERIFY(!QFile::exists(abandoned + u"-journal"_s));
    QVERIFY(QFile::exists(atWork));
    ::close(writer);
    QCOMPARE(f.reports, QStringList());
}

// Copies named after today come from a clock that was ahead; set back, each new day still
// gets its copy and keeps the ones made since, and the ones named ahead are set aside whole.
void TestBackup::clockSetBackKeepsTheNewCopies() {
    Fixture f;
    QDir().mkpath(f.folder());
    const QDir dir(f.folder());
    QStringList ahead;
    for (int i = 1; i <= TBackup::kept; ++i) {
        ahead << name(f.now.addDays(30 + i));
        QVERIFY(QFile::copy(f.db.file(), dir.filePath(ahead.last())));
    }
    const QString first = dir.filePath(name(f.now));
    f.append(u"eins"_s);
    QVERIFY(f.copies().contains(first));
    f.now = f.now.addDays(1);
    const QString second = dir.filePath(name(f.now));
    f.append(u"zwei"_s);
    QCOMPARE(f.copies(), (QStringList{first, second}));
    QCOMPARE(QDir(TBackup::asideFolderOf(f.db.file())).entryList(QDir::Files), ahead);
    QCOMPARE(f.reports, QStringList());
}

// A copy made while the clock stood days ahead bears the name of a day to come. When that
// day comes, its first change still gets a copy of the state before it.
void TestBackup::aCopyNamedAheadIsNoCopyOfThatDay() {
    Fixture f;
    const QDateTime ahead = f.now.addDays(5);
    f.now = ahead;
    f.append(u"Uhr vorgestellt"_s);
    QCOMPARE(f.copies(), QStringList{QDir(f.folder()).filePath(name(ahead))});
    // The clock put right: the same morning's changes go on.
    f.now = ahead.addDays(-5).addSecs(600);
    f.append(u"Uhr richtig"_s);
    f.now = ahead.addSecs(3600);
    f.append(u"der Tag ist da"_s);
    const QString thatMorning = QDir(f.folder()).filePath(name(f.now));
    QVERIFY2(f.copies().contains(thatMorning), qPrintable(f.copies().join(u' ')));
    QStringList remarks;
    for (const LoggedEntry &entry : readEntries(thatMorning))
        remarks << entry.bemerkungen;
    QVERIFY2(remarks.contains(u"Uhr richtig"_s), qPrintable(remarks.join(u", "_s)));
    QVERIFY(!remarks.contains(u"der Tag ist da"_s));
    QCOMPARE(QDir(TBackup::asideFolderOf(f.db.file())).entryList(QDir::Files),
             QStringList{name(ahead)});
}

// A partial copy of an earlier run goes at the start, before any change; one another program
// is writing stays.
void TestBackup::leftoverPartsGoAtTheStart() {
    TempDatabase db;
    const QDir dir(TBackup::folderOf(db.file()));
    QDir().mkpath(dir.path());
    const QString leftover = dir.filePath(u"sdx-2026-03-01-101010.mdb.part"_s);
    const QString atWork = dir.filePath(u"sdx-2026-03-02-093000.mdb.part"_s);
    QFile(leftover).open(QIODevice::WriteOnly);
    const int writer = lockAsWriter(atWork);
    QVERIFY(writer >= 0);
    TDM dm(fixedClock());
    dm.connectTo(db.folder());
    const auto backup = TBackup::install(dm.ADOConnection1, nullptr, dm.clock());
    QVERIFY(!QFile::exists(leftover));
    QVERIFY(QFile::exists(atWork));
    ::close(writer);
}

// A copy that does not pass PRAGMA quick_check when read back from the disk is deleted and
// reported once, like any failed copy; the change goes through.
void TestBackup::copyFailingItsCheckIsReportedOnce() {
    OperationRecorder recorder;
    recorder.act = [](const QString &operation, const QString &path) {
        if (operation != u"syncFile"_s || !path.endsWith(u".part"_s))
            return;
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.seek(4096); // every page after the header's
        file.write(QByteArray(int(file.size()) - 4096, '\xff'));
    };
    Fixture f(200);
    f.append(u"eins"_s);
    f.now = f.now.addDays(1);
    f.append(u"zwei"_s);
    QCOMPARE(f.copies(), QStringList());
    QCOMPARE(f.reports.size(), 1);
    QVERIFY2(f.reports[0].contains(u"nicht in Ordnung"_s), qPrintable(f.reports[0]));
    QCOMPARE(QDir(f.folder()).entryList(QDir::Files), QStringList());
    QCOMPARE(
        f.db.value(u"SELECT COUNT(*) FROM Daten WHERE Bemerkungen IN ('eins', 'zwei')"_s).toInt(),
        2);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
