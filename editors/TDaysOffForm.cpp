#include "editors/TDaysOffForm.h"

#include "editors/EditorBoxes.h"
#include "editors/TMovedDatabase.h"
#include "rules/AccountBalance.h"
#include "widgets/ErrorBox.h"
#include "store/TDM.h"
#include "views/ViewControls.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

QString dayText(QDate date) {
    return date.toString(u"dd.MM.yyyy"_s);
}

} // namespace

TDaysOffForm::TDaysOffForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved)
    : TEditorWindow(mainWindow, QSize(340, 360)), Liste(u"Abwesenheiten"_s), ListeDS(&Liste),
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
        makeCommandButton(u"Löschen"_s, QRect(8, 328, 100, 20), [this] { DeleteButtonClick(); });
    CloseButton =
        makeCommandButton(u"Schließen"_s, QRect(232, 328, 100, 20), [this] { CloseButtonClick(); });
    setDefaultButton(AddButton);
    setCancelButton(CloseButton);
}

void TDaysOffForm::fillList() {
    std::vector<QVariantList> rows;
    const AccountSettings &settings = mDM.Account.settings();
    const QList<DayOff> &daysOff = settings.daysOff;
    for (auto off = daysOff.crbegin(); off != daysOff.crend(); ++off)
        rows.push_back({off->id, dayText(off->first), dayText(off->last), dayOffKindName(off->kind),
                        QString::number(workingDays(settings, off->first, off->last))});
    Liste.Close();
    Liste.setRows(std::move(rows));
    Liste.Open();
    DeleteButton->setEnabled(!Liste.Eof());
}

void TDaysOffForm::open() {
    fillList();
    const QDate today = mDM.Account.today();
    FromEdit->setDate(today);
    ToEdit->setDate(today);
    openOver(mMainWindow);
    FromEdit->setFocus(Qt::OtherFocusReason);
    // The field keeps the cursor of its last use; every opening starts on the day.
    FromEdit->setSelectedSection(QDateTimeEdit::DaySection);
}

void TDaysOffForm::AddButtonClick() {
    if (refuseInvalidTyping({FromEdit, ToEdit}))
        return;
    const QDate from = FromEdit->date();
    const QDate to = ToEdit->date();
    if (to < from) {
        showErrorBox(u"Der letzte Tag liegt vor dem ersten. Bitte die Tage prüfen."_s);
        ToEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (const DayOff &off : mDM.Account.settings().daysOff) {
        if (off.first <= to && from <= off.last) {
            showErrorBox(u"Vom %1 bis zum %2 ist schon %3 eingetragen. Ein Tag kann nur "
                         u"einmal abwesend sein."_s.arg(dayText(off.first), dayText(off.last),
                                                        dayOffKindName(off.kind)));
            return;
        }
    }
    mMoved.ensureInReach();
    mDM.Account.addDayOff({0, from, to, DayOffKind(KindBox->currentData().toInt())});
    fillList();
    mDM.accountChanged();
    emit changed();
}

void TDaysOffForm::DeleteButtonClick() {
    if (Liste.Eof() && Liste.Bof()) {
        informationBox(u"Es ist keine Abwesenheit ausgewählt."_s);
        return;
    }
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

void TDaysOffForm::CloseButtonClick() {
    Liste.Close();
    closeBack();
}

void TDaysOffForm::cancelByClose() {
    CloseButtonClick();
}
