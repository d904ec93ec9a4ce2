/*
 * Checks the way from stored entries to the rows that the reports print. Entries are written by
 * SQL into a temporary database, a data set is opened on them, and periodReportRows() or
 * settlementReportRows() turns it into formatted texts. The duration test goes on to paint these
 * rows into a PDF and looks for the text at its place on paper. Entries have to be inserted before
 * the data set is opened, so that it reads them.
 */
#include "../TempDataModule.h"
#include "../TimeUnits.h"
#include "PdfText.h"
#include "reports/ReportRows.h"
#include "reports/TPRNForm.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"

#include <QPdfWriter>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Supplies a fresh database and data module to a test. Category 4 is there for entries that refer
// to it.
struct Fixture : TempDataModule {

    Fixture() {
        db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Visible) VALUES (4, 'Büro', 1)"_s);
        dm.Kategorien.Open();
    }

    // The total is stored as given and not worked out from start and end, so a test can put 25
    // hours beside 08:00 to 16:30. Month and year follow from the date, and the surcharge is fixed
    // at 12,50.
    void add(QDate datum, QTime von, QTime bis, const QVariant &gesamt,
             const QVariant &kategorie = {}, const QString &bemerkungen = {}) {
        db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, Monat, Jahr, Aufschlag, Kategorie, "
                "Bemerkungen) VALUES (?, ?, ?, ?, ?, ?, '12,50', ?, ?)"_s,
                {valueFromDate(datum), valueFromTime(von), valueFromTime(bis), gesamt,
                 datum.month(), datum.year(), kategorie, bemerkungen});
    }
};

} // namespace

class TestReportRows : public QObject {
    Q_OBJECT

private slots:
    void durationBeyondADay_data();
    void durationBeyondADay();
    void periodRowsInDisplayFormats();
    void settlementRows();
    void inactiveDataSetGivesNoRows();
};

void TestReportRows::durationBeyondADay_data() {
    QTest::addColumn<QVariant>("gesamt");
    QTest::addColumn<QString>("printed");

    QTest::newRow("under a day") << QVariant(8.5 * hour) << u"08:30"_s;
    QTest::newRow("25 hours") << QVariant(25 * hour) << u"25:00"_s;
    QTest::newRow("100 hours 15 minutes") << QVariant(100.25 * hour) << u"100:15"_s;
    QTest::newRow("nothing") << QVariant(0.0) << u"00:00"_s;
    // An entry without a stored total prints like one with zero, not as an empty cell.
    QTest::newRow("empty") << QVariant() << u"00:00"_s;
}

// The Gesamt column shows the entry's duration, not its time of day: 25 hours stay 25:00 on
// paper.
void TestReportRows::durationBeyondADay() {
    QFETCH(QVariant, gesamt);
    QFETCH(QString, printed);

    Fixture f;
    f.add(QDate(2026, 1, 5), QTime(8, 0), QTime(16, 30), gesamt);
    f.dm.Daten.Open();
    PeriodReportData data;
    // The sum is left unset, and neither the start, the end nor the print time equals one of the
    // expected texts, so the search in the PDF can hit only the Gesamt cell.
    data.rows = periodReportRows(f.dm.Daten);
    data.printedAt = QDateTime(QDate(2026, 1, 6), QTime(8, 0));
    QCOMPARE(data.rows.size(), std::size_t(1));
    QCOMPARE(data.rows[0].gesamt, printed);

    TPRNForm PRNForm;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"period.pdf"_s);
    {
        // The writer has to be gone before the file is read, as its destruction completes the PDF.
        QPdfWriter writer(file);
        writer.setPageLayout(PRNForm.QuickRep3.pageLayout());
        QVERIFY(PRNForm.QuickRep3.paint(writer, data));
    }
    std::vector<PdfText::Page> pages;
    QString error;
    QVERIFY2(PdfText::read(file, &pages, &error), qPrintable(error));
    QCOMPARE(pages.size(), std::size_t(1));
    const std::vector<QRectF> found = pages[0].find(printed);
    QCOMPARE(found.size(), std::size_t(1));
    // Right-aligned at 181.8 mm in the printable area, 10 mm from the paper edge.
    QVERIFY2(std::abs(found[0].right() - 191.8) <= 0.5,
             qPrintable(QString::number(found[0].right())));
}

