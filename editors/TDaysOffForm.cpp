/*
 * Lets the user enter, list and delete ranges of absence and fix the vacation days of a year. The
 * constructor builds the controls once; open() refills them from the account settings at each
 * showing. Commands that write check or ask where needed, call mMoved.ensureInReach(), write
 * through mDM.Account, reload what the dialog shows, then announce it with mDM.accountChanged()
 * and changed(). Liste is a text copy of the stored ranges, rebuilt by fillList(), so the settings
 * stay the one source.
 */
#include "editors/TDaysOffForm.h"

#include "editors/EditorBoxes.h"
#include "editors/TMovedDatabase.h"
#include "rules/AccountBalance.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "views/ViewControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString dayText(QDate date) {
    return date.toString(u"dd.MM.yyyy"_s);
}

} // namespace

// Liste has to stay declared before ListeDS, which is built on it.
TDaysOffForm::TDaysOffForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved)
    : TEditorWindow(mainWindow, QSize(340, 470)), Liste(u"Abwesenheiten"_s), ListeDS(&Liste),
      mDM(dm), mMoved(moved), mMainWindow(mainWindow) {
    setWindowTitle(u"Abwesenheiten"_s);
    QWidget *panel = background();
    Title = makeTitle(u" Abwesenheiten"_s, QRect(5, 5, 330, 20), true);

    labelField(makeLabel(u"Von:"_s, QPoint(8, 40)),
               FromEdit = makeDateField(QRect(48, 32, 100, 21)));
    labelField(makeLabel(u"Bis:"_s, QPoint(160, 40)),
               ToEdit = makeDateField(QRect(192, 32, 100, 21)));
    labelField(makeLabel(u"Art:"_s, QPoint(8, 72)), KindBox = new QComboBox(panel));
    KindBox->setGeometry(48, 64, 144, 21);
    // The kind travels as the item's data and AddButtonClick() casts it back from there, so order
    // and wording of the items are free to change.
    for (const DayOffKind kind :
         {DayOffKind::Vacation, DayOffKind::Sickness, DayOffKind::TimeOffInLieu})
        KindBox->addItem(dayOffKindName(kind), int(kind));
    AddButton =
        makeCommandButton(u"Eintragen"_s, QRect(200, 65, 92, 20), [this] { AddButtonClick(); });
    // A changed start moves an end that would lie before it.
    connect(FromEdit, &QDateEdit::dateChanged, this, [this](QDate from) {
        if (ToEdit->date() < from)
            ToEdit->setDate(from);
    });

    // Tage: the working days of the range, those with a target.
    for (const QString &name : {u"ID"_s, u"Von"_s, u"Bis"_s, u"Art"_s, u"Tage"_s}) {
        // fillList() must supply its values in this order. ID is not among the grid's columns
        // below; DeleteButtonClick() reads it from the current row.
        TFieldDef def;
        def.name = name;
        def.size = 20;
        def.alignment = name == u"Tage"_s ? Qt::AlignRight : Qt::AlignLeft;
        Liste.addField(def);
    }
    Grid = makeGrid(ListeDS, panel);
    Grid->setAccessibleName(u"Abwesenheiten"_s);
    Grid->setReadOnly(true);
    Grid->setGeometry(8, 96, 324, 222);
    Grid->setColumns({{u"Von"_s, u"Von"_s, 80},
                      {u"Bis"_s, u"Bis"_s, 80},
                      {u"Art"_s, u"Art"_s, 100},
                      {u"Tage"_s, u"Tage"_s, 40}});

    DeleteButton =
        makeCommandButton(u"Löschen"_s, QRect(8, 324, 100, 20), [this] { DeleteButtonClick(); });

    labelField(makeLabel(u"Urlaubsjahr:"_s, QPoint(8, 362)), YearBox = new QSpinBox(panel));
    YearBox->setGeometry(200, 354, 132, 21);
    YearBox->setRange(1900, 2999);
    labelField(makeLabel(u"Urlaubstage im Jahr:"_s, QPoint(8, 386)),
               YearDaysBox = new QSpinBox(panel));
    YearDaysBox->setGeometry(200, 378, 132, 21);
    // -1 is the minimum, the value at which QSpinBox shows the special text. It means that no
    // number is fixed, while 0 is a real entry.
    YearDaysBox->setRange(-1, 366);
    YearDaysBox->setSpecialValueText(u"wie berechnet"_s);
    labelField(makeLabel(u"Übertrag aus dem Vorjahr:"_s, QPoint(8, 410)),
               CarryOverBox = new QSpinBox(panel));
    CarryOverBox->setGeometry(200, 402, 54, 21);
    CarryOverBox->setRange(0, 366);
    StoreYearButton = makeCommandButton(u"Übernehmen"_s, QRect(258, 403, 74, 20),
                                        [this] { StoreYearButtonClick(); });
    StoreYearButton->setAccessibleName(u"Urlaubsjahr übernehmen"_s);
    YearHint = new QLabel(panel);
    YearHint->setGeometry(8, 426, 324, 30);
    YearHint->setWordWrap(true);
    // Going to another year replaces whatever stands untaken in the two boxes below.
    connect(YearBox, &QSpinBox::valueChanged, this, guarded([this] { showYear(); }));

    CloseButton =
        makeCommandButton(u"Schließen"_s, QRect(232, 324, 100, 20), [this] { CloseButtonClick(); });
    setDefaultButton(AddButton);
    setCancelButton(CloseButton);
    // Return in the year's fields takes them, elsewhere it enters the days off.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this)
            setDefaultButton(now == YearBox || now == YearDaysBox || now == CarryOverBox
                                 ? StoreYearButton
                                 : AddButton);
    });
}

