#include "../TempDatabase.h"
#include "EntryLog.h"
#include "ProgramRun.h"
#include "editors/TRestoreForm.h"
#include "store/BackupRestore.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/TBackup.h"
#include "store/TConnection.h"
#include "widgets/PVOfficeButton.h"

#include <QDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// datum is a day number counted from 30.12.1899, with 46080 for 27.02.2026. Post() stores the row,
// so a copy made right after the call includes it.
void append(TDM &dm, double datum, const QString &remark) {
    dm.Daten.Append();
    dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(datum);
    dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(remark);
    dm.Daten.Post();
}

// The entries come in ascending id, the order they were appended in, so callers can compare with a
// plain list.
QStringList remarks(const QString &file) {
    QStringList all;
    for (const LoggedEntry &e : readEntries(file))
        all << e.bemerkungen;
    return all;
}

QStringList indexes(const QString &file) {
    QStringList names;
    {
        // db and query must be gone before removeDatabase() runs, or Qt warns that the connection
        // is still in use; hence the inner block.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"indexes"_s);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        query.exec(u"SELECT name FROM sqlite_schema WHERE type = 'index' ORDER BY name"_s);
        while (query.next())
            names << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"indexes"_s);
    return names;
}

const QDateTime early{QDate(2026, 3, 1), QTime(8, 15, 30)};
const QDateTime late{QDate(2026, 3, 2), QTime(17, 40, 5)};
const QDateTime restoring{QDate(2026, 3, 3), QTime(10, 0, 0)};
const QDateTime undoing{QDate(2026, 3, 3), QTime(10, 5, 0)};

// The program on a new database in a folder of its own; the copies are made by hand.
struct Fixture {
    // Member order matters: the initialiser of folder creates the database inside root before run
    // is built on it, and destruction goes backwards, so backup and run are gone before the
    // directory is removed.
    QTemporaryDir root;
    QString folder = [this] {
        const QString made = root.filePath(u"daten"_s);
        Schema::createDatabase(made, 2026);
        return made;
    }();
    QString file = Schema::databaseFile(folder);
    ProgramRun run{folder};
    TDM &dm = run.dm;
    std::unique_ptr<TBackup> backup;

    QStringList start() {
        const QStringList texts = run.start();
        // With this hook in place a write could also trigger the daily copy, and the copies would
        // no longer be just those a test makes by hand.
        dm.ADOConnection1.BeforeWrite = nullptr;
        backup = std::make_unique<TBackup>(dm.ADOConnection1, TBackup::Report(), fixedClock());
        return texts;
    }
};

} // namespace

// "Sicherung wiederherstellen" on a real folder: the copies listed with what they hold, the
// chosen one in the place of the file, the file kept beside it, the program on the copy.
class TestRestore : public QObject {
    Q_OBJECT

private slots:
    void restoresTheChosenCopy();
    void refusedWhileAnotherProgramHasTheFile();
    void copiesNamedAheadAreListed();
};

