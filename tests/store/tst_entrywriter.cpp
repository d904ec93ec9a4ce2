#include "../TempDataModule.h"
#include "../TimeUnits.h"
#include "rules/EntryRules.h"
#include "rules/TimeArithmetic.h"
#include "store/ApplyEntryRules.h"
#include "store/EDatabaseError.h"
#include "store/TDM.h"
#include "store/TEntryImport.h"

#include <QSignalSpy>
#include <QTest>

#include <bit>

using namespace Qt::StringLiterals;

namespace {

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

struct Fixture : TempDataModule {
    int announced = 0;
    int rowsWhenAnnounced = -1;

    Fixture() {
        dm.ADOConnection1.BeforeWrite = [this] {
            if (announced++ == 0)
                rowsWhenAnnounced = db.value(u"SELECT count(*) FROM Daten"_s).toInt();
        };
        dm.Daten.Open();
        // As after start-up: the total and the worked days are kept in memory.
        dm.releaseTotal();
        dm.Account.worked().days();
    }

    // The total as a second data module reads it from the file, to the last bit.
    static quint64 totalInFile(const QString &folder) {
        TDM fresh{fixedClock()};
        double total = -1;
        QObject::connect(&fresh, &TDM::totalChanged, [&total](double t) { total = t; });
        fresh.connectTo(folder);
        fresh.Daten.Open();
        return std::bit_cast<quint64>(total);
    }

    quint64 total() {
        double told = -1;
        const auto connection =
            QObject::connect(&dm, &TDM::totalChanged, [&told](double t) { told = t; });
        dm.Daten.Refresh();
        QObject::disconnect(connection);
        return std::bit_cast<quint64>(told);
    }
};

} // namespace

// Every new entry goes through the one writer: the editor's and the clock's through the
// dataset Daten, the import's as a batch. Whichever way, the copy is asked for before the
// first row, and the kept total and worked days are those of the file afterwards.
class TestEntryWriter : public QObject {
    Q_OBJECT

private slots:
    void batchIsToldToTheTotalAndTheAccount();
    void rowOfTheDatasetIsWrittenAsItShows();
    void failedImportTellsNothing();
};

void TestEntryWriter::batchIsToldToTheTotalAndTheAccount() {
    Fixture f;
    const QDate monday(2026, 3, 2);
    std::vector<TEntryWriter::Entry> batch{entryOn(monday, 8 * hour, 12 * hour, 3, u"a"_s),
                                           entryOn(monday, 13 * hour, 17.5 * hour),
                                           entryOn(monday.addDays(1), 22 * hour, 2 * hour)};
    const std::vector<qint64> ids = f.dm.Entries.write(batch);
    QCOMPARE(ids.size(), size_t(3));
    QVERIFY(ids[0] < ids[1] && ids[1] < ids[2]);
    QCOMPARE(f.announced, 1);
    QCOMPARE(f.rowsWhenAnnounced, 0);
    QCOMPARE(f.total(), Fixture::totalInFile(f.db.folder()));
    const WorkedDays &days = f.dm.Account.worked().days();
    QCOMPARE(qRound(days.at(qint64(valueFromDate(monday))) / hour * 2), 17);
    QCOMPARE(qRound(days.at(qint64(valueFromDate(monday.addDays(1)))) / hour), 4);
    QCOMPARE(f.db.value(u"SELECT Bemerkungen FROM Daten WHERE ID = %1"_s.arg(ids[0])).toString(),
             u"a"_s);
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
    applyEntryRules(daten);
    daten.Post();
    QCOMPARE(f.announced, 1);
    const int id = daten.FieldByName(u"ID"_s)->AsInteger();
    QVERIFY(id > 0);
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
    QCOMPARE(
        qRound(f.dm.Account.worked().days().at(qint64(valueFromDate(QDate(2026, 3, 2)))) / hour),
        3);
}

void TestEntryWriter::failedImportTellsNothing() {
    Fixture f;
    f.dm.Entries.write({entryOn(QDate(2026, 3, 2), 8 * hour, 9 * hour)});
    const quint64 before = f.total();
    QVERIFY(f.db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Daten WHEN NEW.Bemerkungen = "
                      u"'kaputt' BEGIN SELECT RAISE(ABORT, 'nein'); END"_s));
    TEntryImport::Preview preview;
    preview.rows.push_back({entryOn(QDate(2026, 3, 3), 8 * hour, 16 * hour), {}});
    preview.rows.push_back({entryOn(QDate(2026, 3, 4), 8 * hour, 16 * hour, 0, u"kaputt"_s), {}});
    try {
        TEntryImport::write(f.dm.Entries, preview);
        QFAIL("the import was taken");
    } catch (const EDatabaseError &error) {
        QVERIFY2(error.message().startsWith(u"Import: "_s), qPrintable(error.message()));
    }
    QCOMPARE(f.total(), before);
    QCOMPARE(f.dm.Account.worked().days().count(qint64(valueFromDate(QDate(2026, 3, 3)))),
             size_t(0));
}

QTEST_GUILESS_MAIN(TestEntryWriter)
#include "tst_entrywriter.moc"
