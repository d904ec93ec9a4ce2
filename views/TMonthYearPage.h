#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QVBoxLayout;
class TPVOfficeButton;
class TUpDown;

// A page of a month or a year: on its filter bar "Zeitraum:" with "Monatlich" and "Jährlich",
// the month and the year, then the refresh, print and export buttons where the page puts them;
// choosing a period refreshes, a print or export takes a typed year first.
class TMonthYearPage : public QWidget {
    Q_OBJECT

public:
    enum Mode { Monatlich, Jaehrlich };

    ~TMonthYearPage() override;

    TPVOfficeButton *FilterBar;
    QComboBox *ModeBox;
    QComboBox *MonthBox;
    QLineEdit *YearEdit;
    TUpDown *YearUpDown;
    TPVOfficeButton *RefreshButton = nullptr;
    TPVOfficeButton *PrintButton = nullptr;
    TPVOfficeButton *ExportButton = nullptr; // "Exportieren …"

    // Computes the chosen month or year. Throws on a year that is no whole number and on
    // database errors.
    virtual void refresh() = 0;

signals:
    void printRequested();
    void exportRequested();

protected:
    // The page's column and the period controls on today's month and year.
    TMonthYearPage(QDate today, QWidget *parent);

    // The three buttons from x on the filter bar, and the wiring of the period controls.
    void addButtons(int x);
    void applyModeRule();

    QVBoxLayout *mLayout;
    QString mYearShown; // the year field's text of the last refresh

private:
    // Before a print or export: a year typed but not yet shown is computed first.
    void applyTypedYear();

    QObject *mYearLeftWatch = nullptr;
};
