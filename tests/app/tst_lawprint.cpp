/*
 * These tests run the working-time law page on a small temporary database and compare what it
 * finds with what its printed report says. The rows go in by plain SQL, the data module connects
 * to them, the page checks a month or a year, and the print object turns the shown result into
 * report data. That data is then compared directly or printed to a PDF and read back as text.
 * Further tests cover an unusable year and entries changed while the page is shown or hidden.
 */
#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "../reports/PdfText.h"
#include "app/TLawPrint.h"
#include "app/TPrintCommands.h"
#include "reports/TPRNForm.h"
#include "rules/EConvertError.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "views/TLawOverview.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fills the derived columns from the same date and times that the entry holds, so week, day,
// month, year, weekday and duration cannot contradict Datum, Von and Bis. Nothing else computes
// them, because the row goes straight into the table.
void insert(TempDatabase &db, QDate day, QTime from, QTime to) {
    const double datum = valueFromDate(day);
    const TDatumsteile teile = Datumsteile(datum);
    const double von = valueFromTime(from);
    const double bis = valueFromTime(to);
    db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, Wochentag, "
            u"Aufschlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0,00')"_s,
            {datum, von, bis, DauerVonBis(von, bis), KalenderWoche(datum), teile.Tag, teile.Monat,
             teile.Jahr, teile.Wochentag});
}

// Monday, 1 March 2027, to Friday: 10:15 on Monday, 9:30 with 30 minutes of breaks on
// Tuesday, 6:30 without a break on Wednesday, a late shift on Thursday and 9:30 of rest before
// Friday.
void week(TempDatabase &db) {
    const auto at = [](int h, int m = 0) {
        return QTime(h, m);
    };
    const QDate monday(2027, 3, 1);
    insert(db, monday, at(6), at(11));
    // Monday's 5:00, 2:30 and 2:45 add up to 10:15. Its gaps of 30 and 15 minutes make 45 minutes
    // of breaks, so only the daily maximum is exceeded.
    insert(db, monday, at(11, 30), at(14));
    insert(db, monday, at(14, 15), at(17));
    insert(db, monday.addDays(1), at(8), at(12));
    insert(db, monday.addDays(1), at(12, 30), at(18));
    // The gap from 6:30 to 7:00 counts as a break, the ten minutes from 10:00 to 10:10 do not. The
    // stretch without a break therefore runs from 7:00 to 13:30, which is the 6:30 reported for
    // Wednesday.
    insert(db, monday.addDays(2), at(6), at(6, 30));
    insert(db, monday.addDays(2), at(7), at(10));
    insert(db, monday.addDays(2), at(10, 10), at(13, 30));
    insert(db, monday.addDays(3), at(14), at(18));
    insert(db, monday.addDays(3), at(18, 30), at(23));
    insert(db, monday.addDays(4), at(8, 30), at(12));
}

// The order of the members matters: dm and the two overviews must exist before commands takes
// them, and print comes last because it refers to page and commands. Destruction runs the other
// way round, so nothing outlives what it refers to.
struct Fixture {
    TempDatabase db;
    TDM dm{fixedClock(QDateTime(QDate(2027, 3, 8), QTime(9, 0)))};
    TLawOverview page{dm};
    TPRNForm prnForm;
    TPeriodOverview period{dm};
    TSettlementOverview settlement{dm};
    TPrintCommands commands{dm, prnForm, period, settlement};
    TLawPrint print{page, commands};

    Fixture() {
        // The entries are in the file before dm connects, so the page meets a complete week from
        // its first query on.
        week(db);
        dm.connectTo(db.folder());
    }
};

// Prints the data to a PDF in dir and returns its pages as text. When printing or reading fails,
// the reason goes to the log and the list stays empty, which the callers notice by comparing the
// number of pages.
std::vector<PdfText::Page> printed(TLawPrint &print, const LawReportData &data,
                                   const QTemporaryDir &dir) {
    const QString file = dir.filePath(u"arbeitszeitgesetz.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(print.report.pageLayout());
    std::vector<PdfText::Page> pages;
    QString error;
    if (!print.report.print(printer, data) || !PdfText::read(file, &pages, &error))
        qWarning() << error;
    return pages;
}

} // namespace

class TestLawPrint : public QObject {
    Q_OBJECT

private slots:
    void pageListsTheFindingsInDateOrder();
    void printsThePageAsShown();
    void aMonthWithoutFindingsSaysSo();
    void badYearIsRefused_data();
    void badYearIsRefused();
    void shownPageFollowsSavedEntries();
};

void TestLawPrint::pageListsTheFindingsInDateOrder() {
    Fixture f;
    f.page.showPeriod(TLawOverview::Monatlich, 2027, 3);
    QCOMPARE(f.page.title(), u"Arbeitszeitgesetz März 2027"_s);
    QCOMPARE(f.page.subtitle(), u"Ruhezeit mindestens 11 Stunden, keine Feiertage"_s);
    QCOMPARE(f.page.summary(), u"4 Befunde"_s);
    const LawReportData data = f.print.data();
    QCOMPARE(data.rows.size(), size_t(4));
    QCOMPARE(data.rows[0], (LawReportData::Row{u"Mo 01.03.2027"_s, u"§ 3"_s, u"Arbeit am Tag"_s,
                                               u"10:15"_s, u"höchstens 10:00"_s}));
    QCOMPARE(data.rows[1], (LawReportData::Row{u"Di 02.03.2027"_s, u"§ 4"_s, u"Pausen"_s, u"0:30"_s,
                                               u"mindestens 0:45"_s}));
    QCOMPARE(data.rows[2], (LawReportData::Row{u"Mi 03.03.2027"_s, u"§ 4"_s, u"Arbeit ohne Pause"_s,
                                               u"6:30"_s, u"höchstens 6:00"_s}));
    QCOMPARE(data.rows[3], (LawReportData::Row{u"Fr 05.03.2027"_s, u"§ 5"_s, u"Ruhezeit"_s,
                                               u"9:30"_s, u"mindestens 11:00"_s}));
    QCOMPARE(f.page.Befunde.RecordCount(), 4);

    // The rest shortened to 10 hours still finds 9:30.
    AccountSettings settings = f.dm.Account.settings();
    // The limit drops from 11 to 10 hours, but Friday's rest of 9:30 lies below both, so the row
    // stays and only its demand changes.
    settings.shortRest = true;
    f.dm.Account.store(settings);
    f.page.refresh();
    QCOMPARE(f.print.data().rows[3][4], u"mindestens 10:00"_s);
    QCOMPARE(f.page.subtitle(), u"Ruhezeit mindestens 10 Stunden (§ 5 Abs. 2), keine Feiertage"_s);
}

