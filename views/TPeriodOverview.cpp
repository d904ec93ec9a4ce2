/*
 * Lists the time entries of a day, month or year, narrowed by category and search text, with their
 * remarks and total. The filter controls hold the choice: statement() turns them into a query,
 * PVOfficeButton13Click() opens it on the shared data set mDM.Daten, and the grid and the memo
 * show that data set. A clicked title changes mOrder and then takes the same path. Building the
 * page runs no query, so the first refresh has to come from outside. Printing, exporting,
 * importing and editing are only announced by signals.
 */
#include "views/TPeriodOverview.h"

#include "rules/EConvertError.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "store/ViewStatements.h"
#include "views/BalanceLabel.h"
#include "views/ProgramIcons.h"
#include "views/TDBMemo.h"
#include "views/TUpDown.h"
#include "views/ViewControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeScheme.h"
#include "widgets/TLinkLabel.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Counted from zero: index 0 is January, so month m is found at m - 1. These are also the indexes
// of the month chooser, which is filled from this list.
const QStringList TPeriodOverview::monthNames = [] {
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << monthName(month);
    return names;
}();

namespace {
// How far the search row lies below the row of the period.
constexpr int searchRowOffset = 27;
} // namespace

// Defined here because deleting the label held by mLabel3 needs the complete type QLabel, which is
// included above.
TPeriodOverview::~TPeriodOverview() = default;

