/*
 * Adds up surcharge hours per band for a month or a year and shows the sums above and the single
 * entries or months below. refresh() does the whole path: it reads the controls, loads the
 * entries, has PayrollBands sum their shifts and refills both data sets. A changed wage goes
 * through applyWage() into the account settings and then into refresh(), so the amounts rest on
 * the stored wage, not on the field's text. Until shareCategories() has been called, every
 * category choice reads with ID 0.
 */
#include "views/TPayrollOverview.h"

#include "rules/TimeArithmetic.h"
#include "store/CsvExport.h"
#include "store/PayrollEntries.h"
#include "store/TDM.h"
#include "views/BalanceLabel.h"
#include "views/TPeriodOverview.h"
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
using PayrollBands::Band;
using PayrollBands::Minutes;

namespace {

void declare(TMemoryDataSet &dataSet, const QStringList &names) {
    for (const QString &name : names) {
        TFieldDef def;
        def.name = name;
        def.size = 60;
        def.alignment = name == names.constFirst() ? Qt::AlignLeft : Qt::AlignRight;
        dataSet.addField(def);
    }
}

// Minutes as a fraction of a day, the form DauerText() and hoursText() are given here: 90 minutes
// make 90 / 1440 = 0.0625.
double durationOf(qint64 minutes) {
    return double(minutes) / 1440;
}

// The detail grid leaves a band without minutes empty, so the bands an entry has stand out.
QVariantList detailRow(const QString &when, const QString &von, const QString &bis,
                       const Minutes &minutes) {
    QVariantList row{when, von, bis};
    for (const qint64 m : minutes)
        row << (m > 0 ? DauerText(durationOf(m)) : QString());
    return row;
}

QString timeText(double value) {
    return timeFromValue(value).toString(u"HH:mm"_s);
}

} // namespace

const QStringList TPayrollOverview::bandFields = CsvExport::payrollHeader();
// The constructor picks these by band number and detailRow() appends its cells in band order, so
// the names must follow the order of Band, one for each band.
const QStringList TPayrollOverview::detailFields{u"Nacht25"_s, u"Nacht40"_s, u"Sonntag50"_s,
                                                 u"Feiertag125"_s, u"Feiertag150"_s};

TPayrollOverview::TPayrollOverview(TDM &dm, QWidget *parent)
    : TMonthYearPage(dm.clock()().date(), parent), Bands(u"Zuschläge"_s), BandsDS(&Bands),
      Details(u"Einträge"_s), DetailsDS(&Details), mDM(dm) {
    setAccessibleName(u"Zuschläge"_s);
    declare(Bands, bandFields);
    declare(Details, QStringList{u"Datum"_s, u"Von"_s, u"Bis"_s} + detailFields);

    CategoryBox = makeChooser({u"ALLE"_s}, FilterBar, 328, 130);
    CategoryBox->setAccessibleName(u"Kategorie"_s);
    addButtons(464);

    TPVOfficeButton *wageBar = makeBar(PVOfficeScheme::FilterBar, 41, this);
    mLayout->addWidget(wageBar);
    // The unit in the label, so a screen reader hears it with the field's name.
    QLabel *wageLabel = makeLabel(u"Grundlohn je Stunde (€):"_s, wageBar, 8);
    WageEdit = makeYearField(wageBar, 0); // a plain field like the year's, wider
    WageEdit->setGeometry(wageLabel->geometry().right() + 8, 10, 70, 21);
    WageEdit->setAlignment(Qt::AlignRight);
    WageEdit->setMaxLength(9);
    labelField(wageLabel, WageEdit);
    WageHint = new QLabel(wageBar);
    WageHint->setGeometry(WageEdit->geometry().right() + 6, 10, 400, 21);

    BandGrid = makeGrid(BandsDS, this);
    BandGrid->setAccessibleName(u"Zuschläge"_s);
    BandGrid->setReadOnly(true);
    BandGrid->setColumns({{u"Zuschlag"_s, u"Zuschlag"_s, 160},
                          {u"Dauer"_s, u"Dauer"_s, 90},
                          {u"Stunden"_s, u"Stunden"_s, 90},
                          {u"Steuerfrei"_s, u"Steuerfrei höchstens (€)"_s, 170}});
    BandGrid->setFixedHeight(7 * 22 + 4);
    mLayout->addWidget(BandGrid);
    mLayout->addWidget(makeBar(PVOfficeScheme::FilterBar, 16, this, u" Einzeln"_s));
    DetailGrid = makeGrid(DetailsDS, this);
    DetailGrid->setAccessibleName(u"Zuschläge einzeln"_s);
    DetailGrid->setReadOnly(true);
    QList<TPVDBGridColumn> columns{
        {u"Datum"_s, u"Datum"_s, 100}, {u"Von"_s, u"Von"_s, 42}, {u"Bis"_s, u"Bis"_s, 42}};
    for (int band = 0; band < PayrollBands::bandCount; ++band)
        columns.append({detailFields[band], PayrollBands::caption(Band(band)), 90});
    DetailGrid->setColumns(columns);
    mLayout->addWidget(DetailGrid, 1);
    TPVOfficeButton *sumBar = makeBar(PVOfficeScheme::SumBar, 20, this);
    mLayout->addWidget(sumBar);
    addBalanceLabel(*sumBar, dm);

    // Return and leaving the field share this handler. A Return that took the wage clears the
    // modified flag, so leaving the field afterwards does nothing more.
    const auto wage = guarded([this] { applyWage(); });
    mWageLeftWatch = whenLeft(WageEdit, wage);
    connect(CategoryBox, &QComboBox::activated, this, guarded([this] { refresh(); }));
    connect(WageEdit, &QLineEdit::returnPressed, this, wage);
    applyModeRule();
}

