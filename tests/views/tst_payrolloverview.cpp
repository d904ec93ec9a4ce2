/*
 * Follows shifts from the database to the bonus hours, tax-free amounts and CSV text of the
 * payroll page. Fixture stores four shifts and sets the page to December 2026, and the tests then
 * call refresh() or applyWage() and read the datasets Bands and Details row by row. The basic wage
 * is the state that links the parts: it is typed into WageEdit, stored in Arbeitszeitkonto by
 * applyWage() and turned into the last column of Bands. Filling the controls alone computes
 * nothing, so one of the two calls has to come before the datasets are read.
 */
#include "../ModalWatcher.h"
#include "EntryFixture.h"
#include "store/CsvExport.h"
#include "views/TPayrollOverview.h"
#include "views/ViewControls.h"
#include "widgets/PVDBGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// December 2026 in Bavaria: Christmas Eve 12:00-22:00 and New Year's Eve 13:00-1:00 in "Büro",
// the night from Sunday the 27th into Monday in "Baustelle", and one November day shift.
struct Fixture : EntryFixture {
    // The names and their ids are declared before the page, so they are destroyed after it and
    // stay valid for whatever the page keeps of them after shareCategories().
    QComboBox names;
    QStringList ids;
    TPayrollOverview page{dm};

    Fixture() {
        resetCategories(names, ids);
        appendCategory(names, ids, u"Büro"_s, u"3"_s);
        appendCategory(names, ids, u"Baustelle"_s, u"8"_s);
        page.shareCategories(names, ids);
        // The state decides which holidays count, and the subtitle then names it: "Feiertage:
        // Bayern".
        db.exec(u"UPDATE Arbeitszeitkonto SET Bundesland = 'BY'"_s);
        shift(QDate(2026, 12, 24), 12, 22, 3);
        shift(QDate(2026, 12, 27), 22, 6, 8);
        shift(QDate(2026, 12, 31), 13, 1, 3);
        shift(QDate(2026, 11, 29), 8, 16, 3);
        page.YearEdit->setText(u"2026"_s);
        // The months count from 0, so 11 is December. No refresh here: a test may still change the
        // selection or the stored wage.
        page.MonthBox->setCurrentIndex(11);
        page.resize(900, 600);
    }

    // Whole hours on the clock, stored as fractions of a day. An end before the start means the
    // next morning: from 22 to 6 is a shift of 8 hours across midnight.
    void shift(QDate day, int von, int bis, int kategorie) {
        const double datum = valueFromDate(day);
        const TDatumsteile teile = Datumsteile(datum);
        db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, Wochentag, "
                u"Aufschlag, Kategorie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0,00', ?)"_s,
                {datum, von / 24.0, bis / 24.0, DauerVonBis(von / 24.0, bis / 24.0),
                 KalenderWoche(datum), teile.Tag, teile.Monat, teile.Jahr, teile.Wochentag,
                 kategorie});
    }

    // One row of a dataset of the page, its fields joined by "|".
    static QString row(TMemoryDataSet &dataSet, int index) {
        // Empty fields stay as empty texts between the bars, so the position of a value still
        // tells its column.
        QStringList cells;
        for (const auto &field : dataSet.Fields())
            cells << dataSet.valueAt(index, field.get()).toString();
        return cells.join(u'|');
    }
    QStringList rows(TMemoryDataSet &dataSet) {
        QStringList all;
        for (int i = 0; i < dataSet.RecordCount(); ++i)
            all << row(dataSet, i);
        return all;
    }
};

} // namespace

class TestPayrollOverview : public QObject {
    Q_OBJECT

private slots:
    void monthShowsBandsAndEntries();
    void categoryAndYear();
    void wageGivesTaxFreeAmounts();
    void wageOverTheLimitCountsAtFifty();
    void badWageIsRefusedAndKept();
    void csvHoldsTheBands();
};