TPeriodOverview::TPeriodOverview(TDM &dm, QWidget *parent) : QWidget(parent), mDM(dm) {
    // The page holds the grid and the remarks; a screen reader names it after its tab.
    setAccessibleName(u"Zeitraumübersicht"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FilterBar = makeBar(PVOfficeScheme::FilterBar, 41 + searchRowOffset, this);
    layout->addWidget(FilterBar);
    QLabel *modeLabel = makeLabel(u"Anzeige:"_s, FilterBar, 8);
    ComboBox2 = makeChooser({u"Tag"_s, u"Monat"_s, u"Jahr"_s}, FilterBar, 60, 70);
    labelField(modeLabel, ComboBox2);
    ComboBox2->setCurrentIndex(Monat);
    PVOfficeButton13 =
        makeToolButton(ProgramIcons::refresh(16), u"Aktualisieren"_s, FilterBar, 136);
    const QDate today = dm.clock()().date();
    DateTimePicker3 = makeDatePicker(today, FilterBar, 170, 95);
    ComboBox3 = makeChooser(monthNames, FilterBar, 272, 90);
    ComboBox3->setMaxVisibleItems(12);
    ComboBox3->setCurrentIndex(today.month() - 1);
    Edit1 = makeYearField(FilterBar, 370);
    UpDown2 = new TUpDown(Edit1, FilterBar);
    UpDown2->setGeometry(Edit1->geometry().right() + 1, 10, 16, 21);
    UpDown2->setPosition(today.year());
    ComboBox4 = makeChooser({u"ALLE"_s}, FilterBar, 440, 150);
    // The IDs in step with the names of ComboBox4; entry 0 belongs to ALLE and stands for no
    // filter. Whoever fills the names has to fill this list in the same order, since the chooser's
    // index is looked up here.
    ComboBox5 = QStringList{u"0"_s};
    PVOfficeButton3 = makeToolButton(ProgramIcons::printer(16), u"Drucken"_s, FilterBar, 598);
    // Narrow, so both fit beside "Drucken" at the window's smallest width.
    ExportButton =
        makeToolButton(ProgramIcons::exportFile(16), u"Exportieren …"_s, FilterBar, 598 + 27, 18);
    ImportButton =
        makeToolButton(ProgramIcons::importFile(16), u"Importieren …"_s, FilterBar, 598 + 47, 18);
    // The search takes a second row: the first one is full at the window's first width.
    QLabel *searchLabel = makeLabel(u"Suchen:"_s, FilterBar, 8);
    SearchEdit = makeTextField(FilterBar, 60, 230);
    SearchEdit->setPlaceholderText(u"Bemerkungen oder Kategorie"_s);
    SearchEdit->setClearButtonEnabled(true);
    labelField(searchLabel, SearchEdit);
    AllEntriesBox = makeCheckBox(u"Alle Einträge"_s, FilterBar, 300, 110);
    AllEntriesBox->setToolTip(u"Über alle Einträge suchen statt im Zeitraum"_s);
    // The helpers place their controls at the height of the first row; adding searchRowOffset to y
    // moves these three into the second, for which the bar was made 41 + 27 = 68 high.
    for (QWidget *control :
         {static_cast<QWidget *>(searchLabel), static_cast<QWidget *>(SearchEdit),
          static_cast<QWidget *>(AllEntriesBox)})
        control->move(control->x(), control->y() + searchRowOffset);

    // Owned by the print button, so assistive technology finds the menu below it.
    PopupMenu1 = new QMenu(PVOfficeButton3);
    // An action group is exclusive by default, so checking one layout unchecks the other and the
    // choice can be read from the two actions.
    auto *layouts = new QActionGroup(PopupMenu1);
    StandardHochformat1 = PopupMenu1->addAction(u"Standard (Hochformat)"_s);
    mitBemerkungenQuerformat1 = PopupMenu1->addAction(u"mit Bemerkungen (Querformat)"_s);
    for (QAction *action : {StandardHochformat1, mitBemerkungenQuerformat1}) {
        action->setCheckable(true);
        layouts->addAction(action);
    }
    StandardHochformat1->setChecked(true);
    PVOfficeButton3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PVOfficeButton3, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu1->popup(PVOfficeButton3->mapToGlobal(at)); });
    // From the keyboard the layout menu opens with the menu key or Shift+F10 on the button.
    PVOfficeButton3->installEventFilter(this);

    // Fields without a visible label of their own.
    DateTimePicker3->setAccessibleName(u"Tag"_s);
    ComboBox3->setAccessibleName(u"Monat"_s);
    Edit1->setAccessibleName(u"Jahr"_s);
    UpDown2->setAccessibleName(u"Jahr"_s);
    ComboBox4->setAccessibleName(u"Kategorie"_s);

    PVDBGrid1 = makeGrid(dm.DatenDS, this);
    PVDBGrid1->setAccessibleName(u"Einträge"_s);
    PVDBGrid1->setColumns({{u"Datum"_s, u"Datum"_s, 100},
                           {u"Von"_s, u"Von"_s, 100},
                           {u"Bis"_s, u"Bis"_s, 100},
                           {u"Aufschlag"_s, u"Aufschlag"_s, 100},
                           {u"KatBez"_s, u"Kategorie"_s, 117},
                           {u"GesBez"_s, u"Gesamt"_s, 100}});
    layout->addWidget(PVDBGrid1, 1);

    TPVOfficeButton *sumBar = makeBar(PVOfficeScheme::SumBar, 20, this);
    layout->addWidget(sumBar);
    addBalanceLabel(*sumBar, dm);
    SavedNote = new QLabel(sumBar);
    SavedLink = new TLinkLabel(u"Anzeigen"_s, sumBar);
    SavedLink->hide();
    if (auto *bar = qobject_cast<QBoxLayout *>(sumBar->layout())) {
        bar->insertWidget(0, SavedNote);
        bar->insertWidget(1, SavedLink);
    }
    connect(SavedLink, &TLinkLabel::clicked, this, guarded([this] { SavedLinkClick(); }));
    // Without a parent and never shown, so assistive technology does not list it; the duration
    // column's title carries the same total.
    mLabel3 = std::make_unique<QLabel>(u"0,00"_s);
    // A plain pointer to the label that mLabel3 owns; without a parent, Qt would not delete it.
    Label3 = mLabel3.get();
    layout->addWidget(makeBar(PVOfficeScheme::FilterBar, 16, this, u" Bemerkungen"_s));
    DBMemo1 = new TDBMemo(&dm.DatenDS, u"Bemerkungen"_s, this);
    DBMemo1->setReadOnly(true);
    DBMemo1->setFixedHeight(72);
    DBMemo1->setAccessibleName(u"Bemerkungen"_s);
    // Read-only, so Tab has nothing to type and moves on.
    DBMemo1->setTabChangesFocus(true);
    layout->addWidget(DBMemo1);

    // The statement orders the rows (by the title clicked last); the grid shows that order.
    dm.Daten.setSortFields({});
    PVDBGrid1->setTitlesClickable(true);
    setOrder({});
    // The refresh sums Gesamt over every listed row; the rest is read as rows are shown.
    dm.Daten.setPrefetchFields({u"Gesamt"_s});
    connect(&dm, &TDM::totalChanged, Label3,
            [this](double total) { Label3->setText(DauerText(total)); });
    // A deleted entry leaves the list without a refresh; the column title must not count it.
    connect(&dm.Daten, &TDataSet::rowRemoved, this,
            [this] { setTotalTitle(*PVDBGrid1, u"GesBez"_s, DauerText(listedTotal())); });

    // One guarded handler for the button and most of the filters. The connections come after the
    // start values above, so setting those sets off no refresh.
    const auto refresh = guarded([this] { PVOfficeButton13Click(); });
    connect(ComboBox2, &QComboBox::activated, this, guarded([this] { ComboBox2Change(); }));
    connect(PVOfficeButton13, &TPVOfficeButton::clicked, this, refresh);
    connect(DateTimePicker3, &QDateEdit::dateChanged, this, refresh);
    connect(ComboBox3, &QComboBox::activated, this, refresh);
    whenLeft(Edit1, refresh);
    connect(UpDown2, &TUpDown::clicked, this, refresh);
    connect(ComboBox4, &QComboBox::activated, this, refresh);
    // Each typed letter selects again, as every other filter does at once.
    connect(SearchEdit, &QLineEdit::textChanged, this, refresh);
    connect(AllEntriesBox, &QCheckBox::toggled, this, guarded([this] {
                applyModeRule();
                PVOfficeButton13Click();
            }));
    connect(PVDBGrid1, &TPVDBGrid::titleClicked, this,
            guarded([this](int pos) { TitleClick(pos); }));
    connect(PVOfficeButton3, &TPVOfficeButton::clicked, this, &TPeriodOverview::printRequested);
    connect(ExportButton, &TPVOfficeButton::clicked, this, &TPeriodOverview::exportRequested);
    connect(ImportButton, &TPVOfficeButton::clicked, this, &TPeriodOverview::importRequested);
    connect(PVDBGrid1, &QAbstractItemView::doubleClicked, this, &TPeriodOverview::editRequested);
    // Return opens the row, Delete deletes it, as the menu's entry commands do.
    PVDBGrid1->installEventFilter(this);
    EntryMenu = new QMenu(PVDBGrid1);
    const auto addCommand = [this](const QString &text, void (TPeriodOverview::*requested)()) {
        QAction *action = EntryMenu->addAction(text);
        connect(action, &QAction::triggered, this, requested);
        return action;
    };
    addCommand(u"Eintrag hinzufügen"_s, &TPeriodOverview::addRequested);
    // Adding stays outside this list, since it needs no row to work on; the other three are
    // switched off while the list is empty.
    const QList<QAction *> rowCommands{
        addCommand(u"Eintrag ändern"_s, &TPeriodOverview::editRequested),
        addCommand(u"Eintrag kopieren"_s, &TPeriodOverview::copyRequested),
        addCommand(u"Eintrag löschen"_s, &TPeriodOverview::deleteRequested)};
    PVDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PVDBGrid1, &QWidget::customContextMenuRequested, this, [this, rowCommands](QPoint at) {
        // A right click chooses the row under the mouse first, as in every list.
        if (const QModelIndex row = PVDBGrid1->indexAt(at); row.isValid())
            PVDBGrid1->setCurrentIndex(row);
        // A click below the last row leaves the current row chosen, so the commands depend on
        // whether there are rows, not on where the mouse was.
        const bool onRow = PVDBGrid1->model() && PVDBGrid1->model()->rowCount() > 0;
        for (QAction *action : rowCommands)
            action->setEnabled(onRow);
        EntryMenu->popup(PVDBGrid1->viewport()->mapToGlobal(at));
    });
    installDigitsOnlyFilter(Edit1);
    applyModeRule();
}

