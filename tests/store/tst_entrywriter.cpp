/*
 * Drives the two ways a row gets into Daten, a batch handed to TEntryWriter and Append, Edit, Post
 * or Delete on the dataset, and compares what each leaves behind. Three things have to agree after
 * a write: the rows in the file, the changes signalled by the writer, and the total and worked
 * days kept in memory. The fixture records the signals and the calls of BeforeWrite, and a second
 * data module on the same folder supplies the total to compare with. Other tests make a write fail
 * and check that none of the three has moved.
 */
#include "../TempDataModule.h"
#include "../TimeUnits.h"
#include "rules/EntryRules.h"
#include "rules/TimeArithmetic.h"
#include "store/ApplyEntryRules.h"
#include "store/EDatabaseError.h"
#include "store/TDM.h"
#include "store/TEntryImport.h"
#include "store/TQueryDataSet.h"

#include <QSignalSpy>
#include <QTest>

#include <bit>

using namespace Qt::StringLiterals;

namespace {

// Builds an entry as the batch tests need it: the calculated fields come from entryFields with a
// supplement of "0", so they fit the times given. A kategorie of 0 means none. An end before the
// start, such as 22 h to 2 h, is a night.
TEntryWriter::Entry entryOn(QDate day, double von, double bis, int kategorie = 0,
                            const QString &bemerkungen = {}) {
    TEntryWriter::Entry entry;
    entry.datum = valueFromDate(day);
    entry.von = von;
    entry.bis = bis;
    entry.kategorie = kategorie;
    entry.bemerkungen = bemerkungen;
    entry.take(entryFields(entry.datum, von, bis, u"0"_s));
    return entry;
}

// Puts an observer on each side of a write: BeforeWrite counts the announcements, entriesWritten
// collects the changes. Tests compare these with the file through db.
struct Fixture : TempDataModule {
    // Counts write operations, not rows: a batch of three entries raises it by one, and so does a
    // single Post that changes something.
    int announced = 0;
    // Stays -1 until the first announcement, so a 0 proves that the call came and found the table
    // still empty.
    int rowsWhenAnnounced = -1;
    std::vector<TEntryWriter::Change> told; // every change the writer told, in order

    Fixture() {
        QObject::connect(&dm.Entries, &TEntryWriter::entriesWritten,
                         [this](const std::vector<TEntryWriter::Change> &changes) {
                             told.insert(told.end(), changes.begin(), changes.end());
                         });
        dm.ADOConnection1.BeforeWrite = [this] {
            // The rows are counted at the first call alone; later writes must not replace that
            // number.
            if (announced++ == 0)
                rowsWhenAnnounced = db.value(u"SELECT count(*) FROM Daten"_s).toInt();
        };
        dm.Daten.Open();
        // As after start-up: the total and the worked days are kept in memory.
        dm.releaseTotal();
        // Asking once makes the days be worked out before the test writes. A later look then shows
        // whether the kept days were brought up to date.
        dm.Account.worked().days();
    }

    // The total as a second data module reads it from the file, to the last bit.
    static quint64 totalInFile(const QString &folder) {
        // A data module of its own has nothing in memory yet, so its total has to come from the
        // file. The signal is connected before the folder is, so that no total told on the way is
        // missed; -1 is left if none is told.
        TDM fresh{fixedClock()};
        double total = -1;
        QObject::connect(&fresh, &TDM::totalChanged, [&total](double t) { total = t; });
        fresh.connectTo(folder);
        fresh.Daten.Open();
        // Compared as bits, because QCOMPARE on two doubles allows a small difference and would
        // hide a total that has drifted by rounding.
        return std::bit_cast<quint64>(total);
    }

    // The total as the fixture's own module tells it on a Refresh, in the same form as
    // totalInFile, so that the two can be compared directly.
    quint64 total() {
        double told = -1;
        const auto connection =
            QObject::connect(&dm, &TDM::totalChanged, [&told](double t) { told = t; });
        dm.Daten.Refresh();
        // The lambda refers to the local variable, so the connection must end before this method
        // returns; a later signal would write to a variable that is gone.
        QObject::disconnect(connection);
        return std::bit_cast<quint64>(told);
    }
};

} // namespace

// Every entry goes through the one writer: the editor's and the clock's new, changed and
// deleted entries through the dataset Daten, the import's as a batch. Whichever way, the copy
// is asked for before the first row, and the kept total and worked days are those of the file
// afterwards.
class TestEntryWriter : public QObject {
    Q_OBJECT

private slots:
    void batchIsToldToTheTotalAndTheAccount();
    void rowOfTheDatasetIsWrittenAsItShows();
    void failedImportTellsNothing();
    void changeAndDeleteAreToldWithTheirDays();
    void rowChangedMeanwhileIsLeftAlone_data();
    void rowChangedMeanwhileIsLeftAlone();
    void rowAsAnotherProgramWroteItIsFound();
    void noOtherDataSetWritesDaten();
};