void TestPayrollOverview::monthShowsBandsAndEntries() {
    Fixture f;
    f.page.refresh();
    // The bands overlap, so their sum is not the time worked: three shifts of 10, 8 and 12 hours
    // give 40:00 here, as a night hour on a Sunday counts in both bands. The amounts are empty
    // because no wage is stored.
    QCOMPARE(f.rows(f.page.Bands), QStringList({
                                       u"Nacht 25 %|10:00|10,00|"_s,
                                       u"Nacht 40 %|05:00|5,00|"_s,
                                       u"Sonntag 50 %|06:00|6,00|"_s,
                                       u"Feiertag 125 %|11:00|11,00|"_s,
                                       u"Feiertag 150 %|08:00|8,00|"_s,
                                       u"Gesamt|40:00|40,00|"_s,
                                   }));
    // The night from the 27th shows the split: 22:00 to 24:00 and 4:00 to 6:00 make 04:00 at 25 %,
    // and 0:00 to 4:00 makes 04:00 at 40 %. The Sunday band runs on to 4:00 on Monday, which gives
    // 06:00.
    QCOMPARE(f.rows(f.page.Details), QStringList({
                                         u"24.12.2026|12:00|22:00|02:00||||08:00"_s,
                                         u"27.12.2026|22:00|06:00|04:00|04:00|06:00||"_s,
                                         u"31.12.2026|13:00|01:00|04:00|01:00||11:00|"_s,
                                     }));
    QCOMPARE(f.page.title(), u"Zuschläge: Dezember 2026"_s);
    QCOMPARE(f.page.subtitle(), u"Kategorie: ALLE, ohne Grundlohn, Feiertage: Bayern"_s);
    QCOMPARE(f.page.WageEdit->text(), QString());
}

void TestPayrollOverview::categoryAndYear() {
    Fixture f;
    f.page.CategoryBox->setCurrentIndex(1); // "Büro"
    f.page.refresh();
    QCOMPARE(f.page.Details.RecordCount(), 2);
    // Minutes in the order of the bands: 2 + 4 hours at 25 % make 360, then 60 at 40 %, no Sunday,
    // 660 and 480. The night in "Baustelle" is left out.
    QCOMPARE(f.page.total(), (PayrollBands::Minutes{360, 60, 0, 660, 480}));
    QCOMPARE(f.page.subtitle(), u"Kategorie: Büro, ohne Grundlohn, Feiertage: Bayern"_s);

    f.page.ModeBox->setCurrentIndex(TPayrollOverview::Jaehrlich);
    f.page.CategoryBox->setCurrentIndex(0);
    f.page.refresh();
    QCOMPARE(f.page.title(), u"Zuschläge: 2026"_s);
    QCOMPARE(f.page.shownMode(), TPayrollOverview::Jaehrlich);
    // The year lists one row per month, also for months without a shift.
    QCOMPARE(f.page.Details.RecordCount(), 12);
    // November's day shift on a Sunday: 8 hours at 50 %.
    QCOMPARE(Fixture::row(f.page.Details, 10), u"November 2026|||||08:00||"_s);
    QCOMPARE(Fixture::row(f.page.Details, 11), u"Dezember 2026|||10:00|05:00|06:00|11:00|08:00"_s);
    QCOMPARE(Fixture::row(f.page.Details, 0), u"Januar 2026|||||||"_s);
    // Compared with December, the Sunday band gains the 480 minutes of November; the other bands
    // stay the same.
    QCOMPARE(f.page.total(), (PayrollBands::Minutes{600, 300, 360 + 480, 660, 480}));
}

void TestPayrollOverview::wageGivesTaxFreeAmounts() {
    Fixture f;
    f.page.refresh();
    f.page.WageEdit->setText(u"20"_s);
    // setText() clears the modified flag of a QLineEdit, so the test sets it again to look like
    // typing. applyWage() goes by this flag.
    f.page.WageEdit->setModified(true);
    f.page.applyWage();
    QCOMPARE(f.db.value(u"SELECT Grundlohn FROM Arbeitszeitkonto"_s).toDouble(), 20.0);
    QCOMPARE(f.page.WageEdit->text(), u"20,00"_s);
    // Hours × rate × wage: 10 × 0,25 × 20 = 50,00 and 11 × 1,25 × 20 = 275,00. The bands add up to
    // 665,00.
    QCOMPARE(f.rows(f.page.Bands), QStringList({
                                       u"Nacht 25 %|10:00|10,00|50,00"_s,
                                       u"Nacht 40 %|05:00|5,00|40,00"_s,
                                       u"Sonntag 50 %|06:00|6,00|60,00"_s,
                                       u"Feiertag 125 %|11:00|11,00|275,00"_s,
                                       u"Feiertag 150 %|08:00|8,00|240,00"_s,
                                       u"Gesamt|40:00|40,00|665,00"_s,
                                   }));
    QCOMPARE(f.page.subtitle(),
             u"Kategorie: ALLE, Grundlohn je Stunde: 20,00 €, Feiertage: Bayern"_s);
    // The unit is part of the field's name; a wage within the limit needs no note.
    QCOMPARE(f.page.WageEdit->accessibleName(), u"Grundlohn je Stunde (€)"_s);
    // isHidden() is asked because the page is never shown: isVisible() would be false for any
    // label on it.
    QVERIFY(f.page.WageHint->isHidden());

    // Leaving the field again without typing writes nothing.
    int writes = 0;
    // The hook stays in place, so the write further down would be counted too; the number is
    // compared before that.
    f.dm.ADOConnection1.BeforeWrite = [&writes] {
        ++writes;
    };
    f.page.applyWage();
    QCOMPARE(writes, 0);

    // Emptied, the amounts go and the column is NULL again.
    f.page.WageEdit->clear();
    f.page.WageEdit->setModified(true);
    f.page.applyWage();
    QVERIFY(f.db.value(u"SELECT Grundlohn FROM Arbeitszeitkonto"_s).isNull());
    QCOMPARE(Fixture::row(f.page.Bands, 5), u"Gesamt|40:00|40,00|"_s);
    QVERIFY(!f.page.WageHint->isHidden());
    QCOMPARE(f.page.WageHint->text(), u"leer: nur Stunden, keine Beträge"_s);
}

