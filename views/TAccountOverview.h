#pragma once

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
    QLabel *TodayLabel; // "Stand heute (21.12.2026): Saldo +05:30" below the rows; empty without an
                        // account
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
    // "Arbeitszeitkonto 2025 (wöchentlich)", the title of the page's printout: of the mode and
    // year the rows shown were computed for, whatever the controls hold now.
    QString title() const { return mTitle; }

signals:
    void printRequested();
    void exportRequested();
    void daysOffRequested();

private:
    void applyModeRule();

    // Refreshes when the year field holds another year than the rows were computed for.
    void applyTypedYear();

    TDM &mDM;
    QString mTitle;
    QString mYearShown; // the year field's text the rows were computed for
    QObject *mYearLeft; // refreshes when the year field is left
};