void TDaysOffForm::showYear() {
    const AccountSettings &settings = mDM.Account.settings();
    const int year = YearBox->value();
    const VacationYear stored = settings.vacationYears.value(year);
    YearDaysBox->setValue(stored.days.value_or(-1));
    CarryOverBox->setValue(stored.carriedOver);
    // The year's own record is taken out of a copy, so the hint gives the calculated number even
    // while a fixed one is stored and shown in YearDaysBox.
    AccountSettings computed = settings;
    computed.vacationYears.remove(year);
    VacationBasis basis = VacationBasis::None;
    const int days = vacationEntitlement(computed, year, &basis);
    QString hint =
        basis == VacationBasis::PartYear
            ? u"Berechnet: %1 Tage, ein Zwölftel je vollem Monat ab dem %2."_s.arg(days).arg(
                  dayText(settings.firstDay))
        : basis == VacationBasis::None ? u"Das Konto beginnt erst später."_s
                                       : u"Berechnet: %1 Tage."_s.arg(days);
    // Last year's rest appears only if the account already ran then: with a first day in 2023 it
    // is named for 2024 but not for 2023. It uses the unchanged settings, including any record
    // stored for that earlier year.
    if (settings.firstDay.isValid() && year - 1 >= settings.firstDay.year())
        hint += u" Resturlaub %1: %2 Tage."_s.arg(year - 1).arg(
            remainingVacationDays(settings, year - 1));
    YearHint->setText(hint);
}

void TDaysOffForm::StoreYearButtonClick() {
    // A negative value becomes nullopt below, so -1 drops the fixed number and 0 stores a year
    // without vacation days.
    const int days = YearDaysBox->value();
    mMoved.ensureInReach();
    mDM.Account.storeVacationYear(
        YearBox->value(),
        VacationYear{days < 0 ? std::nullopt : std::optional(days), CarryOverBox->value()});
    showYear();
    mDM.accountChanged();
    emit changed();
}