void TestReportRows::periodRowsInDisplayFormats() {
    Fixture f;
    f.add(QDate(2026, 1, 5), QTime(8, 0), QTime(16, 30), 8.5 * hour, 4, u"Angebot\nRückruf"_s);
    // The end lies before the start because the entry runs past midnight; both are still shown as
    // plain times of day. It has no category, which gives an empty name.
    f.add(QDate(2026, 1, 6), QTime(22, 15), QTime(6, 5), 7.83 * hour);
    f.dm.Daten.Open();
    // Moves off the first record, so that the final check would notice if collecting the rows left
    // the data set at another position.
    f.dm.Daten.setRecNo(2);

    const std::vector<PeriodReportData::Row> rows = periodReportRows(f.dm.Daten);
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0].datum, u"05.01.2026"_s);
    QCOMPARE(rows[0].von, u"08:00"_s);
    QCOMPARE(rows[0].bis, u"16:30"_s);
    QCOMPARE(rows[0].aufschlag, u"12,50"_s);
    QCOMPARE(rows[0].katBez, u"Büro"_s);
    QCOMPARE(rows[0].bemerkungen, u"Angebot\nRückruf"_s);
    // The remark has two lines, yet the row carries -1: periodReportRows() does not count lines.
    QCOMPARE(rows[0].memoLineCount, -1);
    QCOMPARE(rows[1].datum, u"06.01.2026"_s);
    QCOMPARE(rows[1].von, u"22:15"_s);
    QCOMPARE(rows[1].bis, u"06:05"_s);
    QCOMPARE(rows[1].katBez, QString());
    // Reading the rows leaves the page's current entry where it was.
    QCOMPARE(f.dm.Daten.RecNo(), 2);
}

// January's two entries add up to 33 hours, which must not wrap at 24. February has no entries and
// therefore no row.
void TestReportRows::settlementRows() {
    Fixture f;
    f.add(QDate(2026, 1, 5), QTime(8, 0), QTime(16, 0), 20 * hour);
    f.add(QDate(2026, 1, 6), QTime(8, 0), QTime(16, 0), 13 * hour);
    f.add(QDate(2026, 3, 2), QTime(8, 0), QTime(16, 0), 8 * hour);
    // With mode 1 the number in AZeit is shown as the name of a month, followed by a blank: 3
    // becomes "März ".
    f.dm.settlementMode = [] {
        return 1;
    };
    f.dm.Abrechnung.SQL = {u"Select Monat as AZeit, SUM(Gesamt) as ASum From Daten"_s,
                           u"Group by Monat"_s};
    f.dm.Abrechnung.Open();

    const std::vector<SettlementReportData::Row> rows = settlementReportRows(f.dm.Abrechnung);
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0].anzeigezeitraum, u"Januar "_s);
    QCOMPARE(rows[0].anzeigeGesamt, u"33:00"_s);
    QCOMPARE(rows[1].anzeigezeitraum, u"März "_s);
    QCOMPARE(rows[1].anzeigeGesamt, u"08:00"_s);
}

// An entry is stored but neither data set has been opened. The result is an empty list, not an
// error and not an implicit opening.
void TestReportRows::inactiveDataSetGivesNoRows() {
    Fixture f;
    f.add(QDate(2026, 1, 5), QTime(8, 0), QTime(16, 0), 8 * hour);
    QCOMPARE(periodReportRows(f.dm.Daten).size(), std::size_t(0));
    QCOMPARE(settlementReportRows(f.dm.Abrechnung).size(), std::size_t(0));
}

// Painting text into the PDF needs a GUI application, which this macro creates.
QTEST_MAIN(TestReportRows)
#include "tst_reportrows.moc"
