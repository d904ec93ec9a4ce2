#pragma once

#include "reports/PeriodReportData.h"
#include "reports/SettlementReportData.h"
#include "reports/TQuickRep.h"

#include <QDateTime>

#include <functional>
#include <type_traits>

class QPrinter;
class QWidget;
class TDM;
class TPeriodOverview;
class TPeriodReport;
class TPRNForm;
class TSettlementOverview;

// The print commands of the two overview pages: compose title and category line from the
// filters of the page's last refresh, ask the print dialog and print the rows the data module's
// dataset holds, as they stand (the print does not refresh), with their sum. The pages, the
// data module and the report holder must outlive this object.
class TPrintCommands {
public:
    TPrintCommands(TDM &dm, TPRNForm &prnForm, TPeriodOverview &period,
                   TSettlementOverview &settlement);

    // One run of a report onto its printer: called with the progress to report each sheet to,
    // returns what the report's print returned (false when cancelled or failed).
    using PrintRun = std::function<bool(const TQuickRep::PageProgress &progress)>;

    // Shows the print dialog for printer; true when confirmed, and then printer holds the
    // choices. Defaults to showPrintDialog.
    std::function<bool(QPrinter &printer, QWidget *parent)> printDialog;
    // Runs a print while showing its progress; true when the print ran to its end and was not
    // cancelled. Defaults to printWithProgressWindow.
    std::function<bool(const PrintRun &run, QWidget *parent)> progressWindow;

    // What the print system answered to the job just given to printer: empty when it took
    // it, else the German message. Defaults to PrintSystem::lastRefusal.
    std::function<QString(const QString &printer)> printSystemRefusal;

    // The system's print dialog: printer or a PDF file, copies and page range, no selection.
    static bool showPrintDialog(QPrinter &printer, QWidget *parent);
    // A modal window "Drucken" whose button "Abbrechen" stops the run before the next sheet.
    static bool printWithProgressWindow(const PrintRun &run, QWidget *parent);

    // The period print, in the layout checked in the page's layout menu. Throws when the
    // printer fails.
    void PVOfficeButton3Click();
    // The settlement print. Throws, printing nothing, when no category is selected; throws
    // when the printer fails.
    void PVOfficeButton7Click();

    // The report the period print uses now: QuickRep3 or QuickRep1.
    TPeriodReport &periodReport() const;

    // Prints data, titled data.title, with report onto its printer: the title names the
    // document and the PDF file offered, the print dialog asks; once confirmed, readRows
    // fills in data's rows and sum, data gets the print moment and the report prints it in
    // the progress window. Report is any report with print(QPrinter &, const Data &,
    // const TQuickRep::PageProgress &) and printer(). Throws as runPrint.
    template<typename Report, typename Data>
    void print(Report &report, Data &data,
               const std::type_identity_t<std::function<void(Data &data)>> &readRows,
               QWidget *parent) {
        printSequence(
            report.printer(), data.title,
            [&] {
                readRows(data);
                data.printedAt = printedAt();
            },
            [&report, &data](const TQuickRep::PageProgress &progress) {
                return report.print(report.printer(), data, progress);
            },
            parent);
    }

    // Before the print dialog: the PDF file it offers, named after the report's title (the
    // printer's document name) in the folder of the last PDF or the user's documents; without
    // any printer on the machine the PDF file is preselected. Only for Qt's own dialog (not
    // on Windows and macOS).
    void offerPdfFile(QPrinter &printer) const;
    // Runs print onto printer in the progress window; a PDF file appears whole or not at all.
    // Throws when it failed without being cancelled, naming the file for a PDF, and when the
    // print system refused the job.
    void runPrint(QPrinter &printer, const PrintRun &print, QWidget *parent);
    // The moment a print is made, for "Ausdruck vom:", from the program's clock.
    QDateTime printedAt() const;

private:
    // The one sequence of every print: document name, PDF offer, dialog, then confirmed and,
    // unless the dialog was cancelled, the run.
    void printSequence(QPrinter &printer, const QString &title,
                       const std::function<void()> &confirmed, const PrintRun &run,
                       QWidget *parent);

    PeriodReportData &periodData(const TPeriodReport &report);
    // The rows of Daten; for the landscape layout with the lines the page's remarks memo
    // shows for each row's remarks.
    std::vector<PeriodReportData::Row> periodRows(const TPeriodReport &report) const;

    TDM &mDM;
    TPRNForm &mPRNForm;
    TPeriodOverview &mPeriod;
    TSettlementOverview &mSettlement;
    // What each report was last given; a title kept when the mode matches none.
    PeriodReportData mQuickRep3Data;
    PeriodReportData mQuickRep1Data;
    SettlementReportData mQuickRep2Data;
    QString mPdfFolder; // of the last PDF file written, for the next one
};