// Walks the settings' list backwards, which puts the newest range on top as long as that list
// ascends by date.
void TDaysOffForm::fillList() {
    std::vector<QVariantList> rows;
    const AccountSettings &settings = mDM.Account.settings();
    const QList<DayOff> &daysOff = settings.daysOff;
    for (auto off = daysOff.crbegin(); off != daysOff.crend(); ++off)
        rows.push_back({off->id, dayText(off->first), dayText(off->last), dayOffKindName(off->kind),
                        QString::number(workingDays(settings, off->first, off->last))});
    // The rows are exchanged while the data set is closed. Open() starts on the first row, so
    // Eof() right after it means an empty list.
    Liste.Close();
    Liste.setRows(std::move(rows));
    Liste.Open();
    DeleteButton->setEnabled(!Liste.Eof());
}

// The list is filled before the window appears, so an error thrown there leaves the dialog hidden.
// KindBox is not reset and keeps the kind chosen last.
void TDaysOffForm::open() {
    fillList();
    const QDate today = mDM.Account.today();
    FromEdit->setDate(today);
    // Needed besides the start: the start's handler only pushes the end forward, so a later end
    // from the last use would stay.
    ToEdit->setDate(today);
    YearBox->setValue(today.year());
    // Called directly because valueChanged does not fire when the box already holds this year, and
    // the fields may hold untaken values.
    showYear();
    openOver(mMainWindow);
    FromEdit->setFocus(Qt::OtherFocusReason);
    // The field keeps the cursor of its last use; every opening starts on the day.
    FromEdit->setSelectedSection(QDateTimeEdit::DaySection);
}

