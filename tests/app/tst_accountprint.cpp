#include "../FixedClock.h"
#include "../ModalWatcher.h"
#include "../TempDatabase.h"
#include "../reports/PdfText.h"
#include "app/TAccountPrint.h"
#include "app/TPrintCommands.h"
#include "reports/TPRNForm.h"
#include "store/TDM.h"
#include "views/TAccountOverview.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestAccountPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsThePageAsShown();
    void printsThroughThePrintDialog();
    void withoutAccountNothingIsPrinted();
};

namespace {

// Three months of 2025 in Bavaria from the first day, with a week of vacation in February, on
// the account page, and its print command.
struct Account {
    TempDatabase db;
    SettableClock time{QDateTime(QDate(2025, 3, 31), QTime(12, 0))};
    TDM dm{time.clock()};
    std::unique_ptr<TAccountOverview> page;
    TPRNForm prnForm;
    std::unique_ptr<TPeriodOverview> period;
    std::unique_ptr<TSettlementOverview> settlement;
    std::unique_ptr<TPrintCommands> commands;
    std::unique_ptr<TAccountPrint> print;

    Account() {
        dm.connectTo(db.folder());
        AccountSettings settings = dm.Account.settings();
        settings.firstDay = QDate(2025, 1, 1);
        settings.state = u"BY"_s;
        dm.Account.store(settings);
        dm.Account.addDayOff({0, QDate(2025, 2, 10), QDate(2025, 2, 14), DayOffKind::Vacation});
        page = std::make_unique<TAccountOverview>(dm);
        page->ModeBox->setCurrentIndex(TAccountOverview::Monatlich);
        page->YearEdit->setText(u"2025"_s);
        page->refresh();
        period = std::make_unique<TPeriodOverview>(dm);
        settlement = std::make_unique<TSettlementOverview>(dm);
        commands = std::make_unique<TPrintCommands>(dm, prnForm, *period, *settlement);
        print = std::make_unique<TAccountPrint>(*page, *commands);
    }
};

} // namespace

void TestAccountPrint::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestAccountPrint::printsThePageAsShown() {
    Account account;
    TAccountPrint &print = *account.print;
    const AccountReportData data = print.data();
    QCOMPARE(data.title, u"Arbeitszeitkonto: 2025 (monatlich)"_s);
    QCOMPARE(data.subtitle, u"Resturlaub 2025: 25 Tage, Feiertage: Bayern"_s);
    QCOMPARE(data.rows.size(), size_t(3));
    QCOMPARE(data.rows[1][0], u"Februar 2025"_s);
    QCOMPARE(data.rows[1][3], u"40:00"_s);
    // January 168, February 160 less 40 credited, March 168 hours not worked.
    QCOMPARE(data.rows[2][5], u"-456:00"_s);
    // The line "Summe:": targets, worked time, credit and differences together, the last balance.
    const AccountReportData::Totals totals = {u"496:00"_s, u"00:00"_s, u"40:00"_s, u"-456:00"_s,
                                              u"-456:00"_s};
    QCOMPARE(data.sum, totals);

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
         {u"Arbeitszeitkonto: 2025 (monatlich)"_s, u"Resturlaub 2025: 25 Tage,"_s,
          u"Feiertage: Bayern"_s, u"Zeitraum"_s, u"Soll"_s, u"Ist"_s, u"Gutschrift"_s,
          u"Differenz"_s, u"Saldo"_s, u"Februar 2025"_s, u"Summe:"_s, u"496:00"_s})
        QVERIFY2(!sheet.find(phrase).empty(), qPrintable(phrase));
    // Each value stands right-aligned in its column, inside the 10 mm margin of the paper.
    const std::vector<QRectF> balance = sheet.find(u"-456:00"_s);
    // The last balance, and on the line "Summe:" the differences together and the last balance.
    QCOMPARE(balance.size(), size_t(3));
    for (const QRectF &box : balance)
        QVERIFY2(box.right() < 10 + 188.7, qPrintable(QString::number(box.right())));
    QVERIFY(std::any_of(balance.begin(), balance.end(),
                        [](const QRectF &box) { return box.left() > 10 + 168.0; }));
}

// The print command: the dialog offers a PDF file named after the title; the file then holds
// the rows, the totals and the moment of the print.
void TestAccountPrint::printsThroughThePrintDialog() {
    Account account;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"konto.pdf"_s);
    QString offered;
    account.commands->printDialog = [&](QPrinter &printer, QWidget *) {
        offered = QFileInfo(printer.outputFileName()).fileName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    account.commands->progressWindow = [](const TPrintCommands::PrintRun &run, QWidget *) {
        return run({});
    };
    const QDateTime moment(QDate(2025, 4, 1), QTime(7, 30, 5));
    account.time.now = moment;
    account.print->print();
    QCOMPARE(offered, u"Arbeitszeitkonto 2025 (monatlich).pdf"_s);

    std::vector<PdfText::Page> pages;
    QString error;
    QVERIFY2(PdfText::read(file, &pages, &error), qPrintable(error));
    QCOMPARE(pages.size(), size_t(1));
    const PdfText::Page &sheet = pages[0];
    for (const QString &phrase : {u"März 2025"_s, u"496:00"_s, TQuickRep::printedAtText(moment)})
        QVERIFY2(!sheet.find(phrase).empty(), qPrintable(phrase));
}

// No empty table with "Summe: 00:00": the print says why there is nothing and opens no dialog.
void TestAccountPrint::withoutAccountNothingIsPrinted() {
    Account account;
    AccountSettings settings = account.dm.Account.settings();
    settings.firstDay = QDate();
    account.dm.Account.store(settings);
    account.page->refresh();
    QVERIFY(!account.page->accountShown());
    int dialogs = 0;
    account.commands->printDialog = [&](QPrinter &, QWidget *) {
        ++dialogs;
        return false;
    };
    ModalWatcher watcher;
    account.print->print();
    QCOMPARE(dialogs, 0);
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts[0].startsWith(TAccountOverview::noAccountText()),
             qPrintable(watcher.texts[0]));
    QVERIFY2(watcher.texts[0].contains(u"Gedruckt wird nichts."_s), qPrintable(watcher.texts[0]));
}

QTEST_MAIN(TestAccountPrint)
#include "tst_accountprint.moc"
