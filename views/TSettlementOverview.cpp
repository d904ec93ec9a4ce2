/*
 * Builds the settlement page and keeps its rows and grand total in step with the filters. Whatever
 * asks for new rows ends in PVOfficeButton11Click, which closes the dataset, opens what
 * statement() makes of the choosers and the year, records that selection and sums the rows for the
 * column title. The record is what applyTypedYear compares the year field with, so leaving the
 * field, printing and exporting select again only for a changed year. The handlers that refresh
 * are wrapped in guarded, because a year that is no number throws.
 */
#include "views/TSettlementOverview.h"

#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "store/ViewStatements.h"
#include "views/BalanceLabel.h"
#include "views/ProgramIcons.h"
#include "views/TUpDown.h"
#include "views/ViewControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// QWidget destroys the child widgets only after this class's own members are gone, so a handler
// run by then would read a destroyed mLastRefresh.
TSettlementOverview::~TSettlementOverview() {
    // The field loses the focus while the page is taken apart; that is no leaving.
    delete mYearLeft;
}

TSettlementOverview::TSettlementOverview(TDM &dm, QWidget *parent) : QWidget(parent), mDM(dm) {
    setAccessibleName(u"Abrechnungsübersicht"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FilterBar = makeBar(PVOfficeScheme::FilterBar, 41, this);
    layout->addWidget(FilterBar);
    QLabel *modeLabel = makeLabel(u"Abschlusszeitraum:"_s, FilterBar, 8);
    ComboBox1 = makeChooser({u"Wöchentlich"_s, u"Monatlich"_s, u"Jährlich"_s}, FilterBar, 118, 100);
    labelField(modeLabel, ComboBox1);
    PVOfficeButton11 =
        makeToolButton(ProgramIcons::refresh(16), u"Aktualisieren"_s, FilterBar, 224);
    QLabel *yearLabel = makeLabel(u"Anzeigejahr:"_s, FilterBar, 262);
    Edit2 = makeYearField(FilterBar, 338);
    labelField(yearLabel, Edit2);
    UpDown1 = new TUpDown(Edit2, FilterBar);
    UpDown1->setGeometry(Edit2->geometry().right() + 1, 10, 16, 21);
    // The spinner writes its position into Edit2 as well, so the first refresh already finds a
    // year there.
    UpDown1->setPosition(dm.clock()().date().year());
    UpDown1->setAccessibleName(Edit2->accessibleName());
    QLabel *categoryLabel = makeLabel(u"Kategorie:"_s, FilterBar, 408);
    ComboBox6 = makeChooser({u"ALLE"_s}, FilterBar, 470, 140);
    labelField(categoryLabel, ComboBox6);
    ComboBox7 = QStringList{u"0"_s};
    PVOfficeButton7 = makeToolButton(ProgramIcons::printer(16), u"Drucken"_s, FilterBar, 618);
    // Narrow, so it fits beside "Drucken" at the window's smallest width.
    ExportButton =
        makeToolButton(ProgramIcons::exportFile(16), u"Exportieren …"_s, FilterBar, 618 + 27, 18);

    PVDBGrid2 = makeGrid(dm.AbrechnungDS, this);
    PVDBGrid2->setAccessibleName(u"Abrechnung"_s);
    // A grouped row cannot be deleted or changed.
    PVDBGrid2->setReadOnly(true);
    // The field name AnzeigeGesamt is also what the refresh looks for to set the total; the two
    // must stay equal.
    PVDBGrid2->setColumns({{u"Anzeigezeitraum"_s, u"Anzeigezeitraum"_s, 514},
                           {u"AnzeigeGesamt"_s, u"Gesamt"_s, 105}});
    layout->addWidget(PVDBGrid2, 1);
    TPVOfficeButton *sumBar = makeBar(PVOfficeScheme::SumBar, 20, this);
    layout->addWidget(sumBar);
    addBalanceLabel(*sumBar, dm);
    // Without a parent and never shown, so assistive technology does not list it; the sum
    // column's title carries the same total.
    mLabel7 = std::make_unique<QLabel>(u"0,00"_s);
    Label7 = mLabel7.get();

    // Reads the chooser at the time of the call, so the data module gets the mode chosen now, not
    // the one of the last refresh.
    dm.settlementMode = [this] {
        return ComboBox1->currentIndex();
    };

    const auto refresh = guarded([this] { PVOfficeButton11Click(); });
    // activated is raised by the user's choice only, so filling or presetting a chooser in code
    // starts no refresh.
    connect(ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
    connect(PVOfficeButton11, &TPVOfficeButton::clicked, this, refresh);
    // TUpDown writes the new year into the field before it raises clicked, so the refresh reads
    // the stepped value.
    connect(UpDown1, &TUpDown::clicked, this, refresh);
    connect(ComboBox6, &QComboBox::activated, this, refresh);
    // A typed year applies on Return, when the field is left, and before the rows are printed
    // or exported.
    connect(Edit2, &QLineEdit::returnPressed, this, refresh);
    mYearLeft = whenLeft(Edit2, guarded([this] { applyTypedYear(); }));
    // If the typed year throws, the handler ends before the signal and nothing is printed; the
    // export below works the same way.
    connect(PVOfficeButton7, &TPVOfficeButton::clicked, this, guarded([this] {
                applyTypedYear();
                emit printRequested();
            }));
    connect(ExportButton, &TPVOfficeButton::clicked, this, guarded([this] {
                applyTypedYear();
                emit exportRequested();
            }));
    connect(PVDBGrid2, &QAbstractItemView::doubleClicked, this,
            &TSettlementOverview::editRequested);
    installDigitsOnlyFilter(Edit2);
    applyModeRule();
}

void TSettlementOverview::applyModeRule() {
    Edit2->setEnabled(ComboBox1->currentIndex() != Jaehrlich);
}

// With rows selected for "2023", a typed "2024" refreshes, and leaving the field again does
// nothing. A disabled field is passed over, as the yearly mode takes no year.
void TSettlementOverview::applyTypedYear() {
    if (Edit2->isEnabled() && (mLastRefresh.mode < 0 || Edit2->text() != mLastRefresh.yearText))
        PVOfficeButton11Click();
}

// The field is enabled or disabled first, because the refresh may throw: on changing from yearly
// to weekly with an empty year, the user must still be able to type one.
void TSettlementOverview::ComboBox1Change() {
    applyModeRule();
    PVOfficeButton11Click();
}

ViewStatements::Statement TSettlementOverview::statement() const {
    using ViewStatements::Settlement;
    // Position 0 ("ALLE") and -1 (nothing chosen) both mean no category filter. From 1 on, the ID
    // is taken from the same position in ComboBox7.
    const int category = ComboBox6->currentIndex();
    const std::optional<int> id =
        category > 0 ? std::optional(wholeNumber(ComboBox7.value(category))) : std::nullopt;
    switch (ComboBox1->currentIndex()) {
    case Woechentlich:
        return ViewStatements::settlement(Settlement::Weekly, wholeNumber(Edit2->text()), id);
    case Monatlich:
        return ViewStatements::settlement(Settlement::Monthly, wholeNumber(Edit2->text()), id);
    default:
        // The year field is not read here, so an empty one cannot make the yearly view throw.
        return ViewStatements::settlement(Settlement::Yearly, 0, id);
    }
}

void TSettlementOverview::PVOfficeButton11Click() {
    TQueryDataSet &abrechnung = mDM.Abrechnung;
    // A year that is no number leaves the page empty rather than on the rows before.
    abrechnung.Close();
    statement().open(abrechnung);
    // Reached only when the statement opened; after an error the record still names the last
    // selection that succeeded.
    mLastRefresh = {ComboBox1->currentIndex(), Edit2->text(), ComboBox6->currentIndex(),
                    ComboBox6->currentText()};

    double sum = 0;
    {
        // Lasts to the end of the block, so both the walk through the rows and the return to the
        // first one happen while the controls are suspended.
        const TDataSet::SuspendedControls suspended(abrechnung);
        for (abrechnung.First(); !abrechnung.Eof(); abrechnung.Next())
            sum += abrechnung.FieldByName(u"ASum"_s)->AsFloat();
        abrechnung.First();
    }
    // Without rows the sum stays 0 and still replaces the total shown before.
    const QString total = DauerText(sum);
    setTotalTitle(*PVDBGrid2, u"AnzeigeGesamt"_s, total);
    Label7->setText(total);
}