void TestPayrollOverview::wageOverTheLimitCountsAtFifty() {
    Fixture f;
    f.page.WageEdit->setText(u"62,40"_s);
    f.page.WageEdit->setModified(true);
    f.page.applyWage();
    // The wage is stored as typed. The limit of 50 € enters when the amounts are computed, and the
    // note beside the field tells the user.
    QCOMPARE(f.db.value(u"SELECT Grundlohn FROM Arbeitszeitkonto"_s).toDouble(), 62.4);
    // 1,5 × 8 h × 50 €.
    QCOMPARE(Fixture::row(f.page.Bands, 4), u"Feiertag 150 %|08:00|8,00|600,00"_s);
    QVERIFY2(f.page.WageHint->text().contains(u"50,00 €"_s), qPrintable(f.page.WageHint->text()));
}

void TestPayrollOverview::badWageIsRefusedAndKept() {
    Fixture f;
    // The account takes the wage in cents: 1500 is read back from the column as 15.0.
    f.dm.Account.storeBasicWage(1500);
    f.page.refresh();
    // A decimal point, a negative number, letters and a third decimal place are refused. For each
    // of them there is one message, the text stays for correction and the stored 15 € are
    // untouched.
    for (const QString &typed : {u"15.50"_s, u"-3"_s, u"abc"_s, u"12,345"_s}) {
        f.page.WageEdit->setText(typed);
        f.page.WageEdit->setModified(true);
        // The watcher must exist before applyWage() is called, as it collects the text of the
        // message box that opens during the call.
        ModalWatcher watcher;
        f.page.applyWage();
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"kein gültiger Grundlohn"_s),
                 qPrintable(watcher.texts[0]));
        QCOMPARE(f.page.WageEdit->text(), typed);
        QCOMPARE(f.db.value(u"SELECT Grundlohn FROM Arbeitszeitkonto"_s).toDouble(), 15.0);
        // A refresh meanwhile leaves what is being typed.
        f.page.refresh();
        QCOMPARE(f.page.WageEdit->text(), typed);
    }
}

void TestPayrollOverview::csvHoldsTheBands() {
    Fixture f;
    f.dm.Account.storeBasicWage(1850);
    f.page.refresh();
    const QByteArray csv = CsvExport::payroll(f.page.Bands);
    // A byte order mark, semicolons and CRLF line ends, with quotes around the numbers that hold a
    // comma. With 18,50 € the holiday band gives 11 × 1,25 × 18,50 = 254,375, written as 254,38.
    QCOMPARE(csv, QString(u"\uFEFFZuschlag;Dauer;Stunden;Steuerfrei\r\n"
                          u"Nacht 25 %;10:00;\"10,00\";\"46,25\"\r\n"
                          u"Nacht 40 %;05:00;\"5,00\";\"37,00\"\r\n"
                          u"Sonntag 50 %;06:00;\"6,00\";\"55,50\"\r\n"
                          u"Feiertag 125 %;11:00;\"11,00\";\"254,38\"\r\n"
                          u"Feiertag 150 %;08:00;\"8,00\";\"222,00\"\r\n"
                          u"Gesamt;40:00;\"40,00\";\"615,13\"\r\n"_s)
                      .toUtf8());
}

QTEST_MAIN(TestPayrollOverview)
#include "tst_payrolloverview.moc"