void TestEntryWriter::batchIsToldToTheTotalAndTheAccount() {
    Fixture f;
    const QDate monday(2026, 3, 2);
    // Monday gets 4 h and 4.5 h. The third entry crosses midnight, and its 4 h belong wholly to
    // Tuesday, the day on which it starts.
    std::vector<TEntryWriter::Entry> batch{entryOn(monday, 8 * hour, 12 * hour, 3, u"a"_s),
                                           entryOn(monday, 13 * hour, 17.5 * hour),
                                           entryOn(monday.addDays(1), 22 * hour, 2 * hour)};
    const std::vector<qint64> ids = f.dm.Entries.write(batch);
    QCOMPARE(ids.size(), size_t(3));
    // The IDs come back in the order of the batch, which lets the checks below pick a row by its
    // place in it.
    QVERIFY(ids[0] < ids[1] && ids[1] < ids[2]);
    QCOMPARE(f.announced, 1);
    QCOMPARE(f.rowsWhenAnnounced, 0);
    QCOMPARE(f.total(), Fixture::totalInFile(f.db.folder()));
    const WorkedDays &days = f.dm.Account.worked().days();
    // Doubled before rounding so that the half hour counts: 8.5 h times 2 is 17, while 8 h or 9 h
    // would give 16 or 18. The map's key is the whole day number.
    QCOMPARE(qRound(days.at(qint64(valueFromDate(monday))) / hour * 2), 17);
    QCOMPARE(qRound(days.at(qint64(valueFromDate(monday.addDays(1)))) / hour), 4);
    QCOMPARE(f.db.value(u"SELECT Bemerkungen FROM Daten WHERE ID = %1"_s.arg(ids[0])).toString(),
             u"a"_s);
    // The second entry was built with kategorie 0, which is stored as NULL.
    QVERIFY(f.db.value(u"SELECT Kategorie FROM Daten WHERE ID = %1"_s.arg(ids[1])).isNull());
}

void TestEntryWriter::rowOfTheDatasetIsWrittenAsItShows() {
    Fixture f;
    TDataSet &daten = f.dm.Daten;
    daten.Append();
    daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(QDate(2026, 3, 2)));
    daten.FieldByName(u"Von"_s)->setAsDateTime(8 * hour);
    daten.FieldByName(u"Bis"_s)->setAsDateTime(10 * hour);
    daten.FieldByName(u"Aufschlag"_s)->setAsString(u"50"_s);
    // Typed and emptied again: stored as none, as the import stores it.
    daten.FieldByName(u"Bemerkungen"_s)->setAsString(QString(u""_s));
    // The rules have to run before Post, so that the calculated fields are saved along with the
    // values typed.
    applyEntryRules(daten);
    daten.Post();
    QCOMPARE(f.announced, 1);
    // The new ID is in the dataset's row right after Post; the change further down needs it there
    // to find the row in the file.
    const int id = daten.FieldByName(u"ID"_s)->AsInteger();
    QVERIFY(id > 0);
    // 8:00 to 10:00 is 2 h, and the supplement of 50 % makes it 3 h.
    QCOMPARE(qRound(daten.FieldByName(u"Gesamt"_s)->AsFloat() / hour), 3);
    QVERIFY(f.db.value(u"SELECT Bemerkungen IS NULL FROM Daten"_s).toBool());
    QCOMPARE(f.total(), Fixture::totalInFile(f.db.folder()));

    // What the row holds is what the file holds, so a change finds it.
    daten.Edit();
    daten.FieldByName(u"Bis"_s)->setAsDateTime(11 * hour);
    applyEntryRules(daten);
    daten.Post();
    QCOMPARE(f.db.value(u"SELECT Gesamt FROM Daten"_s).toDouble(),
             daten.FieldByName(u"Gesamt"_s)->AsFloat());
    // Worked days count the plain time: 8:00 to 11:00 is 3 h here, although Gesamt now holds 4.5 h
    // with its supplement.
    QCOMPARE(
        qRound(f.dm.Account.worked().days().at(qint64(valueFromDate(QDate(2026, 3, 2)))) / hour),
        3);
}