TPayrollOverview::~TPayrollOverview() {
    // The field loses the focus while the page is taken apart; that is no leaving.
    delete mWageLeftWatch;
}

// Only the address of ids is kept, so that list must outlive this page and stay in step with the
// names: the chooser's index is used as the index into it.
void TPayrollOverview::shareCategories(QComboBox &names, const QStringList &ids) {
    CategoryBox->setModel(names.model());
    CategoryBox->setCurrentIndex(0);
    mCategoryIds = &ids;
}

// A field the user has changed keeps its text, so a refresh set off by another control does not
// wipe a half-typed wage. The hint goes by the stored wage instead.
void TPayrollOverview::showWage() {
    const std::optional<qint64> cents = mDM.Account.settings().basicWageCents;
    if (!WageEdit->isModified())
        WageEdit->setText(cents ? PayrollBands::euroText(*cents) : QString());
    showStatusText(*WageHint, !cents ? u"leer: nur Stunden, keine Beträge"_s
                              : *cents > PayrollBands::wageLimitCents
                                  ? u"angesetzt mit höchstens 50,00 €"_s
                                  : QString());
}

void TPayrollOverview::applyWage() {
    // Leaving the field untouched changes nothing.
    if (!WageEdit->isModified())
        return;
    std::optional<qint64> cents;
    if (!PayrollBands::wageFromText(WageEdit->text(), &cents)) {
        showErrorBox(u"„%1“ ist kein gültiger Grundlohn je Stunde.\n\nBitte einen Betrag in Euro "
                     u"wie 15,50 eingeben oder das Feld leeren; gespeichert wurde nichts."_s.arg(
                         WageEdit->text().trimmed()));
        WageEdit->setFocus();
        return;
    }
    // Only a differing wage is written; two empty values count as equal. The refresh below runs
    // either way and puts a retyped amount back into its usual form.
    if (cents != mDM.Account.settings().basicWageCents)
        mDM.Account.storeBasicWage(cents);
    // Cleared before the refresh, because showWage() leaves a modified field alone. If storing
    // throws, the flag stays set and the next Return or leaving tries again.
    WageEdit->setModified(false);
    refresh();
}

