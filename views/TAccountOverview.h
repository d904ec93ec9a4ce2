#pragma once

#include "rules/AccountSettings.h"
#include "store/TDataSetModel.h"
#include "store/TMemoryDataSet.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class TDM;
class TPVDBGrid;
class TPVOfficeButton;
class TUpDown;

// The page "Arbeitszeitkonto": target, worked time, credit for days off, difference and running
// balance per week or month of a year, or per year, in the look of the settlement page.
class TAccountOverview : public QWidget {
    Q_OBJECT

public:
    enum Mode { Woechentlich, Monatlich, Jaehrlich };

    TAccountOverview(TDM &dm, QWidget *parent = nullptr);
    ~TAccountOverview() override;

    TPVOfficeButton *FilterBar;
    QComboBox *ModeBox;
    TPVOfficeButton *RefreshButton;
    QLineEdit *YearEdit;
    TUpDown *YearUpDown;
    TPVOfficeButton *PrintButton;
    TPVOfficeButton *ExportButton;  // "Exportieren …"
    TPVOfficeButton *DaysOffButton; // "Abwesenheiten"
    QLabel *VacationLabel;          // "Resturlaub 2025: 12 Tage"
    TPVDBGrid *Grid;
    // "Stand heute (21.12.2026): Saldo +05:30" below the rows; hidden without an account.
    QLabel *TodayLabel;
    // How the shown year's vacation came about and what became of last year's rest, or
    // noAccountText; hidden when there is nothing to say.
    QLabel *VacationNote;
    QLabel *BalanceLabel;
    // Soll, Ist, Gutschrift and Differenz of the rows shown together, and the last Saldo (empty
    // without rows), as texts.
    std::array<QString, 5> Totals;

    // The rows shown: Zeitraum, Soll, Ist, Gutschrift, Differenz, Saldo as texts; the
    // Gutschrift of days off still to come is marked "(geplant)".
    TMemoryDataSet Periods;
    TDataSetModel PeriodsDS;

    // Computes the rows of the chosen mode and year. Throws on a year that is no whole number
    // and on database errors.
    void refresh();
    // In mode "Jährlich" the year field is disabled, in the others enabled.
    void applyModeRule();
    // "Arbeitszeitkonto: 2025 (wöchentlich)", the title of the page's printout: of the mode and
    // year the rows shown were computed for, whatever the controls hold now.
    QString title() const { return mTitle; }
    // Whether the last refresh found an account kept; without one the page offers no days off
    // and no remaining vacation, and there is nothing to print or export.
    bool accountShown() const { return mAccountShown; }
    // "Feiertage: Bayern" of the last refresh.
    QString holidayState() const { return mHolidayState; }
    static QString noAccountText();
    // The text of VacationNote for year; empty when its vacation is the whole year's and
    // nothing was left of the year before.
    static QString vacationNoteText(const AccountSettings &settings, int year);

signals:
    void printRequested();
    void exportRequested();
    void daysOffRequested();

private:
    // Refreshes when the year field holds another year than the rows were computed for.
    void applyTypedYear();

    TDM &mDM;
    QString mTitle;
    QString mYearShown; // the year field's text the rows were computed for
    QObject *mYearLeft; // refreshes when the year field is left
    bool mAccountShown = false;
    QString mHolidayState;
};
