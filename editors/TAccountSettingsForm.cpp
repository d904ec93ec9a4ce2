/*
 * Edits the account settings in a working copy, mSettings, which is stored only on saving. open()
 * loads the copy and fills the widgets; the target hours are changed in the copy while the dialog
 * is open, the other fields are read when saving. mShown is the index of the target hours now in
 * the seven edits, so takeTargets() has to run before other hours are shown, or the typed ones are
 * lost. SaveButtonClick() checks the fields, completes the copy, stores it, closes and emits
 * saved().
 */
#include "editors/TAccountSettingsForm.h"

#include "editors/EditorBoxes.h"
#include "editors/TMovedDatabase.h"
#include "rules/AccountBalance.h"
#include "rules/EConvertError.h"
#include "rules/Holidays.h"
#include "rules/TimeArithmetic.h"
#include "widgets/ErrorBox.h"
#include "store/TDM.h"
#include "views/ViewControls.h"
#include "widgets/PVOfficeButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Monday first: entry i belongs to TargetEdits[i] and to perWeekday[i + 1].
const char16_t *const weekdays[] = {u"Montag:",  u"Dienstag:", u"Mittwoch:", u"Donnerstag:",
                                    u"Freitag:", u"Samstag:",  u"Sonntag:"};

QLineEdit *textField(QWidget *parent, const QRect &geometry) {
    auto *edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    return edit;
}

// The first target hours have no start day to name: index 0 is shown as valid from the beginning,
// whatever its validFrom holds.
QString validFromText(const AccountSettings &settings, int index) {
    return index == 0 ? u"von Anfang an"_s
                      : u"ab "_s + settings.targets[index].validFrom.toString(u"dd.MM.yyyy"_s);
}

} // namespace

TAccountSettingsForm::TAccountSettingsForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved)
    : TEditorWindow(mainWindow, QSize(300, 492)), mDM(dm), mMoved(moved), mMainWindow(mainWindow) {
    setWindowTitle(u"Arbeitszeit"_s);
    QWidget *panel = background();
    Title = makeTitle(u" Arbeitszeit"_s, QRect(5, 5, 290, 20), true);

    KeptBox = new QCheckBox(u"Konto führen ab:"_s, panel);
    QFont bold = KeptBox->font();
    bold.setBold(true);
    KeptBox->setFont(bold);
    KeptBox->setGeometry(8, 32, 160, 21);
    FirstDayEdit = makeDateField(QRect(180, 32, 110, 21));
    FirstDayEdit->setAccessibleName(u"Erster Tag des Kontos"_s);
    connect(KeptBox, &QCheckBox::toggled, FirstDayEdit, &QWidget::setEnabled);

    labelField(makeLabel(u"Übertrag:"_s, QPoint(8, 64)),
               OpeningEdit = textField(panel, QRect(180, 56, 110, 21)));
    OpeningEdit->setToolTip(u"Stunden und Minuten, z. B. 12:30 oder -4:15"_s);
    labelField(makeLabel(u"Bundesland:"_s, QPoint(8, 88)), StateBox = new QComboBox(panel));
    StateBox->setGeometry(110, 80, 180, 21);
    // This item carries no data, so choosing it stores an empty state code. open() also falls back
    // to it when the stored code is not in the list.
    StateBox->addItem(u"keines (keine Feiertage)"_s);
    for (const Holidays::State &state : Holidays::states())
        StateBox->addItem(state.name, state.code);
    labelField(makeLabel(u"Feiertagsaufschlag:"_s, QPoint(8, 112)),
               HolidaySurchargeEdit = textField(panel, QRect(180, 104, 110, 21)));
    labelField(makeLabel(u"Urlaubstage im Jahr:"_s, QPoint(8, 136)),
               VacationBox = new QSpinBox(panel));
    VacationBox->setGeometry(180, 128, 110, 21);
    VacationBox->setRange(0, 366);

    labelField(makeLabel(u"Sollzeiten:"_s, QPoint(8, 168)), TargetsBox = new QComboBox(panel));
    TargetsBox->setGeometry(90, 160, 110, 21);
    RemoveTargetsButton = makeCommandButton(u"Entfernen"_s, QRect(208, 161, 82, 20),
                                            [this] { RemoveTargetsButtonClick(); });
    // Rows are 24 pixels apart: Sunday's field (i = 6) starts at 188 + 144 = 332 and ends above
    // the next field at 364.
    for (int i = 0; i < 7; ++i) {
        QLabel *label = makeLabel(QString::fromUtf16(weekdays[i]), QPoint(24, 196 + 24 * i));
        TargetEdits[size_t(i)] = textField(panel, QRect(180, 188 + 24 * i, 110, 21));
        labelField(label, TargetEdits[size_t(i)]);
    }
    labelField(makeLabel(u"Neue Sollzeiten ab:"_s, QPoint(8, 372)),
               NewTargetsEdit = makeDateField(QRect(150, 364, 100, 21)));
    AddTargetsButton =
        makeCommandButton(u"Neu"_s, QRect(256, 365, 34, 20), [this] { AddTargetsButtonClick(); });
    makeLawBoxes();
    SaveButton =
        makeCommandButton(u"Speichern"_s, QRect(8, 460, 130, 20), [this] { SaveButtonClick(); });
    CancelButton = makeCommandButton(u"Abbrechen"_s, QRect(160, 460, 130, 20),
                                     [this] { CancelButtonClick(); });
    setDefaultButton(SaveButton);
    setCancelButton(CancelButton);

    // activated is emitted for the user's choice only, so the setCurrentIndex calls here and in
    // showTargets() do not start this again.
    connect(TargetsBox, &QComboBox::activated, this, [this](int index) {
        if (index == mShown)
            return;
        // The box has already moved to the new item. If the typed hours are refused, they stay in
        // the edits and the box goes back to the item they belong to.
        if (takeTargets())
            showTargets(index);
        else
            TargetsBox->setCurrentIndex(mShown);
    });
}

