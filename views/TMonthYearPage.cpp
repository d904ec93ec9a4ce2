/*
 * Lays out a page that reports on a month or a year and wires its filter bar, while the derived
 * class supplies refresh(). The constructor makes the bar and the period controls; addButtons()
 * has to follow from the derived constructor, because it makes the buttons and connects the period
 * choice to refresh(). Each refresh is expected to record its year text in mYearShown.
 */
#include "views/TMonthYearPage.h"

#include "views/ProgramIcons.h"
#include "views/ViewControls.h"
#include "widgets/PVOfficeButton.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TMonthYearPage::TMonthYearPage(QDate today, QWidget *parent) : QWidget(parent) {
    const auto [layout, filterBar] = makePageFrame(this);
    mLayout = layout;
    FilterBar = filterBar;
    const MonthYearControls period = makeMonthYearControls(FilterBar, today);
    ModeBox = period.mode;
    MonthBox = period.month;
    YearEdit = period.year.field;
    YearUpDown = period.year.spinner;
}

TMonthYearPage::~TMonthYearPage() {
    // The field loses the focus while the page is taken apart; that is no leaving.
    delete mYearLeftWatch;
}

void TMonthYearPage::addButtons(int x) {
    RefreshButton = makeToolButton(ProgramIcons::refresh(16), u"Aktualisieren"_s, FilterBar, x);
    PrintButton = makeToolButton(ProgramIcons::printer(16), u"Drucken"_s, FilterBar, x + 28);
    ExportButton =
        makeToolButton(ProgramIcons::exportFile(16), u"Exportieren …"_s, FilterBar, x + 55, 18);
    mYearLeftWatch = refreshOnPeriodChoice(
        this, ModeBox, MonthBox, {YearEdit, YearUpDown}, RefreshButton, [this] { applyModeRule(); },
        [this] { refresh(); });
    const auto typedYear = [this] {
        applyTypedYear();
    };
    requestWithTypedYear(PrintButton, this, typedYear, [this] { emit printRequested(); });
    requestWithTypedYear(ExportButton, this, typedYear, [this] { emit exportRequested(); });
}

void TMonthYearPage::applyModeRule() {
    MonthBox->setEnabled(ModeBox->currentIndex() == Monatlich);
}

void TMonthYearPage::applyTypedYear() {
    // With "2026" shown and "2027" typed the texts differ and refresh() runs before the print or
    // export; equal texts spare it.
    if (YearEdit->text() != mYearShown)
        refresh();
}
