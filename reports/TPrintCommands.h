#pragma once

#include "reports/PeriodReportData.h"
#include "reports/SettlementReportData.h"
#include "reports/TQuickRep.h"

#include <functional>

class QPrinter;
class QWidget;
class TDM;
class TPeriodOverview;
class TPeriodReport;
class TPRNForm;
class TSettlementOverview;

// The print commands of the two overview pages: compose title, category line and sum from the
// page's controls, ask the print dialog and print the rows the data module's dataset holds, as
// they stand (the print does not refresh). The pages, the data module and the report holder
// must outlive this object.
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

    // The system's print dialog: printer, copies and page range, no selection, no print to
    // file (a PDF printer of the system is a printer like any other).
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

    // Runs print in the progress window. Throws when it failed without being cancelled.
    void runPrint(const PrintRun &print, QWidget *parent) const;

private:
    PeriodReportData &periodData(const TPeriodReport &report);
    // The rows of Daten; for the landscape layout with the lines the page's remarks memo
    // shows for each row, read by moving Daten's cursor across the rows and back.
    std::vector<PeriodReportData::Row> periodRows(const TPeriodReport &report) const;

    TDM &mDM;
    TPRNForm &mPRNForm;
    TPeriodOverview &mPeriod;
    TSettlementOverview &mSettlement;
    // What each report was last given; a title kept when the mode matches none.
    PeriodReportData mQuickRep3Data;
    PeriodReportData mQuickRep1Data;
    SettlementReportData mQuickRep2Data;
};