// Needs KeptBox to exist, because the law box is connected to its toggled signal.
void TAccountSettingsForm::makeLawBoxes() {
    LawCheckBox = new QCheckBox(u"Arbeitszeitgesetz prüfen"_s, background());
    LawCheckBox->setGeometry(8, 400, LawCheckBox->sizeHint().width(), 21);
    ShortRestBox = new QCheckBox(u"Ruhezeit auf 10 Stunden verkürzt (§ 5 Abs. 2)"_s, background());
    // At most 268 wide, so the right edge stays at 24 + 268 = 292 in the 300 pixel window.
    ShortRestBox->setGeometry(24, 424, std::min(268, ShortRestBox->sizeHint().width()), 21);
    connect(LawCheckBox, &QCheckBox::toggled, ShortRestBox, &QWidget::setEnabled);
    // clicked comes from the user only, while toggled also follows setChecked. A law box that
    // merely follows the account box is therefore not counted as a choice.
    connect(LawCheckBox, &QCheckBox::clicked, this, [this] { mLawChosen = true; });
    connect(KeptBox, &QCheckBox::toggled, this, [this](bool kept) {
        if (!mLawChosen)
            LawCheckBox->setChecked(kept);
    });
}

void TAccountSettingsForm::showLawSettings() {
    mLawChosen = mSettings.lawCheck.has_value();
    LawCheckBox->setChecked(mSettings.checksLaw());
    ShortRestBox->setEnabled(LawCheckBox->isChecked());
    ShortRestBox->setChecked(mSettings.shortRest);
}

void TAccountSettingsForm::takeLawSettings() {
    // Left empty unless a choice was stored before or clicked now, so a tick that only follows the
    // account box is not saved as a decision.
    mSettings.lawCheck = mLawChosen ? std::optional(LawCheckBox->isChecked()) : std::nullopt;
    mSettings.shortRest = ShortRestBox->isChecked();
}

void TAccountSettingsForm::open() {
    mSettings = mDM.Account.settings();
    const QDate today = mDM.Account.today();
    KeptBox->setChecked(mSettings.firstDay.isValid());
    // toggled is emitted only when the box changes, so an unchanged box would not set this.
    FirstDayEdit->setEnabled(mSettings.firstDay.isValid());
    FirstDayEdit->setDate(mSettings.firstDay.isValid() ? mSettings.firstDay
                                                       : QDate(today.year(), today.month(), 1));
    OpeningEdit->setText(BalanceText(mSettings.openingBalance));
    StateBox->setCurrentIndex(std::max(0, StateBox->findData(mSettings.state)));
    HolidaySurchargeEdit->setText(mSettings.holidaySurcharge);
    VacationBox->setValue(mSettings.vacationDays);
    NewTargetsEdit->setDate(today);
    // Has to come after KeptBox is set: its toggled handler may just have changed the law box,
    // judging by mLawChosen from the previous opening.
    showLawSettings();
    // The target hours that hold today are shown first.
    int current = 0;
    // Relies on ascending start days, so the last match wins; index 0 is the fallback when every
    // later one starts after today.
    for (int i = 0; i < mSettings.targets.size(); ++i)
        if (i == 0 || mSettings.targets[i].validFrom <= today)
            current = i;
    fillTargetsBox();
    showTargets(current);
    openOver(mMainWindow);
    KeptBox->setFocus(Qt::OtherFocusReason);
}

void TAccountSettingsForm::fillTargetsBox() {
    TargetsBox->clear();
    for (int i = 0; i < mSettings.targets.size(); ++i)
        TargetsBox->addItem(validFromText(mSettings, i));
}

// Overwrites the seven edits without reading them; callers that want to keep typed hours run
// takeTargets() first. TargetsBox must already hold an item for index.
void TAccountSettingsForm::showTargets(int index) {
    mShown = index;
    TargetsBox->setCurrentIndex(index);
    for (int i = 0; i < 7; ++i)
        TargetEdits[size_t(i)]->setText(
            DauerText(mSettings.targets[index].perWeekday[size_t(i + 1)]));
    RemoveTargetsButton->setEnabled(index > 0);
}

