/*
 * Shows the working-time account as one row per week, month or year, with totals, vacation texts
 * and today's balance around them. The work is done in refresh: it reads mode and year from the
 * controls, has the account compute the periods, turns them into texts for Periods, which feeds
 * the grid through PeriodsDS, and then updates the labels. The constructor ties it to the controls
 * and to written entries but does not call it itself. mYearShown keeps the year text of the last
 * computed rows, by which applyTypedYear sees whether they are out of date.
 */
#include "views/TAccountOverview.h"

#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "views/BalanceLabel.h"
#include "views/ProgramIcons.h"
#include "views/TUpDown.h"
#include "views/ViewControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/StatusText.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The order counts: refresh fills each row by position in this order, and the first name gets the
// left-aligned field.
const QStringList fieldNames{u"Zeitraum"_s,   u"Soll"_s,      u"Ist"_s,
                             u"Gutschrift"_s, u"Differenz"_s, u"Saldo"_s};

QString periodText(TAccountOverview::Mode mode, const AccountPeriod &period) {
    const auto day = [](QDate date) {
        return date.toString(u"dd.MM.yyyy"_s);
    };
    // What number means depends on the mode: the calendar week, the month or the year itself.
    switch (mode) {
    case TAccountOverview::Woechentlich:
        return u"Kalenderwoche: %1 (%2 – %3)"_s.arg(period.number)
            .arg(day(period.first), day(period.last));
    case TAccountOverview::Monatlich:
        return TDM::monthName(period.number) + QString::number(period.first.year());
    case TAccountOverview::Jaehrlich:
        return u"Jahr: "_s + QString::number(period.number);
    }
    return {};
}

// The credit, and days off still to come marked as planned: "08:00 + 16:00 (geplant)".
QString creditText(const AccountPeriod &period) {
    // Credit alone gives "08:00", planned days alone "16:00 (geplant)"; the two are joined with a
    // plus only when both are above zero.
    if (period.planned <= 0)
        return DauerText(period.credit);
    const QString planned = DauerText(period.planned) + u" (geplant)"_s;
    return period.credit > 0 ? DauerText(period.credit) + u" + "_s + planned : planned;
}

} // namespace

TAccountOverview::TAccountOverview(TDM &dm, QWidget *parent)
    : QWidget(parent), Periods(u"Arbeitszeitkonto"_s), PeriodsDS(&Periods), mDM(dm) {
    for (const QString &name : fieldNames) {
        TFieldDef def;
        def.name = name;
        def.size = 60;
        def.alignment = name == fieldNames.constFirst() ? Qt::AlignLeft : Qt::AlignRight;
        Periods.addField(def);
    }

    const auto [layout, filterBar] = makePageFrame(this);
    FilterBar = filterBar;
    QLabel *modeLabel = makeLabel(u"Zeitraum:"_s, FilterBar, 8);
    // The entries must keep the order of the enum Mode, because the box's index is used as the
    // mode.
    ModeBox = makeChooser({u"Wöchentlich"_s, u"Monatlich"_s, u"Jährlich"_s}, FilterBar, 76, 100);
    labelField(modeLabel, ModeBox);
    RefreshButton = makeToolButton(ProgramIcons::refresh(16), u"Aktualisieren"_s, FilterBar, 182);
    QLabel *yearLabel = makeLabel(u"Anzeigejahr:"_s, FilterBar, 220);
    const YearControls year = makeYearControls(FilterBar, 296, yearLabel);
    YearEdit = year.field;
    YearUpDown = year.spinner;
    YearUpDown->setRange(1900, 2999);
    // The page opens on its weeks, and weeks run by ISO year: from 1 to 3 January the week that
    // holds today may still be the old year's last.
    int weekYear = 0;
    // On 01.01.2027, a Friday, the week is 53 and weekYear becomes 2026, so the field opens on
    // 2026 although the date says 2027.
    dm.clock()().date().weekNumber(&weekYear);
    YearUpDown->setPosition(weekYear);
    PrintButton = makeToolButton(ProgramIcons::printer(16), u"Drucken"_s, FilterBar, 364);
    ExportButton =
        makeToolButton(ProgramIcons::exportFile(16), u"Exportieren …"_s, FilterBar, 364 + 27, 18);
    DaysOffButton = new TPVOfficeButton(FilterBar);
    applyPVOfficeScheme(*DaysOffButton, PVOfficeScheme::CommandButton);
    DaysOffButton->setCaption(u"Abwesenheiten"_s);
    // QRect::right() is the last pixel inside the button, so + 4 leaves a gap of three pixels.
    DaysOffButton->setGeometry(ExportButton->geometry().right() + 4, 11, 100, 20);
    DaysOffButton->setKeyboardActivatable(true);
    DaysOffButton->setAccessibleName(u"Abwesenheiten"_s);
    VacationLabel = makeLabel(QString(), FilterBar, DaysOffButton->geometry().right() + 10);
    VacationLabel->setFixedWidth(200);

    Grid = makeGrid(PeriodsDS, this);
    Grid->setAccessibleName(u"Arbeitszeitkonto"_s);
    Grid->setReadOnly(true);
    Grid->setColumns({{u"Zeitraum"_s, u"Zeitraum"_s, 260},
                      // Room for planned days off: "08:00 + 24:00 (geplant)".
                      {u"Soll"_s, u"Soll"_s, 65},
                      {u"Ist"_s, u"Ist"_s, 65},
                      {u"Gutschrift"_s, u"Gutschrift"_s, 125},
                      {u"Differenz"_s, u"Differenz"_s, 65},
                      {u"Saldo"_s, u"Saldo"_s, 65}});
    layout->addWidget(Grid, 1);
    TodayLabel = new QLabel(this);
    TodayLabel->setContentsMargins(8, 2, 8, 2);
    // Read as shown: with its date and balance.
    layout->addWidget(TodayLabel);
    TodayLabel->hide(); // until a refresh finds an account
    VacationNote = new QLabel(this);
    VacationNote->setContentsMargins(8, 0, 8, 2);
    VacationNote->setWordWrap(true);
    layout->addWidget(VacationNote);
    VacationNote->hide();
    TPVOfficeButton *sumBar = makeBar(PVOfficeScheme::SumBar, 20, this);
    layout->addWidget(sumBar);
    BalanceLabel = addBalanceLabel(*sumBar, dm);

    // A typed year applies when the field is left, and before the rows are printed or exported.
    mYearLeft = refreshOnPeriodChoice(
        this, ModeBox, nullptr, year, RefreshButton, [this] { applyModeRule(); },
        [this] { refresh(); });
    const auto typedYear = [this] {
        applyTypedYear();
    };
    requestWithTypedYear(PrintButton, this, typedYear, [this] { emit printRequested(); });
    requestWithTypedYear(ExportButton, this, typedYear, [this] { emit exportRequested(); });
    connect(DaysOffButton, &TPVOfficeButton::clicked, this, &TAccountOverview::daysOffRequested);
    followWrittenEntries(this, dm.Entries, guarded([this] { refresh(); }));
    applyModeRule();
}