void TPeriodOverview::applyModeRule() {
    // Searching all entries, the period is not asked for.
    const int mode = AllEntriesBox->isChecked() ? -1 : ComboBox2->currentIndex();
    // -1 equals none of the modes, so a search over all entries switches off all four controls.
    // The day is open only in Tag, the month only in Monat, the year's text in Monat and Jahr.
    DateTimePicker3->setEnabled(mode == Tag);
    ComboBox3->setEnabled(mode == Monat);
    Edit1->setEnabled(mode == Monat || mode == Jahr);
    UpDown2->setEnabled(mode != -1);
}

// Only records the order and marks the title; the rows follow with the next refresh, when
// statement() passes mOrder on.
void TPeriodOverview::setOrder(const ViewStatements::Order &order) {
    mOrder = order;
    PVDBGrid1->setSortIndicator(orderColumn(),
                                order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Finds the ordered column by its field name, so the result holds whatever position the grid gives
// that column; -1 when no column shows the field.
int TPeriodOverview::orderColumn() const {
    const QString field = ViewStatements::fieldOfColumn(mOrder.column);
    for (int pos = 0; pos < PVDBGrid1->columnCount(); ++pos)
        if (PVDBGrid1->columnField(pos) == field)
            return pos;
    return -1;
}

void TPeriodOverview::TitleClick(int pos) {
    const std::optional<ViewStatements::Column> column =
        ViewStatements::columnOfField(PVDBGrid1->columnField(pos));
    if (!column)
        return;
    // A new column starts ascending. Clicking the current one flips it: from ascending, true &&
    // !false gives descending; the next click, true && !true, gives ascending again.
    setOrder({*column, *column == mOrder.column && !mOrder.descending});
    PVOfficeButton13Click();
}

void TPeriodOverview::setDay(QDate day) {
    // dateChanged is connected to the refresh. With the signal blocked, setting the day runs no
    // query, and the caller has to refresh once it is done.
    const QSignalBlocker silent(DateTimePicker3);
    DateTimePicker3->setDate(day);
}

void TPeriodOverview::ComboBox2Change() {
    applyModeRule();
    PVOfficeButton13Click();
}

// Tells whether an entry belongs to the chosen category and period. It reads the same controls as
// statement(), so a change to how those filters work has to be made in both places. The search row
// is not consulted.
bool TPeriodOverview::selects(double datum, int kategorie) const {
    const int category = ComboBox4->currentIndex();
    if (category > 0 && kategorie != wholeNumber(ComboBox5.value(category)))
        return false;
    const QDate day = dateFromValue(datum);
    switch (ComboBox2->currentIndex()) {
    case Tag:
        return day == DateTimePicker3->date();
    case Monat:
        // With March (index 2) and 2027 chosen, 31.03.2027 passes: 2 + 1 = 3 and the years agree.
        // 31.03.2026 fails on the year.
        return day.month() == ComboBox3->currentIndex() + 1 &&
               day.year() == wholeNumber(Edit1->text());
    default:
        return day.year() == wholeNumber(Edit1->text());
    }
}

// Has to be called after the refresh that follows saving, because a refresh clears the note and
// hides the link again. Day and category are kept for SavedLinkClick().
void TPeriodOverview::showSavedElsewhere(QDate day, int kategorie) {
    mSavedDay = day;
    mSavedCategory = kategorie;
    SavedNote->setText(
        u"Gespeichert: %1 — nicht im angezeigten Zeitraum"_s.arg(day.toString(u"dd.MM.yyyy"_s)));
    SavedLink->show();
}

void TPeriodOverview::SavedLinkClick() {
    // Setting a QComboBox from code does not emit activated, so the choosers changed here set off
    // no refresh of their own. ComboBox2Change() at the end enables the fields that belong to
    // Monat and then queries with everything in place.
    ComboBox2->setCurrentIndex(Monat);
    ComboBox3->setCurrentIndex(mSavedDay.month() - 1);
    UpDown2->setPosition(mSavedDay.year());
    // A category filter that hides the entry would hide it in its month as well.
    if (ComboBox4->currentIndex() > 0 &&
        wholeNumber(ComboBox5.value(ComboBox4->currentIndex())) != mSavedCategory)
        ComboBox4->setCurrentIndex(0);
    ComboBox2Change();
}

ViewStatements::Statement TPeriodOverview::statement() const {
    using ViewStatements::Period;
    // ALLE at index 0 gives no ID at all, rather than the 0 that ComboBox5 holds for it.
    const int category = ComboBox4->currentIndex();
    const std::optional<int> id =
        category > 0 ? std::optional(wholeNumber(ComboBox5.value(category))) : std::nullopt;
    const ViewStatements::Search search{SearchEdit->text(), AllEntriesBox->isChecked()};
    // Returns before the period controls are read, so a year text that is no number cannot stop a
    // search over all entries. The year 0 passed here is not a choice of the user's.
    if (search.allEntries)
        return ViewStatements::period(Period::Year, {}, 0, 0, id, search, mOrder);
    switch (ComboBox2->currentIndex()) {
    case Tag:
        return ViewStatements::period(Period::Day, DateTimePicker3->date(), 0, 0, id, search,
                                      mOrder);
    case Monat:
        return ViewStatements::period(Period::Month, {}, ComboBox3->currentIndex() + 1,
                                      wholeNumber(Edit1->text()), id, search, mOrder);
    default:
        return ViewStatements::period(Period::Year, {}, 0, wholeNumber(Edit1->text()), id, search,
                                      mOrder);
    }
}

void TPeriodOverview::PVOfficeButton13Click() {
    // While refreshing is blocked nothing changes: the rows, the note and mLastRefresh stay as
    // they belong together. A hook that is not set blocks nothing.
    if (refreshBlocked && refreshBlocked())
        return;
    SavedNote->clear();
    SavedLink->hide();
    TQueryDataSet &daten = mDM.Daten;
    // A year that is no number leaves the page empty rather than on the rows before.
    daten.Close();
    statement().open(daten);
    // Noted only after the query has opened, so it describes the rows listed, not controls changed
    // since or a choice that failed.
    mLastRefresh = {ComboBox2->currentIndex(), DateTimePicker3->date(), ComboBox3->currentText(),
                    Edit1->text()};

    const QString total = DauerText(listedTotal());
    Label3->setText(total);
    setTotalTitle(*PVDBGrid1, u"GesBez"_s, total);
}

double TPeriodOverview::listedTotal() const {
    // Read without moving the cursor: the memo and the grid stay on their row.
    const TQueryDataSet &daten = mDM.Daten;
    // A closed data set counts as 0, for instance after a statement that could not be built or
    // opened.
    if (!daten.Active())
        return 0;
    // The field is looked up once, ahead of the loop over every row. The values are fractions of a
    // day, so 0.25 and 0.125 add up to 0.375, nine hours.
    const TField *gesamt = daten.FieldByName(u"Gesamt"_s);
    double sum = 0;
    for (int row = 0; row < daten.RecordCount(); ++row)
        sum += daten.valueAt(row, gesamt).toDouble();
    return sum;
}

// Sees the keys of the print button and the grid before they do. Returning true keeps a key from
// them; whatever is not handled here goes on to the base class.
bool TPeriodOverview::eventFilter(QObject *watched, QEvent *event) {
    if (watched == PVOfficeButton3 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            // A key press brings no mouse position, so the menu opens at the button's lower left
            // corner.
            PopupMenu1->popup(PVOfficeButton3->mapToGlobal(QPoint(0, PVOfficeButton3->height())));
            return true;
        }
    }
    if (watched == PVDBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier, so that one is masked out before asking
        // for no modifier at all. Shift+Delete or Ctrl+Return do not count as plain, so they
        // neither delete nor open the entry here.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            emit editRequested();
            return true;
        }
        if (plain && key->key() == Qt::Key_Delete) {
            emit deleteRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
