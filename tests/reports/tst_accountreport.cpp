#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "PdfText.h"
#include "reports/TAccountPrint.h"
#include "reports/TPrintCommands.h"
#include "reports/TPRNForm.h"
#include "store/TDM.h"
#include "views/TAccountOverview.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAccountReport : public QObject {
    Q_OBJECT

private slots:
    void printsThePageAsShown();
};

// Three months of 2025 in Bavaria from the first day, with a week of vacation in February.
void TestAccountReport::printsThePageAsShown() {
    TempDatabase db;
    TDM dm{fixedClock(QDateTime(QDate(2025, 3, 31), QTime(12, 0)))};
    dm.connectTo(db.folder());
    AccountSettings settings = dm.Account.settings();
    settings.firstDay = QDate(2025, 1, 1);
    settings.state = u"BY"_s;
    dm.Account.store(settings);
    dm.Account.addDayOff({0, QDate(2025, 2, 10), QDate(2025, 2, 14), DayOffKind::Urlaub});
    TAccountOverview page(dm);
    page.ModeBox->setCurrentIndex(TAccountOverview::Monatlich);
    page.YearEdit->setText(u"2025"_s);
    page.refresh();

    TPRNForm prnForm;
    TPeriodOverview period(dm);
    TSettlementOverview settlement(dm);
    TPrintCommands commands(dm, prnForm, period, settlement);
    TAccountPrint print(page, commands);
    const AccountReportData data = print.data();
    QCOMPARE(data.title, u"Arbeitszeitkonto 2025 (monatlich)"_s);
    QCOMPARE(data.subtitle, u"Resturlaub 2025: 25 Tage"_s);
    QCOMPARE(data.rows.size(), size_t(3));
    QCOMPARE(data.rows[1][0], u"Februar 2025"_s);
    QCOMPARE(data.rows[1][3], u"40:00"_s);
    // January 168, February 160 less 40 credited, March 168 hours not worked.
    QCOMPARE(data.rows[2][5], u"-456:00"_s);
    QCOMPARE(data.sum, u"-456:00"_s);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"konto.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(print.report.pageLayout());
    QVERIFY(print.report.print(printer, data));
    std::vector<PdfText::Page> pages;
    QString error;
    QVERIFY2(PdfText::read(file, &pages, &error), qPrintable(error));
    QCOMPARE(pages.size(), size_t(1));
    const PdfText::Page &sheet = pages[0];
    for (const QString &phrase :
         {u"Arbeitszeitkonto 2025 (monatlich)"_s, u"Resturlaub 2025: 25 Tage"_s, u"Zeitraum"_s,
          u"Soll"_s, u"Ist"_s, u"Gutschrift"_s, u"Differenz"_s, u"Saldo"_s, u"Februar 2025"_s,
          u"Summe:"_s})
        QVERIFY2(!sheet.find(phrase).empty(), qPrintable(phrase));
    // Each value stands right-aligned in its column, inside the 10 mm margin of the paper.
    const std::vector<QRectF> balance = sheet.find(u"-456:00"_s);
    QCOMPARE(balance.size(), size_t(2)); // the last balance and the differences together
    for (const QRectF &box : balance)
        QVERIFY2(box.right() < 10 + 188.7, qPrintable(QString::number(box.right())));
    QVERIFY(std::any_of(balance.begin(), balance.end(),
                        [](const QRectF &box) { return box.left() > 10 + 168.0; }));
}

QTEST_MAIN(TestAccountReport)
#include "tst_accountreport.moc"