void TestEntryWriter::failedImportTellsNothing() {
    Fixture f;
    f.dm.Entries.write({entryOn(QDate(2026, 3, 2), 8 * hour, 9 * hour)});
    const quint64 before = f.total();
    // Lets the database refuse one particular remark, so the import fails at its second row, after
    // the first was already accepted.
    QVERIFY(f.db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Daten WHEN NEW.Bemerkungen = "
                      u"'kaputt' BEGIN SELECT RAISE(ABORT, 'nein'); END"_s));
    TEntryImport::Preview preview;
    preview.rows.push_back({entryOn(QDate(2026, 3, 3), 8 * hour, 16 * hour), {}});
    preview.rows.push_back({entryOn(QDate(2026, 3, 4), 8 * hour, 16 * hour, 0, u"kaputt"_s), {}});
    try {
        // Both rows go in as one batch. The failure of the second must take back the first, and
        // the error arrives with the import's own prefix.
        TEntryImport::write(f.dm.Entries, preview);
        QFAIL("the import was taken");
    } catch (const EDatabaseError &error) {
        QVERIFY2(error.message().startsWith(u"Import: "_s), qPrintable(error.message()));
    }
    // The earlier entry still counts, bit for bit, and 3 March has no place in the map although
    // its own row was valid.
    QCOMPARE(f.total(), before);
    QCOMPARE(f.dm.Account.worked().days().count(qint64(valueFromDate(QDate(2026, 3, 3)))),
             size_t(0));
}

void TestEntryWriter::changeAndDeleteAreToldWithTheirDays() {
    Fixture f;
    const QDate monday(2026, 3, 2);
    // A day missing from the map counts as 0 hours, so a day that has lost its last entry reads
    // the same whether or not its key remains.
    const auto hoursOn = [&f](QDate day) {
        const WorkedDays &days = f.dm.Account.worked().days();
        const auto it = days.find(qint64(valueFromDate(day)));
        return it == days.end() ? 0 : qRound(it->second / hour);
    };
    TDataSet &daten = f.dm.Daten;
    daten.Append();
    daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(monday));
    daten.FieldByName(u"Von"_s)->setAsDateTime(8 * hour);
    daten.FieldByName(u"Bis"_s)->setAsDateTime(12 * hour);
    applyEntryRules(daten);
    daten.Post();
    const qint64 id = daten.FieldByName(u"ID"_s)->AsInteger();
    QCOMPARE(f.told.size(), size_t(1));
    // A new entry is told without a state before; a deleted one, further down, without a state
    // after. A change carries both.
    QVERIFY(!f.told[0].before);
    QCOMPARE(hoursOn(monday), 4);

    // Moved to Tuesday and made longer: both days are read again.
    daten.Edit();
    daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(monday.addDays(1)));
    daten.FieldByName(u"Bis"_s)->setAsDateTime(13 * hour);
    applyEntryRules(daten);
    daten.Post();
    QCOMPARE(f.announced, 2);
    QCOMPARE(f.told.size(), size_t(2));
    QCOMPARE(f.told[1].id, id);
    QVERIFY(f.told[1].before && f.told[1].after);
    // The old day has to travel with the change. With the new one alone, Monday would keep its 4 h
    // although the entry has moved to Tuesday.
    QCOMPARE(f.told[1].before->datum, valueFromDate(monday));
    QCOMPARE(f.told[1].after->datum, valueFromDate(monday.addDays(1)));
    QCOMPARE(qRound(f.told[1].after->gesamt / hour), 5);
    QCOMPARE(hoursOn(monday), 0);
    QCOMPARE(hoursOn(monday.addDays(1)), 5);
    QCOMPARE(f.total(), Fixture::totalInFile(f.db.folder()));

    // Saved unchanged: nothing written, nothing told, no copy asked for.
    daten.Edit();
    daten.Post();
    QCOMPARE(f.announced, 2);
    QCOMPARE(f.told.size(), size_t(2));

    daten.Delete();
    QCOMPARE(f.announced, 3);
    QCOMPARE(f.told.size(), size_t(3));
    QCOMPARE(f.told[2].id, id);
    // The state before names the day whose hours have to go, here the 5 h on Tuesday.
    QVERIFY(f.told[2].before && !f.told[2].after);
    QCOMPARE(hoursOn(monday.addDays(1)), 0);
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Daten"_s).toInt(), 0);
    QCOMPARE(f.total(), Fixture::totalInFile(f.db.folder()));
}

// A row another program changed or deleted since it was read is neither overwritten nor
// deleted, and nothing is told.
void TestEntryWriter::rowChangedMeanwhileIsLeftAlone_data() {
    // The rows cross both things another program can do to the row with both things done to it
    // here.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("deleting");
    QTest::newRow("changed, then changed here")
        << u"UPDATE Daten SET Bemerkungen = 'fremd'"_s << false;
    QTest::newRow("changed, then deleted here")
        << u"UPDATE Daten SET Bemerkungen = 'fremd'"_s << true;
    QTest::newRow("deleted, then changed here") << u"DELETE FROM Daten"_s << false;
    QTest::newRow("deleted, then deleted here") << u"DELETE FROM Daten"_s << true;
}

