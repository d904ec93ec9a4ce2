/*
 * Follows the payroll page on its way to paper. Night shifts go into a temporary database, the
 * page computes a month from them, TPayrollPrint turns the page into report data, and the report
 * is printed to a PDF whose text and positions are read back. The page is refreshed before each
 * call of data(), which takes the period and the figures from the page. At the end the same page
 * is switched to the year and its data is checked without printing.
 */
#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "../reports/PdfText.h"
#include "app/TPayrollPrint.h"
#include "app/TPrintCommands.h"
#include "reports/TPRNForm.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "views/TPayrollOverview.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPayrollPrint : public QObject {
    Q_OBJECT

private slots:
    void printsThePageAsShown();
};

// Three nights of Christmas 2026 in Saxony at 16,00 € an hour, then the year.
void TestPayrollPrint::printsThePageAsShown() {
    TempDatabase db;
    db.exec(u"UPDATE Arbeitszeitkonto SET Bundesland = 'SN', Grundlohn = 16"_s);
    for (const int day : {23, 24, 25}) {
        const double datum = valueFromDate(QDate(2026, 12, day));
        // The date parts come from the program's own rules, so the stored columns agree with
        // datum.
        const TDatumsteile teile = Datumsteile(datum);
        // Each shift runs from 22:00 to 6:00, so Bis is smaller than Von and the end lies on the
        // next day; the eight hours are stored in Gesamt.
        db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, Wochentag, "
                u"Aufschlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0,00')"_s,
                {datum, 22.0 / 24, 6.0 / 24, 8.0 / 24, KalenderWoche(datum), teile.Tag, teile.Monat,
                 teile.Jahr, teile.Wochentag});
    }
    // Declared before the page and the commands that refer to it, so it is destroyed after them.
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    TPayrollOverview page(dm);
    page.YearEdit->setText(u"2026"_s);
    // The month list counts from 0, so 11 is December.
    page.MonthBox->setCurrentIndex(11);
    page.refresh();

    TPRNForm prnForm;
    TPeriodOverview period(dm);
    TSettlementOverview settlement(dm);
    TPrintCommands commands(dm, prnForm, period, settlement);
    TPayrollPrint print(page, commands);
    PayrollReportData data = print.data();
    QCOMPARE(data.title, u"Zuschläge: Dezember 2026"_s);
    QCOMPARE(data.subtitle, u"Kategorie: ALLE, Grundlohn je Stunde: 16,00 €, Feiertage: Sachsen"_s);
    QCOMPARE(data.firstCaption, u"Datum"_s);
    // Five bands and the row with the total, which is the last one, index 5.
    QCOMPARE(data.bands.size(), size_t(6));
    // 24th 22:00 to 26th 6:00 at 150 %: 2 + 6 + 2 + 6 hours.
    QCOMPARE(data.bands[4], (PayrollReportData::BandRow{u"Feiertag 150 %"_s, u"16:00"_s, u"16,00"_s,
                                                        u"384,00"_s}));
    QCOMPARE(data.details.size(), size_t(3));
    // The night from the 24th: 22 to 24 and 4 to 6 give 4 h at 25 %, 0 to 4 gives 4 h at 40 %, and
    // all 8 h are holiday hours. An hour can count in two bands, which is why 24 hours worked add
    // up to 40 in the total row.
    QCOMPARE(data.details[1],
             (PayrollReportData::DetailRow{u"24.12.2026"_s, u"22:00"_s, u"06:00"_s, u"04:00"_s,
                                           u"04:00"_s, QString(), QString(), u"08:00"_s}));
    // 12 h at 25 %, 12 h at 40 %, 16 h at 150 %, at 16 €: 48 + 76,80 + 384.
    QCOMPARE(data.bands[5],
             (PayrollReportData::BandRow{u"Gesamt"_s, u"40:00"_s, u"40,00"_s, u"508,80"_s}));
    // The line "Summe:" under the entries holds the hours of each band.
    QCOMPARE(data.bandSums,
             (std::array<QString, 5>{u"12:00"_s, u"12:00"_s, u"00:00"_s, u"00:00"_s, u"16:00"_s}));

    QTemporaryDir dir;
    const QString file = dir.filePath(u"zuschlaege.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The report's own page layout has to be set before printing, as the positions checked below
    // depend on it.
    printer.setPageLayout(print.report.pageLayout());
    QVERIFY(print.report.print(printer, data));
    std::vector<PdfText::Page> pages;
    QString error;
    QVERIFY2(PdfText::read(file, &pages, &error), qPrintable(error));
    QCOMPARE(pages.size(), size_t(1));
    const PdfText::Page &sheet = pages[0];
    for (const QString &phrase :
         {u"Zuschläge: Dezember 2026"_s, u"Grundlohn je Stunde: 16,00"_s, u"Steuerfrei (€)"_s,
          u"Nacht 25 %"_s, u"Feiertag 150 %"_s, u"24.12.2026"_s, u"384,00"_s, u"Summe:"_s,
          u"508,80"_s, u"Feiertage: Sachsen"_s})
        QVERIFY2(!sheet.find(phrase).empty(), qPrintable(phrase));
    // The amounts are printed without the euro sign, which stands in the caption "Steuerfrei (€)".
    QVERIFY(sheet.find(u"508,80 €"_s).empty());
    // The phrase on the line of where (the band table above names the bands too).
    const auto onLineOf = [&sheet](const QString &phrase, const QRectF &where) {
        // Two texts share a line if their centres differ by less than 1 mm in height. Without a
        // match the result is a null rectangle, which callers test with isNull().
        for (const QRectF &box : sheet.find(phrase))
            if (std::abs(box.center().y() - where.center().y()) < 1)
                return box;
        return QRectF();
    };
    const QRectF datum = sheet.find(u"Datum"_s).front();
    // The band sums stand on the line "Summe:", under their columns' captions.
    const QRectF summe = sheet.find(u"Summe:"_s).front();
    QVERIFY(!onLineOf(u"16:00"_s, summe).isNull());
    // Figures and captions are aligned on the right, so the right edges are compared, with half a
    // millimetre of tolerance.
    QVERIFY(std::abs(onLineOf(u"16:00"_s, summe).right() -
                     onLineOf(u"Feiertag 150 %"_s, datum).right()) < 0.5);
    // The captions keep apart, each inside its column: at least 2 mm between neighbours.
    const QStringList captions{u"Datum"_s,          u"Von"_s,           u"Bis"_s,
                               u"Nacht 25 %"_s,     u"Nacht 40 %"_s,    u"Sonntag 50 %"_s,
                               u"Feiertag 125 %"_s, u"Feiertag 150 %"_s};
    // Starts at 1 because each caption is compared with its left neighbour.
    for (qsizetype i = 1; i < captions.size(); ++i) {
        const QRectF left = onLineOf(captions[i - 1], datum);
        const QRectF right = onLineOf(captions[i], datum);
        QVERIFY2(!left.isNull() && !right.isNull(), qPrintable(captions[i]));
        QVERIFY2(right.left() - left.right() >= 2,
                 qPrintable(captions[i - 1] + u" / "_s + captions[i] + u": "_s +
                            QString::number(right.left() - left.right())));
    }
    // The values stand inside the 10 mm margin of the paper.
    for (const QRectF &box : sheet.find(u"508,80"_s))
        QVERIFY2(box.right() < 10 + 188.7, qPrintable(QString::number(box.right())));

    // Comes after the PDF checks, since data is overwritten with the year's figures below.
    page.ModeBox->setCurrentIndex(TPayrollOverview::Jaehrlich);
    page.refresh();
    data = print.data();
    QCOMPARE(data.title, u"Zuschläge: 2026"_s);
    QCOMPARE(data.firstCaption, u"Monat"_s);
    QVERIFY(!data.times);
    QCOMPARE(data.details.size(), size_t(12));
    // Index 11 is December again, and column 7 is the 150 % band as in the monthly rows: 8 h each
    // from the nights of the 24th and 25th give 16:00.
    QCOMPARE(data.details[11][0], u"Dezember 2026"_s);
    QCOMPARE(data.details[11][7], u"16:00"_s);
}

QTEST_MAIN(TestPayrollPrint)
#include "tst_payrollprint.moc"