// All checks and the question come before the first write, so each early return leaves the account
// as it was.
void TDaysOffForm::AddButtonClick() {
    if (refuseInvalidTyping({FromEdit, ToEdit}))
        return;
    const QDate from = FromEdit->date();
    const QDate to = ToEdit->date();
    // Still possible although a changed start moves the end: an earlier end chosen afterwards is
    // not corrected.
    if (to < from) {
        showErrorBox(u"Der letzte Tag liegt vor dem ersten. Bitte die Tage prüfen."_s);
        ToEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const DayOff added{0, from, to, DayOffKind(KindBox->currentData().toInt())};
    const AccountSettings settings = mDM.Account.settings();
    // Illness during a vacation takes its days out of the vacation (§ 9 BUrlG); every other
    // overlap is refused.
    QList<DayOff> vacations;
    for (const DayOff &off : settings.daysOff) {
        // Both ends belong to a range, so one shared day is an overlap: stored 10 to 14 and
        // entered 14 to 16 meet on the 14th.
        if (off.first > to || from > off.last)
            continue;
        if (added.kind == DayOffKind::Sickness && off.kind == DayOffKind::Vacation) {
            // The loop goes on, since another range further down can still refuse the whole entry.
            vacations << off;
            continue;
        }
        showErrorBox(u"Vom %1 bis zum %2 ist schon %3 eingetragen. Ein Tag kann nur "
                     u"einmal abwesend sein."_s.arg(dayText(off.first), dayText(off.last),
                                                    dayOffKindName(off.kind)));
        return;
    }
    // stored starts with the new absence and gains what withoutDays() leaves of each vacation,
    // whose old record is listed in removed.
    QList<qint64> removed;
    QList<DayOff> stored{added};
    int returned = 0;
    for (const DayOff &vacation : vacations) {
        removed << vacation.id;
        stored << withoutDays(vacation, from, to);
        // Counts working days of the shared part only: vacation 1 to 14 and sickness 10 to 20 give
        // those of 10 to 14.
        returned +=
            workingDays(settings, std::max(vacation.first, from), std::min(vacation.last, to));
    }
    // Asked before it is stored: an absence over work is mostly a slip of the dates.
    const QList<std::pair<QDate, double>> worked =
        workedDaysIn(mDM.Account.worked().days(), from, to);
    if (!worked.isEmpty() &&
        !confirmationBox(workedDaysQuestion(added.kind, worked), DefaultAnswer::No))
        return;
    mMoved.ensureInReach();
    // With vacations affected, the old records and their replacements are handed over in a single
    // call.
    if (vacations.isEmpty())
        mDM.Account.addDayOff(added);
    else
        mDM.Account.replaceDaysOff(removed, stored);
    fillList();
    mDM.accountChanged();
    emit changed();
    // The dates named are the entered ones cut to the outer ends of the affected vacations, which
    // relies on the list being in date order: vacations 1 to 5 and 8 to 12 with sickness 3 to 20
    // are reported as 3 to 12.
    if (!vacations.isEmpty())
        informationBox(
            u"Vom %1 bis zum %2 war Urlaub eingetragen. Tage, an denen Sie im Urlaub krank sind, "
            u"zählen nicht als Urlaub (§ 9 BUrlG): Sie sind jetzt als „Krank“ eingetragen, und "
            u"der Resturlaub wächst um %3."_s.arg(
                dayText(std::max(vacations.constFirst().first, from)),
                dayText(std::min(vacations.constLast().last, to)),
                returned == 1 ? u"einen Tag"_s : u"%1 Tage"_s.arg(returned)));
}

QString TDaysOffForm::workedDaysQuestion(DayOffKind kind,
                                         const QList<std::pair<QDate, double>> &worked) {
    // Keeps the question short over long ranges: of ten worked days seven are listed with their
    // times, followed by "und 3 weitere".
    constexpr qsizetype named = 7;
    QStringList days;
    for (qsizetype i = 0; i < std::min(named, worked.size()); ++i)
        days << u"%1 (%2)"_s.arg(dayText(worked[i].first), DauerText(worked[i].second));
    if (worked.size() > named)
        days << u"und %1 weitere"_s.arg(worked.size() - named);
    const QString credit = kind == DayOffKind::TimeOffInLieu
                               ? u"Freizeitausgleich schreibt nichts gut; die Arbeit dieser Tage "
                                 u"zählt, wie sie eingetragen ist."_s
                               : u"Für diese Tage schreibt das Arbeitszeitkonto nur gut, was die "
                                 u"Arbeit nicht deckt, nie mehr als das Soll des Tages."_s;
    return (worked.size() == 1 ? u"An einem dieser Tage ist schon Arbeit eingetragen: %2."_s
                               : u"An %1 dieser Tage ist schon Arbeit eingetragen: %2."_s)
               .arg(worked.size())
               .arg(days.join(u", "_s)) +
           u"\n\n"_s + credit + u"\n\nTrotzdem als „%1“ eintragen?"_s.arg(dayOffKindName(kind));
}

void TDaysOffForm::DeleteButtonClick() {
    // Both ends at once means an empty list. The button is disabled then, but this method is
    // public and can be called without it.
    if (Liste.Eof() && Liste.Bof()) {
        informationBox(u"Es ist keine Abwesenheit ausgewählt."_s);
        return;
    }
    // The text and the ID used below come from the same current row, so both must be read before
    // fillList() replaces the rows.
    const QString text = u"Soll die Abwesenheit vom %1 bis zum %2 (%3) gelöscht werden?"_s.arg(
        Liste.FieldByName(u"Von"_s)->AsString(), Liste.FieldByName(u"Bis"_s)->AsString(),
        Liste.FieldByName(u"Art"_s)->AsString());
    if (!confirmationBox(text))
        return;
    mMoved.ensureInReach();
    mDM.Account.removeDayOff(Liste.FieldByName(u"ID"_s)->AsInteger());
    fillList();
    mDM.accountChanged();
    emit changed();
}

// Nothing is saved here, since the commands store at once; dates and year values typed but not
// taken are dropped, as open() sets them anew.
void TDaysOffForm::CloseButtonClick() {
    Liste.Close();
    closeBack();
}

void TDaysOffForm::cancelByClose() {
    CloseButtonClick();
}
