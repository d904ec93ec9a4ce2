/*
 * Carries a print from the rows of a page to paper or to a PDF file. The click handlers choose
 * report and title and hand over a function that reads the rows; printSequence() then fixes the
 * order of naming, PDF offer, dialog, reading and running. The dialog, the progress window and the
 * print system's answer are replaceable function members, so the sequence does not depend on real
 * windows. Failures leave as exceptions, while a cancelled print returns quietly.
 */
#include "app/TPrintCommands.h"

#include "app/PrintSystem.h"
#include "reports/LineWrap.h"
#include "reports/ReportRows.h"
#include "reports/ReportTitles.h"
#include "reports/TPdfFile.h"
#include "reports/TPRNForm.h"
#include "store/TDM.h"
#include "views/TDBMemo.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The text is passed on as UTF-8, so umlauts survive in what().
[[noreturn]] void fail(const QString &message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

TPrintCommands::TPrintCommands(TDM &dm, TPRNForm &prnForm, TPeriodOverview &period,
                               TSettlementOverview &settlement)
    : printDialog(&TPrintCommands::showPrintDialog),
      progressWindow(&TPrintCommands::printWithProgressWindow),
      printSystemRefusal(&PrintSystem::lastRefusal), mDM(dm), mPRNForm(prnForm), mPeriod(period),
      mSettlement(settlement) {}

bool TPrintCommands::showPrintDialog(QPrinter &printer, QWidget *parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // Paper and orientation, which the dialog may change.
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    return dialog.exec() == QDialog::Accepted;
}

// The run happens inside this call on the same thread. The window therefore repaints and takes
// clicks only when the progress callback processes events.
bool TPrintCommands::printWithProgressWindow(const PrintRun &run, QWidget *parent) {
    QProgressDialog window(parent);
    window.setWindowTitle(u"Drucken"_s);
    window.setCancelButtonText(u"Abbrechen"_s);
    window.setWindowModality(Qt::ApplicationModal);
    // Otherwise the window would reset and hide itself as soon as the value reached the maximum,
    // before the run has returned. It goes when this function ends.
    window.setAutoClose(false);
    window.setAutoReset(false);
    // Without this the dialog waits some seconds before it appears, and a short print would show
    // none.
    window.setMinimumDuration(0);
    window.show();
    return run([&window](int page, int printed, int total) {
        // The total is known only from the run, so the range is set with each report: 3 printed of
        // 12 fills a quarter of the bar.
        window.setMaximum(total);
        window.setLabelText(u"Seite %1"_s.arg(page));
        window.setValue(printed);
        // The button must be able to answer between two sheets.
        QCoreApplication::processEvents();
        return !window.wasCanceled();
    });
}

TPeriodReport &TPrintCommands::periodReport() const {
    return mPeriod.mitBemerkungenQuerformat1->isChecked() ? mPRNForm.QuickRep1 : mPRNForm.QuickRep3;
}

// Compares addresses, so report must be one of the holder's own two. Each layout keeps its own
// data and thus its own last title.
PeriodReportData &TPrintCommands::periodData(const TPeriodReport &report) {
    return &report == &mPRNForm.QuickRep1 ? mQuickRep1Data : mQuickRep3Data;
}

std::vector<PeriodReportData::Row> TPrintCommands::periodRows(const TPeriodReport &report) const {
    std::vector<PeriodReportData::Row> rows = periodReportRows(mDM.Daten);
    if (report.layout() != TPeriodReport::Layout::WithRemarks)
        return rows;
    const TDBMemo &memo = *mPeriod.DBMemo1;
    // Font and wrap width are read from the memo at the time of printing, so the counts follow the
    // page as it looks now.
    for (PeriodReportData::Row &row : rows)
        row.memoLineCount = lineCount(row.bemerkungen, memo.font(), memo.wrapWidth());
    return rows;
}

void TPrintCommands::offerPdfFile(QPrinter &printer) const {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // The system's own dialog takes only its printers (a PDF printer among them).
    Q_UNUSED(printer);
#else
    const QString folder = mPdfFolder.isEmpty() ? documentsFolder() : mPdfFolder;
    const QString file = QDir(folder).filePath(TPdfFile::fileNameFor(printer.docName()));
    // A name ending in ".pdf" switches the printer to PDF; a machine without a printer keeps
    // that, one with printers keeps what was chosen last.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat ||
                        QPrinterInfo::availablePrinters().isEmpty();
    // Read before the file name is set, because the switch to PDF loses the chosen printer.
    const QString printerName = printer.printerName();
    printer.setOutputFileName(file);
    // The format goes back first, since returning to the native format selects a default printer;
    // the remembered name then replaces it.
    if (!toFile) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(printerName);
    }
#endif
}