void TestLawPrint::printsThePageAsShown() {
    Fixture f;
    f.page.showPeriod(TLawOverview::Jaehrlich, 2027);
    QCOMPARE(f.page.title(), u"Arbeitszeitgesetz 2027"_s);
    LawReportData data = f.print.data();
    QCOMPARE(data.count, u"4 Befunde"_s);
    QTemporaryDir dir;
    const std::vector<PdfText::Page> pages = printed(f.print, data, dir);
    QCOMPARE(pages.size(), size_t(1));
    for (const QString &phrase :
         {u"Arbeitszeitgesetz 2027"_s, u"Ruhezeit mindestens 11 Stunden,"_s, u"Mo 01.03.2027"_s,
          u"Arbeit am Tag"_s, u"höchstens 10:00"_s, u"Arbeit ohne Pause"_s, u"Fr 05.03.2027"_s,
          u"mindestens 11:00"_s, u"Summe:"_s, u"4 Befunde"_s})
        QVERIFY2(!pages[0].find(phrase).empty(), qPrintable(phrase));
    // Inside the 10 mm margin of the paper.
    for (const QRectF &box : pages[0].find(u"mindestens 11:00"_s))
        QVERIFY2(box.right() < 10 + 188.7, qPrintable(QString::number(box.right())));
}

void TestLawPrint::aMonthWithoutFindingsSaysSo() {
    Fixture f;
    f.page.showPeriod(TLawOverview::Monatlich, 2027, 2);
    QCOMPARE(f.page.Befunde.RecordCount(), 0);
    const QString none =
        u"Keine Befunde: Die Einträge von Februar 2027 halten die geprüften Regeln ein."_s;
    QCOMPARE(f.page.summary(), none);
    QCOMPARE(f.page.SummaryLabel->text(), none);
    const LawReportData data = f.print.data();
    QCOMPARE(data.count, u"keine Befunde"_s);
    QTemporaryDir dir;
    const std::vector<PdfText::Page> pages = printed(f.print, data, dir);
    QCOMPARE(pages.size(), size_t(1));
    QVERIFY(!pages[0].find(none).empty());
}

void TestLawPrint::badYearIsRefused_data() {
    // The message column holds only the start of the expected text, since the test compares it
    // with startsWith().
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << u"'' ist kein gültiger Integerwert"_s;
    QTest::newRow("no year 0") << u"0"_s << u"„0“ ist kein Jahr, dessen Einträge geprüft"_s;
}

void TestLawPrint::badYearIsRefused() {
    QFETCH(QString, year);
    QFETCH(QString, message);
    Fixture f;
    f.page.showPeriod(TLawOverview::Monatlich, 2027, 3);
    f.page.YearEdit->setText(year);
    try {
        f.page.refresh();
        // Reached only if refresh() accepts the year; without this line a missing exception would
        // go unnoticed.
        QFAIL("no message");
    } catch (const EConvertError &error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
    }
    // What was shown stays.
    QCOMPARE(f.page.Befunde.RecordCount(), 4);
    QCOMPARE(f.page.title(), u"Arbeitszeitgesetz März 2027"_s);
}

// A Saturday of 11 hours saved while the page is seen: its findings follow at once.
void TestLawPrint::shownPageFollowsSavedEntries() {
    Fixture f;
    // The page has to be visible here, because it follows saved entries only while it is shown.
    f.page.show();
    f.page.showPeriod(TLawOverview::Monatlich, 2027, 3);
    QCOMPARE(f.page.findings().size(), size_t(4));
    f.dm.Daten.Open();
    f.dm.Daten.Append();
    f.dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(QDate(2027, 3, 6)));
    f.dm.Daten.FieldByName(u"Von"_s)->setAsDateTime(valueFromTime(QTime(7, 0)));
    f.dm.Daten.FieldByName(u"Bis"_s)->setAsDateTime(valueFromTime(QTime(18, 0)));
    // Durations are stored as fractions of a day, so 11 hours are 11.0 / 24.
    f.dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(11.0 / 24);
    f.dm.Daten.Post();
    // Daily maximum, breaks and stretch of the Saturday.
    QTRY_COMPARE(f.page.findings().size(), size_t(7));
    // Four findings of the week and three of the Saturday make seven. Work on Friday ended at
    // 12:00, so the 19 hours until 7:00 add no finding about rest.
    QCOMPARE(f.page.summary(), u"7 Befunde"_s);
    // Hidden, it waits for its next showing.
    f.page.hide();
    f.dm.Daten.Delete();
    // Gives a waiting refresh the chance to run, so the unchanged count shows that the hidden page
    // really held back.
    QCoreApplication::processEvents();
    QCOMPARE(f.page.findings().size(), size_t(7));
}

QTEST_MAIN(TestLawPrint)
#include "tst_lawprint.moc"