void TPayrollOverview::refresh() {
    const auto mode = Mode(std::clamp(ModeBox->currentIndex(), 0, 1));
    const int year = wholeNumber(YearEdit->text());
    // The chooser counts from zero, so index 2 is month 3, March; 0 asks for the whole year.
    const int month = mode == Monatlich ? MonthBox->currentIndex() + 1 : 0;
    // The shared names were filled anew (start-up, another database).
    if (CategoryBox->currentIndex() < 0 && CategoryBox->count() > 0)
        CategoryBox->setCurrentIndex(0);
    const int category = CategoryBox->currentIndex();
    // ALLE at index 0, a missing ID list and an index beyond its end all give 0, which names no
    // single category.
    const qint64 categoryId = mCategoryIds && category > 0 && category < mCategoryIds->size()
                                  ? mCategoryIds->at(category).toLongLong()
                                  : 0;
    const AccountSettings &account = mDM.Account.settings();
    // The results of the last refresh are replaced only after this read, so an error here or in
    // the year's text leaves title, totals and grids as they were.
    const std::vector<PayrollEntry> entries =
        PayrollEntries::read(mDM.ADOConnection1, year, month, categoryId);
    std::vector<PayrollBands::Shift> shifts;
    shifts.reserve(entries.size());
    // Shifts keep the order of the entries, so index i means the same entry in entries, shifts and
    // period.shifts below.
    for (const PayrollEntry &entry : entries)
        shifts.push_back(PayrollBands::shiftOf(entry.datum, entry.von, entry.bis));
    const PayrollBands::Period period = PayrollBands::sumPeriod(shifts, account.state);
    mTotal = period.total;
    mShownMode = mode;

    std::vector<QVariantList> details;
    if (mode == Monatlich) {
        details.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            details.push_back(detailRow(shifts[i].day.toString(u"dd.MM.yyyy"_s),
                                        timeText(entries[i].von), timeText(entries[i].bis),
                                        period.shifts[i]));
    } else {
        // Thirteen slots let the month number serve as the index; slot 0 stays unused. Each of the
        // twelve months gets a row, even one without minutes.
        std::array<Minutes, 13> months{};
        for (size_t i = 0; i < shifts.size(); ++i)
            PayrollBands::add(months[size_t(shifts[i].day.month())], period.shifts[i]);
        for (int m = 1; m <= 12; ++m)
            details.push_back(
                detailRow(TPeriodOverview::monthNames[m - 1] + u' ' + QString::number(year), {}, {},
                          months[size_t(m)]));
    }
    DetailGrid->setColumnTitle(0, mode == Monatlich ? u"Datum"_s : u"Monat"_s);

    const std::optional<qint64> wage = account.basicWageCents;
    std::vector<QVariantList> bands;
    qint64 allCents = 0;
    qint64 allMinutes = 0;
    for (int band = 0; band < PayrollBands::bandCount; ++band) {
        const qint64 minutes = period.total[size_t(band)];
        // This is the sum of the band hours, not the time worked: a minute that counts in two
        // bands enters it twice.
        allMinutes += minutes;
        const qint64 cents = wage ? PayrollBands::taxFreeCents(Band(band), minutes, *wage) : 0;
        // Adding the cents of each band as shown keeps the last row in agreement with the rows
        // above it.
        allCents += cents;
        bands.push_back({PayrollBands::caption(Band(band)), DauerText(durationOf(minutes)),
                         CsvExport::hoursText(durationOf(minutes)),
                         wage ? PayrollBands::euroText(cents) : QString()});
    }
    // The hours of every band together, with a wage also their tax-free amounts.
    bands.push_back({u"Gesamt"_s, DauerText(durationOf(allMinutes)),
                     CsvExport::hoursText(durationOf(allMinutes)),
                     wage ? PayrollBands::euroText(allCents) : QString()});

    mTitle = mode == Monatlich
                 ? u"Zuschläge: %1 %2"_s.arg(TPeriodOverview::monthNames[month - 1]).arg(year)
                 : u"Zuschläge: %1"_s.arg(year);
    QStringList subtitle{u"Kategorie: "_s + CategoryBox->currentText()};
    subtitle << (wage ? u"Grundlohn je Stunde: %1 €"_s.arg(PayrollBands::euroText(*wage))
                      : u"ohne Grundlohn"_s);
    subtitle << holidayStateLine(account.state);
    mSubtitle = subtitle.join(u", "_s);

    Bands.Close();
    Bands.setRows(std::move(bands));
    Bands.Open();
    Details.Close();
    Details.setRows(std::move(details));
    Details.Open();
    // Noted only once the rows are in place, so a newly typed year whose refresh failed still
    // differs from it and a print or export tries again.
    mYearShown = YearEdit->text();
    showWage();
}