void TPrintCommands::runPrint(QPrinter &printer, const PrintRun &print, QWidget *parent) {
    TPdfFile pdf(printer);
    if (!pdf.isReady())
        fail(pdf.errorMessage());
    // The progress window returns false both for a cancelled and for a failed print. This flag
    // keeps the two apart, so that only a failure throws.
    bool cancelled = false;
    const bool printed = progressWindow(
        [&print, &cancelled](const TQuickRep::PageProgress &progress) {
            return print([&progress, &cancelled](int page, int done, int total) {
                // An empty progress function counts as no wish to cancel.
                cancelled = progress && !progress(page, done, total);
                return !cancelled;
            });
        },
        parent);
    // Leaves before commit(), so a cancelled PDF is not put in place.
    if (cancelled)
        return;
    if (pdf.isFile()) {
        // A failed run skips commit() through the short circuit; both cases report the PDF's own
        // message.
        if (!printed || !pdf.commit())
            fail(pdf.errorMessage());
        // Remembered only after a successful commit, so a failed attempt does not move the folder
        // offered next.
        mPdfFolder = QFileInfo(pdf.fileName()).absolutePath();
        return;
    }
    if (!printed)
        fail(u"Der Bericht konnte nicht gedruckt werden."_s);
    // Handed on when the painter ended; only the print system knows whether it took the job.
    if (const QString refusal = printSystemRefusal(printer.printerName()); !refusal.isEmpty())
        fail(refusal);
}

QDateTime TPrintCommands::printedAt() const {
    return mDM.clock()();
}

void TPrintCommands::printSequence(QPrinter &printer, const QString &title,
                                   const std::function<void()> &confirmed, const PrintRun &run,
                                   QWidget *parent) {
    // Must come before the PDF offer, which builds the file name from the document name.
    printer.setDocName(title);
    offerPdfFile(printer);
    if (!printDialog(printer, parent))
        return;
    // Rows and print moment are filled in only now, after the dialog was accepted. The run reads
    // the same data by reference, so this has to come before it.
    confirmed();
    runPrint(printer, run, parent);
}

void TPrintCommands::PVOfficeButton3Click() {
    TPeriodReport &report = periodReport();
    PeriodReportData &data = periodData(report);
    // The title belongs to the rows: it names what their last refresh selected.
    const TPeriodOverview::Selection &shown = mPeriod.lastRefresh();
    const QString title = periodReportTitle(shown.mode, shown.day, shown.monthName, shown.yearText);
    // A mode that matches none leaves the report its last title.
    if (!title.isEmpty())
        data.title = title;
    // The report was chosen before the dialog opens, and the row reader uses that same one, so
    // rows and layout match.
    print(
        report, data,
        [this, &report](PeriodReportData &printed) {
            printed.rows = periodRows(report);
            // Summed from the rows just read, so the total agrees with what is printed.
            printed.sum = periodReportSum(printed.rows);
        },
        mPeriod.window());
}

void TPrintCommands::PVOfficeButton7Click() {
    // Title and category line belong to the rows: they name what the last refresh selected.
    const TSettlementOverview::Selection &shown = mSettlement.lastRefresh();
    // With nothing selected the index is negative, for example -1, which the message shows. The
    // check stands before any change to mQuickRep2Data, so its last title and category line
    // remain.
    if (shown.category < 0)
        fail(u"Listenindex überschreitet das Maximum (%1)"_s.arg(shown.category));
    SettlementReportData &data = mQuickRep2Data;
    data.category = settlementCategoryLine(shown.categoryName);
    const QString title = settlementReportTitle(shown.mode, shown.yearText);
    if (!title.isEmpty())
        data.title = title;
    print(
        mPRNForm.QuickRep2, data,
        [this](SettlementReportData &printed) {
            printed.rows = settlementReportRows(mDM.Abrechnung);
            printed.sum = settlementReportSum(printed.rows);
        },
        mSettlement.window());
}