void TestRestore::restoresTheChosenCopy() {
    Fixture f;
    QCOMPARE(f.start(), QStringList());
    TDM &dm = f.dm;
    ProgramRun &run = f.run;
    const QString &folder = f.folder;
    const QString &file = f.file;
    TBackup &backup = *f.backup;
    append(dm, 46080, u"eins"_s); // 27.02.2026
    backup.makeCopy(early);
    append(dm, 46081, u"zwei"_s);
    append(dm, 46082, u"drei"_s); // 01.03.2026
    backup.makeCopy(late);
    append(dm, 46083, u"später bereut"_s);

    QDateTime now = restoring;
    TRestoreForm form(dm.ADOConnection1, run.form, [&now] { return now; });
    QObject::connect(&form, &TRestoreForm::restored, run.form,
                     [&run] { run.form->databaseReplaced(); });
    form.open();
    QTreeWidget &list = *form.CopyList;
    QCOMPARE(list.topLevelItemCount(), 2);
    const auto row = [&list](int i) {
        QStringList texts;
        for (int c = 0; c < list.columnCount(); ++c)
            texts << list.topLevelItem(i)->text(c);
        return texts;
    };
    QCOMPARE(row(0), (QStringList{u"02.03.2026"_s, u"17:40"_s, u"3"_s, u"01.03.2026"_s,
                                  u"Tägliche Sicherung"_s}));
    QCOMPARE(row(1), (QStringList{u"01.03.2026"_s, u"08:15"_s, u"1"_s, u"27.02.2026"_s,
                                  u"Tägliche Sicherung"_s}));

    // Answered "Nein", and with Return, which is "Nein" for a copy of fewer entries: nothing
    // happens.
    list.setCurrentItem(list.topLevelItem(1));
    {
        ModalWatcher watcher(QMessageBox::No);
        QTest::mouseClick(form.PVOfficeButton1, Qt::LeftButton);
        QCOMPARE(watcher.defaults, QStringList{u"Nein"_s});
    }
    {
        ModalWatcher watcher;
        watcher.ready = [](const QMessageBox &box) {
            QTest::keyClick(const_cast<QMessageBox *>(&box), Qt::Key_Return);
            return false;
        };
        QTest::mouseClick(form.PVOfficeButton1, Qt::LeftButton);
    }
    QCOMPARE(remarks(file).size(), 4);

    const QString aside =
        QDir(folder).filePath(u"sdx-vor-Wiederherstellung-2026-03-03-100000.mdb"_s);
    const BackupRestore::Copy chosen = BackupRestore::copiesOf(file).at(1);
    {
        ModalWatcher watcher(QMessageBox::Yes);
        QTest::mouseClick(form.PVOfficeButton1, Qt::LeftButton);
        QCOMPARE(watcher.texts, QStringList{TRestoreForm::restoreQuestion(chosen, 4, aside)});
        QVERIFY2(watcher.texts[0].contains(u"Sicherung: 1 Eintrag — jetzt: 4 Einträge"_s),
                 qPrintable(watcher.texts[0]));
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(remarks(file), QStringList{u"eins"_s});
    QCOMPARE(remarks(aside), (QStringList{u"eins"_s, u"zwei"_s, u"drei"_s, u"später bereut"_s}));

    // The state before the restore is offered, so the step can be taken back.
    form.open();
    QCOMPARE(list.topLevelItemCount(), 3);
    QCOMPARE(row(2), (QStringList{u"03.03.2026"_s, u"10:00"_s, u"4"_s, u"02.03.2026"_s,
                                  u"Stand vor der Wiederherstellung"_s}));
    list.setCurrentItem(list.topLevelItem(2));
    now = undoing;
    {
        // More entries than now: "Ja" is the default.
        ModalWatcher watcher;
        QTest::mouseClick(form.PVOfficeButton1, Qt::LeftButton);
        QCOMPARE(watcher.defaults, QStringList{u"Ja"_s});
        QVERIFY2(watcher.texts[0].startsWith(u"Den Stand vor der Wiederherstellung vom "
                                             u"03.03.2026 um 10:00 Uhr zurückholen?"_s),
                 qPrintable(watcher.texts[0]));
    }
    QCOMPARE(remarks(file), (QStringList{u"eins"_s, u"zwei"_s, u"drei"_s, u"später bereut"_s}));
    // Both states stay to go back and forth.
    QCOMPARE(remarks(QDir(folder).filePath(u"sdx-vor-Wiederherstellung-2026-03-03-100500.mdb"_s)),
             QStringList{u"eins"_s});
    QCOMPARE(remarks(aside).size(), 4);
    run.form->databaseReplaced();

    // Once more to the copy, to go on below with it.
    list.setCurrentItem(nullptr);
    form.open();
    list.setCurrentItem(list.topLevelItem(1));
    now = restoring.addSecs(900);
    {
        ModalWatcher watcher(QMessageBox::Yes);
        QTest::mouseClick(form.PVOfficeButton1, Qt::LeftButton);
    }
    QCOMPARE(remarks(file), QStringList{u"eins"_s});
    // The program shows the copy and goes on writing into it.
    dm.Daten.Close();
    dm.Daten.SQL = {u"Select * From Daten"_s};
    dm.Daten.Open();
    QCOMPARE(dm.Daten.RecordCount(), 1);
    append(dm, 46084, u"neu"_s);
    QCOMPARE(remarks(file), (QStringList{u"eins"_s, u"neu"_s}));
    // The views' indexes left out of the copy are there again.
    TempDatabase fresh;
    QCOMPARE(indexes(file), indexes(fresh.file()));
}

void TestRestore::refusedWhileAnotherProgramHasTheFile() {
    Fixture f;
    QCOMPARE(f.start(), QStringList());
    ProgramRun &run = f.run;
    const QString &folder = f.folder;
    const QString &file = f.file;
    TBackup &backup = *f.backup;
    append(run.dm, 46080, u"eins"_s);
    const QString copy = backup.makeCopy(early);
    append(run.dm, 46081, u"zwei"_s);

    TConnection other; // another program on the same file
    other.Open(file);
    other.useWriteAheadLog();
    try {
        // Called without the dialog, so the exception reaches this test itself. other stays open
        // until the function ends.
        BackupRestore::restore(run.dm.ADOConnection1, copy,
                               BackupRestore::asideName(file, restoring));
        QFAIL("restored while another program had the file open");
    } catch (const EDatabaseError &error) {
        QVERIFY2(error.message().contains(u"noch in einem anderen Programm geöffnet"_s),
                 qPrintable(error.message()));
    }
    // A refusal must leave nothing behind: neither a file set aside nor a half-written *.neu.
    QCOMPARE(QDir(folder).entryList({u"sdx-vor-*"_s, u"*.neu"_s}, QDir::Files), QStringList());
    QCOMPARE(remarks(file), (QStringList{u"eins"_s, u"zwei"_s}));
    // The program goes on with its file.
    QVERIFY(run.dm.ADOConnection1.Connected());
    append(run.dm, 46082, u"drei"_s);
    QCOMPARE(remarks(file), (QStringList{u"eins"_s, u"zwei"_s, u"drei"_s}));
}

// A copy set aside because its name is of a day to come is still listed, and restores.
void TestRestore::copiesNamedAheadAreListed() {
    Fixture f;
    QCOMPARE(f.start(), QStringList());
    append(f.dm, 46080, u"eins"_s);
    f.backup->makeCopy(early);
    append(f.dm, 46081, u"zwei"_s);
    // The copy bears a name of the day after the one the clock now shows: set aside.
    f.backup->makeCopy(late.addDays(30));
    f.dm.ADOConnection1.BeforeWrite = nullptr;
    TBackup::setAsideAfter(f.file, late.date());
    QCOMPARE(BackupRestore::copiesNamedAhead(f.file).size(), 1);

    TRestoreForm form(f.dm.ADOConnection1, f.run.form, [] { return restoring; });
    form.open();
    QTreeWidget &list = *form.CopyList;
    QCOMPARE(list.topLevelItemCount(), 2);
    QCOMPARE(list.topLevelItem(1)->text(4), u"Sicherung, Uhr ging vor"_s);
    QCOMPARE(list.topLevelItem(1)->text(2), u"2"_s);
    list.setCurrentItem(list.topLevelItem(1));
    {
        ModalWatcher watcher(QMessageBox::Yes);
        QTest::mouseClick(form.PVOfficeButton1, Qt::LeftButton);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"als die Uhr des Rechners vorging"_s),
                 qPrintable(watcher.texts[0]));
    }
    QCOMPARE(remarks(f.file), (QStringList{u"eins"_s, u"zwei"_s}));
}

QTEST_MAIN(TestRestore)
#include "tst_restore.moc"
