/*
 * Lists the findings of the working-time check for a month or a whole year. Both showPeriod and a
 * change to the entries end in refresh, which reads the period from the controls, asks mDM.Law for
 * its findings and turns each into one row of Befunde, shown by the grid through BefundeDS. From
 * the same period and the account's settings it then builds title, subtitle and summary. A bad
 * year throws before anything is replaced, so the old rows and texts stay.
 */
#include "views/TLawOverview.h"

#include "rules/EConvertError.h"
#include "rules/Holidays.h"
#include "store/TDM.h"
#include "views/BalanceLabel.h"
#include "views/LawFindingTexts.h"
#include "views/TPeriodOverview.h"
#include "views/TUpDown.h"
#include "views/ViewControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// The order of the values refresh puts into each row. The grid leaves out "Tag": it holds the
// plain date of the finding, while "Datum" may hold a calendar week instead.
const QStringList TLawOverview::fields{u"Datum"_s, u"Tag"_s,  u"Paragraph"_s,
                                       u"Regel"_s, u"Wert"_s, u"Grenze"_s};

TLawOverview::TLawOverview(TDM &dm, QWidget *parent)
    : TMonthYearPage(dm.clock()().date(), parent), Befunde(u"Befunde"_s), BefundeDS(&Befunde),
      mDM(dm) {
    setAccessibleName(u"Arbeitszeitgesetz"_s);
    for (const QString &name : fields) {
        TFieldDef def;
        def.name = name;
        def.size = 80;
        Befunde.addField(def);
    }

    addButtons(330);
    SettingsLabel = makeLabel(QString(), FilterBar, 420);

    FindingGrid = makeGrid(BefundeDS, this);
    FindingGrid->setAccessibleName(u"Befunde"_s);
    FindingGrid->setReadOnly(true);
    FindingGrid->setColumns({{u"Datum"_s, u"Datum"_s, 150},
                             {u"Paragraph"_s, u"§"_s, 34},
                             {u"Regel"_s, u"Regel"_s, 185},
                             {u"Wert"_s, u"Wert"_s, 115},
                             {u"Grenze"_s, u"Grenze"_s, 150}});
    mLayout->addWidget(FindingGrid, 1);
    TPVOfficeButton *sumBar = makeBar(PVOfficeScheme::SumBar, 20, this);
    mLayout->addWidget(sumBar);
    SummaryLabel = makeLabel(QString(), sumBar, 8);
    SummaryLabel->move(8, 2);
    addBalanceLabel(*sumBar, dm);

    followWrittenEntries(this, dm.Entries, guarded([this] { refresh(); }));
    applyModeRule();
}

// Sets the controls first, because refresh takes the period from them and not from these
// arguments. A month outside 1 to 12 is moved to the nearest one, so 0 shows January.
void TLawOverview::showPeriod(Mode mode, int year, int month) {
    ModeBox->setCurrentIndex(mode);
    MonthBox->setCurrentIndex(std::clamp(month, 1, 12) - 1);
    YearUpDown->setPosition(year);
    applyModeRule();
    refresh();
}

void TLawOverview::refresh() {
    const auto mode = Mode(std::clamp(ModeBox->currentIndex(), 0, 1));
    const int year = wholeNumber(YearEdit->text());
    const int month = MonthBox->currentIndex() + 1;
    const QDate first = mode == Monatlich ? QDate(year, month, 1) : QDate(year, 1, 1);
    // A year the calendar does not have (0) would show as one without findings.
    if (!first.isValid())
        throw EConvertError(
            u"„%1“ ist kein Jahr, dessen Einträge geprüft werden können."_s.arg(YearEdit->text()));
    // Going one month on and one day back finds the month's length, leap years included:
    // 01.02.2027 gives 01.03., then 28.02.
    const QDate last = mode == Monatlich ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
    // Kept beside the rows, which are made from it one by one in the same order.
    mFindings = mDM.Law.period(first, last);

    std::vector<QVariantList> rows;
    rows.reserve(mFindings.size());
    for (const WorkingTimeLaw::Finding &finding : mFindings)
        rows.push_back({LawFindingTexts::when(finding), finding.day.toString(u"dd.MM.yyyy"_s),
                        LawFindingTexts::paragraph(finding.rule),
                        LawFindingTexts::rule(finding.rule), LawFindingTexts::figure(finding),
                        LawFindingTexts::limit(finding)});
    Befunde.Close();
    Befunde.setRows(std::move(rows));
    Befunde.Open();

    // The index is within range here: in mode Monatlich a month outside 1 to 12 would have made
    // first invalid above.
    const QString period =
        mode == Monatlich ? TPeriodOverview::monthNames[month - 1] + u' ' + QString::number(year)
                          : QString::number(year);
    mTitle = u"Arbeitszeitgesetz "_s + period;
    const AccountSettings &account = mDM.Account.settings();
    // Stays as it is when the account's state matches none of the known codes.
    QString state = u"keine Feiertage"_s;
    for (const Holidays::State &known : Holidays::states())
        if (known.code == account.state)
            state = u"Feiertage: "_s + known.name;
    // The label beside the buttons breaks its lines at ", ", so this separator must stay between
    // the two parts.
    mSubtitle = (account.shortRest ? u"Ruhezeit mindestens 10 Stunden (§ 5 Abs. 2), "_s
                                   : u"Ruhezeit mindestens 11 Stunden, "_s) +
                state;
    mSummary =
        mFindings.empty()
            ? u"Keine Befunde: Die Einträge von %1 halten die geprüften Regeln ein."_s.arg(period)
        : mFindings.size() == 1 ? u"1 Befund"_s
                                : u"%1 Befunde"_s.arg(mFindings.size());
    // One line each, so that both fit beside the buttons at the window's smallest width.
    SettingsLabel->setText(QString(mSubtitle).replace(u", "_s, u"\n"_s));
    // The label must have its new size before it is centred: 30 pixels in a bar of 40 start at 5.
    SettingsLabel->adjustSize();
    SettingsLabel->move(SettingsLabel->x(), (FilterBar->height() - SettingsLabel->height()) / 2);
    SummaryLabel->setText(mSummary);
    SummaryLabel->adjustSize();
    mYearShown = YearEdit->text();
}