void TestEntryWriter::rowChangedMeanwhileIsLeftAlone() {
    QFETCH(QString, meanwhile);
    QFETCH(bool, deleting);
    Fixture f;
    f.dm.Entries.write({entryOn(QDate(2026, 3, 2), 8 * hour, 9 * hour, 0, u"alt"_s)});
    TDataSet &daten = f.dm.Daten;
    // The dataset must have read the row before the other program touches it, since the write
    // compares against the values as read.
    daten.Refresh();
    QCOMPARE(daten.FieldByName(u"Bemerkungen"_s)->AsString(), u"alt"_s); // read, as shown
    // The entry written above was told too; cleared, the list has to stay empty from here on.
    f.told.clear();
    QVERIFY(f.db.exec(meanwhile));
    // What the other program left: its remark, or an invalid value if the row is gone. The same
    // reading at the end must give the same result.
    const QVariant remark = f.db.value(u"SELECT Bemerkungen FROM Daten"_s);
    try {
        if (deleting) {
            daten.Delete();
        } else {
            daten.Edit();
            daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"hier"_s);
            daten.Post();
        }
        QFAIL("the row was written over");
    } catch (const EDatabaseError &error) {
        // The cause sets this case apart from other database errors, so a caller need not look at
        // the message text.
        QCOMPARE(error.cause(), EDatabaseError::Cause::RowChangedMeanwhile);
    }
    QCOMPARE(f.told.size(), size_t(0));
    QCOMPARE(f.db.value(u"SELECT Bemerkungen FROM Daten"_s), remark);
}

// Another program's row with 0 for no category, an empty remark and no calendar fields is
// still the row as read: a change finds it and writes only what changed.
void TestEntryWriter::rowAsAnotherProgramWroteItIsFound() {
    Fixture f;
    QVERIFY(f.db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, Aufschlag, Kategorie, "
                      u"Bemerkungen) VALUES (46083, 0.25, 0.5, 0.25, '0,00', 0, '')"_s));
    TDataSet &daten = f.dm.Daten;
    daten.Refresh();
    daten.Edit();
    daten.FieldByName(u"Bis"_s)->setAsDateTime(13 * hour);
    // The rules are left out on purpose here: Bis is the one field that differs, and the row must
    // be found by its old values, 0 and empty text included.
    daten.Post();
    QCOMPARE(f.db.value(u"SELECT Bis FROM Daten"_s).toDouble(), 13 * hour);
    // The writer would store NULL for no category and for an empty remark, but these fields were
    // not changed, so the other program's 0 and '' stay.
    QCOMPARE(f.db.value(u"SELECT Kategorie FROM Daten"_s), QVariant(0));
    QCOMPARE(f.db.value(u"SELECT Bemerkungen FROM Daten"_s), QVariant(u""_s));
    QVERIFY(f.db.value(u"SELECT KW FROM Daten"_s).isNull());
    daten.Delete();
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Daten"_s).toInt(), 0);
}

// A dataset over Daten without the writer cannot write: the entries have their one path.
void TestEntryWriter::noOtherDataSetWritesDaten() {
    Fixture f;
    f.dm.Entries.write({entryOn(QDate(2026, 3, 2), 8 * hour, 9 * hour)});
    // Uses the same connection as Daten, so a refusal cannot come from the database; what this
    // dataset lacks is the writer.
    TQueryDataSet other(u"Andere"_s, &f.dm.ADOConnection1);
    other.SQL = {u"Select * From Daten"_s};
    TFieldDef id;
    id.name = u"ID"_s;
    id.type = TFieldType::AutoInc;
    other.addField(id);
    TFieldDef remark;
    remark.name = u"Bemerkungen"_s;
    remark.type = TFieldType::Memo;
    other.addField(remark);
    other.Open();
    // Gives the message of the refusal, or an empty string if the write went through, which then
    // fails the comparison.
    const auto refused = [](const std::function<void()> &write) {
        try {
            write();
        } catch (const EDatabaseError &error) {
            return error.message();
        }
        return QString();
    };
    const QString expected = u"Andere: Die Datenmenge kann nicht geändert werden."_s;
    QCOMPARE(refused([&other] {
                 other.Edit();
                 other.FieldByName(u"Bemerkungen"_s)->setAsString(u"x"_s);
                 other.Post();
             }),
             expected);
    // The refused Post leaves the row being edited; that has to end before the next attempt.
    other.Cancel();
    QCOMPARE(refused([&other] { other.Delete(); }), expected);
    QCOMPARE(refused([&other] {
                 other.Append();
                 other.Post();
             }),
             expected);
    // The one announcement belongs to the entry written at the start; a refused write does not ask
    // for a copy.
    QCOMPARE(f.announced, 1);
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Daten"_s).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestEntryWriter)
#include "tst_entrywriter.moc"