// The body runs before the members and the child widgets are destroyed, so with mYearLeft gone a
// late loss of focus cannot call refresh on a page half taken apart.
TAccountOverview::~TAccountOverview() {
    // The field loses the focus while the page is taken apart; that is no leaving.
    delete mYearLeft;
}

void TAccountOverview::applyModeRule() {
    YearEdit->setEnabled(ModeBox->currentIndex() != Jaehrlich);
}

// Compares texts, not numbers, and does nothing while the field is disabled, since the yearly rows
// do not depend on it. If refresh throws while computing the rows, mYearShown keeps its old text
// and the next call tries again.
void TAccountOverview::applyTypedYear() {
    if (YearEdit->isEnabled() && YearEdit->text() != mYearShown)
        refresh();
}

void TAccountOverview::refresh() {
    // A box without a selection has index -1, which becomes Woechentlich.
    const auto mode = Mode(std::clamp(ModeBox->currentIndex(), 0, 2));
    const QString typed = YearEdit->text();
    // The yearly view covers all years and passes 0 without reading the field, so text there that
    // is no number cannot make it throw.
    const int year = mode == Jaehrlich ? 0 : wholeNumber(typed);
    TWorkingTimeAccount &konto = mDM.Account;
    std::vector<QVariantList> rows;
    double target = 0;
    double worked = 0;
    double credit = 0;
    double differences = 0;
    QString balance;
    // Rows and sums are collected in local variables first. If the account throws here, the grid,
    // Totals and mTitle still belong together, showing the last period that was computed.
    for (const AccountPeriod &period : konto.periods(mode == Woechentlich ? AccountMode::Weeks
                                                     : mode == Monatlich  ? AccountMode::Months
                                                                          : AccountMode::Years,
                                                     year)) {
        target += period.target;
        worked += period.worked;
        credit += period.credit;
        differences += period.difference();
        // Overwritten in each round, not summed: a balance is a running value, so the last
        // period's counts. Without periods it stays empty.
        balance = BalanceText(period.balance);
        rows.push_back({periodText(mode, period), DauerText(period.target),
                        DauerText(period.worked), creditText(period),
                        BalanceText(period.difference()), BalanceText(period.balance)});
    }
    Totals = {DauerText(target), DauerText(worked), DauerText(credit), BalanceText(differences),
              balance};

    // Indexed by mode, so the order must follow the enum.
    static const char16_t *const modes[] = {u"wöchentlich", u"monatlich", u"jährlich"};
    // In the form of the other reports' titles: "Monatsübersicht: Januar 2027".
    mTitle = mode == Jaehrlich ? u"Arbeitszeitkonto: alle Jahre"_s
                               : u"Arbeitszeitkonto: %1 (%2)"_s.arg(
                                     QString::number(year), QString::fromUtf16(modes[mode]));
    Periods.Close();
    Periods.setRows(std::move(rows));
    Periods.Open();
    mYearShown = typed;

    mAccountShown = konto.kept();
    mHolidayState = holidayStateLine(konto.settings().state);
    // The yearly view has no chosen year, so the vacation shown is that of the current one.
    const int vacationYear = mode == Jaehrlich ? konto.today().year() : year;
    showStatusText(*VacationLabel, mAccountShown ? u"Resturlaub %1: %2 Tage"_s.arg(vacationYear)
                                                       .arg(konto.remainingVacation(vacationYear))
                                                 : QString());
    DaysOffButton->setVisible(mAccountShown);
    // Without an account the note below the rows says so.
    showStatusText(*VacationNote, mAccountShown ? vacationNoteText(konto.settings(), vacationYear)
                                                : noAccountText());
    mDM.accountChanged();
    // The last row shown may end before or after today.
    showStatusText(*TodayLabel, mAccountShown ? u"Stand heute (%1): Saldo %2"_s.arg(
                                                    konto.today().toString(u"dd.MM.yyyy"_s),
                                                    BalanceText(konto.balance()))
                                              : QString());
    // Has to come after accountChanged: BalanceLabel also listens to the balance signals, and one
    // sent during that call would replace this text, with an empty caption when there is no
    // balance.
    if (!mAccountShown)
        showStatusText(*BalanceLabel,
                       u"Kein Arbeitszeitkonto eingerichtet (Optionen: Arbeitszeit)"_s);
}