// Works day by day: when Thursday is refused, Monday to Wednesday are already in mSettings. Only
// the working copy is touched by that.
bool TAccountSettingsForm::takeTargets() {
    for (int i = 0; i < 7; ++i) {
        const std::optional<double> hours = durationFromText(TargetEdits[size_t(i)]->text());
        // Hours are fractions of a day: 7:30 is 7.5 / 24 = 0.3125, and 1 is 24:00.
        if (!hours || *hours < 0 || *hours > 1) {
            // chopped(1) takes the colon off the label text, so "Montag:" ends the sentence as
            // "Montag.".
            showErrorBox(u"'%1' ist keine Sollzeit für %2 Bitte Stunden und Minuten zwischen "
                         u"0:00 und 24:00 eingeben, z. B. 7:30."_s.arg(
                             TargetEdits[size_t(i)]->text(),
                             QString::fromUtf16(weekdays[i]).chopped(1) + u'.'));
            TargetEdits[size_t(i)]->setFocus(Qt::OtherFocusReason);
            return false;
        }
        mSettings.targets[mShown].perWeekday[size_t(i + 1)] = *hours;
    }
    return true;
}

void TAccountSettingsForm::AddTargetsButtonClick() {
    if (refuseInvalidTyping({NewTargetsEdit}))
        return;
    // The new target hours start as a copy of the shown ones, so what was typed has to be in
    // mSettings before that copy is made.
    if (!takeTargets())
        return;
    const QDate from = NewTargetsEdit->date();
    qsizetype at = mSettings.targets.size();
    // Finds the place that keeps the start days ascending: with days 10 and 20 at indexes 1 and 2,
    // day 15 goes to index 2 and day 30 to the end. The search starts at 1, so the first target
    // hours keep their place.
    for (qsizetype i = 1; i < mSettings.targets.size(); ++i) {
        if (mSettings.targets[i].validFrom == from) {
            showErrorBox(
                u"Ab dem %1 gibt es schon Sollzeiten."_s.arg(from.toString(u"dd.MM.yyyy"_s)));
            return;
        }
        if (mSettings.targets[i].validFrom > from) {
            at = i;
            break;
        }
    }
    TargetHours target = mSettings.targets[mShown];
    target.validFrom = from;
    mSettings.targets.insert(at, target);
    fillTargetsBox();
    showTargets(int(at));
}

void TAccountSettingsForm::RemoveTargetsButtonClick() {
    // The first target hours stay, so removing can never empty the list, and mShown - 1 below is a
    // valid index.
    if (mShown == 0)
        return;
    mSettings.targets.removeAt(mShown);
    // Refilling the box leaves mShown alone; it still holds the removed index, and one less is the
    // entry before it. Hours typed for the removed entry are dropped unchecked.
    fillTargetsBox();
    showTargets(mShown - 1);
}

void TAccountSettingsForm::SaveButtonClick() {
    // Without an account the date is not stored, so an unreadable one must not block saving.
    if (KeptBox->isChecked() && refuseInvalidTyping({FirstDayEdit}))
        return;
    if (!takeTargets())
        return;
    // Unlike the target hours, the opening balance has no range check here and may be negative.
    const std::optional<double> opening = durationFromText(OpeningEdit->text());
    if (!opening) {
        showErrorBox(u"'%1' ist kein Übertrag. Bitte Stunden und Minuten eingeben, z. B. 12:30 "
                     u"oder -4:15."_s.arg(OpeningEdit->text()));
        OpeningEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Normalised before the check, so the text that is checked is also the one stored.
    QString surcharge = AufschlagNormieren(HolidaySurchargeEdit->text().trimmed());
    // Text that is no number arrives as EConvertError, a negative number as a value; each has its
    // own message, and both return before the remaining fields are taken over.
    try {
        if (AufschlagWert(surcharge) < 0) {
            informationBox(u"Es kann kein MinusAufschlag berechnet werden!"_s);
            HolidaySurchargeEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
    } catch (const EConvertError &) {
        informationBox(u"'%1' ist kein Aufschlag. Bitte eine Zahl eingeben, z. B. 100,00."_s.arg(
            HolidaySurchargeEdit->text()));
        HolidaySurchargeEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An invalid date stands for no account, and open() reads it back that way. The day in the
    // disabled field is not kept.
    mSettings.firstDay = KeptBox->isChecked() ? FirstDayEdit->date() : QDate();
    mSettings.openingBalance = *opening;
    mSettings.state = StateBox->currentData().toString();
    mSettings.holidaySurcharge = surcharge;
    mSettings.vacationDays = VacationBox->value();
    takeLawSettings();
    // A failing save leaves the dialog open with what was typed.
    mMoved.ensureInReach();
    mDM.Account.store(mSettings);
    mDM.accountChanged();
    closeBack();
    emit saved();
}

// Nothing has to be undone: the changes are in mSettings only, and the next open() loads it anew.
void TAccountSettingsForm::CancelButtonClick() {
    closeBack();
}

void TAccountSettingsForm::cancelByClose() {
    CancelButtonClick();
}