QString TAccountOverview::vacationNoteText(const AccountSettings &settings, int year) {
    const auto days = [](int n) {
        return n == 1 || n == -1 ? u"%1 Tag"_s.arg(n) : u"%1 Tage"_s.arg(n);
    };
    QStringList sentences;
    VacationBasis basis = VacationBasis::None;
    // basis is filled by the call and tells how the entitlement came about; just PartYear and Set
    // get a sentence, any other basis leaves the year unmentioned.
    const int entitlement = vacationEntitlement(settings, year, &basis);
    if (basis == VacationBasis::PartYear)
        sentences << u"Urlaub %1 ab dem %2: %3 der %4 Urlaubstage, ein Zwölftel je vollem Monat "
                     u"(§ 5 BUrlG)."_s.arg(
                         QString::number(year), settings.firstDay.toString(u"dd.MM.yyyy"_s),
                         QString::number(entitlement), QString::number(settings.vacationDays));
    else if (basis == VacationBasis::Set)
        sentences << u"Urlaub %1: %2, eingetragen."_s.arg(QString::number(year), days(entitlement));
    // Looks back only if the account already ran in the year before: with a first day in 2025, the
    // note for 2026 speaks of 2025, the note for 2025 does not speak of 2024. The validity check
    // is needed because an invalid QDate has year 0, which would pass the comparison.
    if (settings.firstDay.isValid() && year - 1 >= settings.firstDay.year()) {
        const int rest = remainingVacationDays(settings, year - 1);
        const int carried = settings.vacationYears.value(year).carriedOver;
        const QString last = QString::number(year - 1);
        // A carry-over is told first, even if days are left: 3 carried of 5 give "Aus 2025
        // übertragen: 3 Tage (Rest 2025: 5 Tage)". Without one, a rest of 5 brings the hint to
        // enter it, a rest of -2 is told as 2 days too many, and 0 adds nothing.
        if (carried > 0)
            sentences << u"Aus %1 übertragen: %2 (Rest %1: %3)."_s.arg(last, days(carried),
                                                                       days(rest));
        else if (rest > 0)
            sentences << u"Der Resturlaub %1 (%2) ist nicht übertragen; einen Übertrag tragen Sie "
                         u"unter „Abwesenheiten“ ein."_s.arg(last, days(rest));
        else if (rest < 0)
            sentences << u"%1 wurden %2 mehr genommen, als zustanden."_s.arg(last, days(-rest));
    }
    return sentences.join(u' ');
}

QString TAccountOverview::noAccountText() {
    return u"Es ist kein Arbeitszeitkonto eingerichtet. Sie richten es in der Gruppe „Optionen“ "
           u"mit „Arbeitszeit“ ein."_s;
}
