#include "editors/TDatenForm.h"

#include "editors/EditorBoxes.h"
#include "editors/EntryQuestions.h"
#include "editors/SurchargeField.h"
#include "editors/TDBEdit.h"
#include "editors/TDBLookupComboBox.h"
#include "editors/TForm8.h"
#include "editors/TMovedDatabase.h"
#include "rules/EntryOverlap.h"
#include "rules/EntryRules.h"
#include "rules/Holidays.h"
#include "rules/SurchargeChoice.h"
#include "rules/SurchargeInput.h"
#include "rules/TimeArithmetic.h"
#include "store/ApplyEntryRules.h"
#include "store/EDatabaseError.h"
#include "store/StoredOverlap.h"
#include "store/TDM.h"
#include "store/TSettings.h"
#include "views/LawFindingTexts.h"
#include "views/TDBMemo.h"
#include "views/TPeriodOverview.h"
#include "views/ViewControls.h"
#include "widgets/DateTimeKeys.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/StatusText.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A sheet with a plus sign: a new category.
QPixmap newCategoryIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::white);
    painter.drawRect(2, 1, 10, 13);
    painter.fillRect(8, 7, 7, 7, Qt::darkGreen);
    painter.fillRect(11, 8, 1, 5, Qt::white);
    painter.fillRect(9, 10, 5, 1, Qt::white);
    return pixmap;
}

// The entry's fate first: other problems may be told below it in the same box.
// retry: whether saving again can work (not on a file that can only be read).
QString saveFailedText(const QString &databaseMessage, bool retry) {
    return u"Der Eintrag wurde nicht gespeichert.\n\n"_s + databaseMessage +
           (retry ? u"\n\nSie können erneut speichern oder abbrechen."_s : QString());
}

QString savedButTotalFailedText(const QString &databaseMessage) {
    return databaseMessage +
           u"\n\nDer Eintrag wurde gespeichert. Danach konnte die Summe aller Einträge nicht "
           u"berechnet werden."_s;
}

} // namespace

TDatenForm::TDatenForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved, TPeriodOverview &period,
                       const std::array<QString, 8> &wochentagsAufschlag)
    : TEditorWindow(mainWindow, QSize(233, 305)), mDM(dm), mMainWindow(mainWindow), mMoved(moved),
      mPeriod(period), mWochentagsAufschlag(wochentagsAufschlag) {
    setWindowTitle(u"Neuer Eintrag"_s);
    QWidget *panel = background();

    PVOfficeButton86 = makeTitle(u" Neuer Eintrag"_s, QRect(5, 5, 223, 20), false);

    QLabel *dateLabel = makeLabel(u"Datum:"_s, QPoint(8, 40));
    DateTimePicker1 = new QDateEdit(panel);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(u"dd.MM.yyyy"_s);
    // Only dates the overview pages can show.
    DateTimePicker1->setDateRange(QDate(firstEntryYear, 1, 1), QDate(lastEntryYear, 12, 31));
    DateTimePicker1->setGeometry(88, 32, 89, 21);
    // The name of a public holiday and a day off, beside the date.
    HolidayLabel = new QLabel(panel);
    QFont small = HolidayLabel->font();
    small.setPointSize(7);
    HolidayLabel->setFont(small);
    HolidayLabel->setGeometry(180, 32, 50, 21);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { showHoliday(); });

    const auto timePicker = [panel](int top) {
        auto *picker = new QDateTimeEdit(panel);
        picker->setDisplayFormat(u"HH:mm"_s);
        picker->setWrapping(true);
        picker->setDateTime(dateTimeFromValue(0));
        picker->setGeometry(88, top, 89, 21);
        return picker;
    };
    labelField(dateLabel, DateTimePicker1);
    QLabel *fromLabel = makeLabel(u"Von:"_s, QPoint(8, 64));
    DateTimePicker2 = timePicker(56);
    labelField(fromLabel, DateTimePicker2);
    QLabel *toLabel = makeLabel(u"Bis:"_s, QPoint(8, 88));
    DateTimePicker3 = timePicker(80);
    labelField(toLabel, DateTimePicker3);
    makeLawLabel();

    QLabel *surchargeLabel = makeLabel(u"Aufschlag:"_s, QPoint(8, 112));
    DBEdit1 = new TDBEdit(&dm.DatenDS, u"Aufschlag"_s, panel);
    DBEdit1->setGeometry(88, 104, 89, 21);
    // A pasted text is shown whole and refused, not cut to the six characters of the column.
    DBEdit1->setMaxLength(32767);
    labelField(surchargeLabel, DBEdit1);

    makeLabel(u"Gesamt:"_s, QPoint(8, 128));
    Label8 = makeLabel(DauerText(0), QPoint(0, 128));
    // Announced as its text, the duration, followed by what it is.
    Label8->setAccessibleDescription(u"Gesamt"_s);
    // Right edge at 174; long durations grow to the left.
    Label8->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label8->setGeometry(95, 128, 80, Label8->height());

    DBEdit2 = new TDBEdit(&dm.DatenDS, u"Gesamt"_s, panel);
    DBEdit2->setReadOnly(true);
    // Never shown, so neither the keyboard nor assistive technology may land on it.
    DBEdit2->setFocusPolicy(Qt::NoFocus);
    DBEdit2->setAccessibleName(u"Gesamt"_s);
    DBEdit2->setGeometry(184, 112, 41, 21);
    DBEdit2->hide();

    QLabel *categoryLabel = makeLabel(u"Kategorie:"_s, QPoint(8, 152));
    DBLookupComboBox1 = new TDBLookupComboBox(&dm.DatenDS, u"Kategorie"_s, &dm.KategorienDS,
                                              u"ID"_s, u"Bezeichnung"_s, panel);
    DBLookupComboBox1->setGeometry(88, 144, 115, 21);
    labelField(categoryLabel, DBLookupComboBox1);

    SpeedButton6 = new QToolButton(panel);
    SpeedButton6->setAutoRaise(true);
    // Tab focus only: a mouse click leaves the focus in the field, whose leave step it would run.
    SpeedButton6->setFocusPolicy(Qt::TabFocus);
    SpeedButton6->setIcon(newCategoryIcon());
    SpeedButton6->setIconSize(QSize(16, 16));
    SpeedButton6->setToolTip(u"Neue Kategorie"_s);
    SpeedButton6->setAccessibleName(u"Neue Kategorie"_s);
    SpeedButton6->setGeometry(206, 144, 23, 22);

    QLabel *remarksLabel = makeLabel(u"Bemerkungen:"_s, QPoint(8, 176));
    DBMemo1 = new TDBMemo(&dm.DatenDS, u"Bemerkungen"_s, panel);
    DBMemo1->setTabChangesFocus(true);
    DBMemo1->setGeometry(8, 192, 217, 73);
    labelField(remarksLabel, DBMemo1);

    PVOfficeButton1 = makeCommandButton(u"Speichern"_s, QRect(8, 272, 89, 20),
                                        [this] { PVOfficeButton1Click(); });
    PVOfficeButton88 = makeCommandButton(u"Abbrechen"_s, QRect(136, 272, 89, 20),
                                         [this] { PVOfficeButton88Click(); });

    setTabOrder(DateTimePicker1, DateTimePicker2);
    setTabOrder(DateTimePicker2, DateTimePicker3);
    setTabOrder(DateTimePicker3, DBEdit1);
    setTabOrder(DBEdit1, DBMemo1);
    setTabOrder(DBMemo1, DBLookupComboBox1);
    // The commands come after the fields.
    setTabOrder(DBLookupComboBox1, SpeedButton6);
    setTabOrder(SpeedButton6, PVOfficeButton1);
    setTabOrder(PVOfficeButton1, PVOfficeButton88);
    setDefaultButton(PVOfficeButton1);
    setCancelButton(PVOfficeButton88);

    for (QWidget *field :
         {static_cast<QWidget *>(DateTimePicker1), static_cast<QWidget *>(DateTimePicker2),
          static_cast<QWidget *>(DateTimePicker3), static_cast<QWidget *>(DBEdit1)})
        field->installEventFilter(this);
    DateTimePicker1->calendarWidget()->installEventFilter(this);
    // After the editor's filter, so a leave step reads the value typed into the picker.
    installDateTimeKeys(DateTimePicker1);
    // Gesamt follows every key of the times and the surcharge.
    for (QDateTimeEdit *picker : {DateTimePicker2, DateTimePicker3}) {
        connect(installDateTimeKeys(picker,
                                    picker == DateTimePicker3 ? DayEnd::Midnight : DayEnd::Refused),
                &DateTimeKeys::shownChanged, this, [this] { showGesamt(); });
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] { showGesamt(); });
    }
    connect(DBEdit1, &QLineEdit::textChanged, this, [this] { showGesamt(); });

    connect(DBLookupComboBox1, &TDBLookupComboBox::closedUp, this,
            guarded([this](bool chosen) { DBLookupComboBox1CloseUp(chosen); }));
    connect(SpeedButton6, &QToolButton::clicked, this, guarded([this] { SpeedButton6Click(); }));
}

TDatenForm::~TDatenForm() {
    // QWidget hides the fields while it takes them apart, after this part of the editor is
    // gone; what they tell then must not reach it.
    for (QObject *field : findChildren<QObject *>())
        QObject::disconnect(field, nullptr, this, nullptr);
}

QString TDatenForm::noEntryText() {
    return u"Es ist kein Eintrag ausgewählt."_s;
}

QString TDatenForm::deleteQuestion() {
    return u"Soll der Eintrag wirklich gelöscht werden?"_s;
}

QString TDatenForm::deletedMeanwhileText() {
    return u"Der Eintrag wurde inzwischen von einem anderen Programm gelöscht. Sie können ihn "
           u"als neuen Eintrag speichern oder abbrechen."_s;
}

QString TDatenForm::changedMeanwhileText(const QString &storedValues) {
    return u"Der Eintrag wurde inzwischen von einem anderen Programm geändert. Gespeichert ist "
           u"jetzt:\n\n%1\n\nSie können ihn mit Ihren Werten überschreiben oder abbrechen."_s.arg(
               storedValues);
}

QString TDatenForm::negativeSurchargeText() {
    return u"Es kann kein MinusAufschlag berechnet werden!"_s;
}

bool TDatenForm::hasEntry() const {
    const TDataSet &daten = mDM.Daten;
    return daten.Active() && daten.RecordCount() > 0 && daten.currentRow() >= 0;
}

void TDatenForm::switchCategoryFilter(const QString &filter) {
    TDataSet &kategorien = mDM.Kategorien;
    // Setting the text of a switched-on filter applies it anew; either way the table then
    // stands on the first category the filter admits.
    kategorien.setFilter(filter);
    if (!kategorien.Filtered())
        kategorien.setFiltered(true);
}

void TDatenForm::addEntry() {
    TDataSet &daten = mDM.Daten;
    mClockEntry.reset();
    openOver(mMainWindow);
    // Read once per opening: the leave steps must not wait on a file another program locks.
    readHolidayRules();
    try {
        daten.Append();
        const QDateTime moment = mDM.clock()();
        DateTimePicker1->setDate(moment.date());
        daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDateTime(moment));
        DateTimePicker2->setDateTime(dateTimeFromValue(0));
        DateTimePicker3->setDateTime(dateTimeFromValue(0));
        for (const QString &name : {u"Von"_s, u"Bis"_s, u"Gesamt"_s})
            daten.FieldByName(name)->setAsDateTime(0);
        daten.FieldByName(u"Aufschlag"_s)->setAsString(u"0,00"_s);
        showStatusText(*Label8, DauerText(0));
        switchCategoryFilter(u"Visible=1"_s);
    } catch (...) {
        abandonOpening();
        throw;
    }
    mAusgangsdatum = 0;
    focusDate();
    mOpenedWith = shown();
}

void TDatenForm::addClockEntry(const TTimeClock::Running &entry, double ende) {
    addEntry();
    TDataSet &daten = mDM.Daten;
    // Booked on its start day, as "Gehen" books it; an end after midnight crosses it.
    const double tag = std::floor(entry.beginn);
    try {
        DateTimePicker1->setDate(dateFromValue(tag));
        daten.FieldByName(u"Datum"_s)->setAsDateTime(tag);
        DateTimePicker2->setDateTime(dateTimeFromValue(entry.beginn - tag));
        DateTimePicker3->setDateTime(dateTimeFromValue(ende - std::floor(ende)));
        daten.FieldByName(u"Aufschlag"_s)->setAsString(entry.aufschlag);
        if (entry.kategorie) {
            daten.FieldByName(u"Kategorie"_s)->setAsInteger(entry.kategorie);
            switchCategoryFilter(u"Visible=1 or ID=%1"_s.arg(entry.kategorie));
        }
    } catch (...) {
        abandonOpening();
        throw;
    }
    // Its surcharge was chosen for its day when the clock started.
    mAusgangsdatum = tag;
    mClockEntry = entry;
    Neuberechnung();
}

EntryDraft TDatenForm::shown() const {
    const TDataSet &daten = mDM.Daten;
    EntryDraft draft;
    if (daten.state() == TDataSet::State::Edit)
        draft.id = daten.FieldByName(u"ID"_s)->AsInteger();
    draft.datum = DateTimePicker1->date();
    draft.von = DateTimePicker2->time();
    draft.bis = DateTimePicker3->time();
    draft.aufschlag = DBEdit1->text();
    const TField *kategorie = daten.FieldByName(u"Kategorie"_s);
    draft.kategorie = kategorie->IsNull() ? 0 : kategorie->AsInteger();
    draft.bemerkungen = daten.FieldByName(u"Bemerkungen"_s)->AsString();
    return draft;
}

std::optional<EntryDraft> TDatenForm::draft() const {
    const TDataSet::State state = mDM.Daten.state();
    if (!isVisible() || mClockEntry ||
        (state != TDataSet::State::Insert && state != TDataSet::State::Edit))
        return std::nullopt;
    const EntryDraft typed = shown();
    if (typed == mOpenedWith)
        return std::nullopt;
    return typed;
}

QString TDatenForm::draftQuestion(const EntryDraft &draft) {
    return u"Beim letzten Beenden des Programms (Abmelden oder Herunterfahren) war im "
           u"Eintragsfenster %1 nicht gespeichert:\n\n%2\n\nSoll er jetzt im Eintragsfenster "
           u"geöffnet werden?"_s.arg(draft.id ? u"die Änderung eines Eintrags"_s
                                              : u"ein neuer Eintrag"_s,
                                     draftDescription(draft));
}

void TDatenForm::offerDraft() {
    const std::optional<EntryDraft> waiting = TSettings::draft();
    // The editor opened meanwhile (the clock's question): kept for the next start.
    if (!waiting || isVisible())
        return;
    QMessageBox box(QMessageBox::Question, u"Nicht gespeicherter Eintrag"_s,
                    draftQuestion(*waiting), QMessageBox::NoButton, mMainWindow);
    QPushButton *open = box.addButton(u"Öffnen"_s, QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(u"Verwerfen"_s, QMessageBox::DestructiveRole);
    QPushButton *later = box.addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.setEscapeButton(later);
    box.exec();
    // "Abbrechen" keeps it for the next start.
    if (box.clickedButton() == discard) {
        TSettings::clearDraft();
    } else if (box.clickedButton() == open) {
        TSettings::clearDraft();
        openDraft(*waiting);
    }
}

bool TDatenForm::selectEntry(qint64 id, QDate day) {
    mPeriod.ComboBox2->setCurrentIndex(TPeriodOverview::Tag);
    mPeriod.setDay(day);
    mPeriod.ComboBox2Change();
    TDataSet &daten = mDM.Daten;
    const TField *key = daten.FieldByName(u"ID"_s);
    for (int row = 0; row < daten.RecordCount(); ++row)
        if (daten.valueAt(row, key).toLongLong() == id) {
            daten.setRecNo(row + 1);
            return true;
        }
    return false;
}

void TDatenForm::openDraft(const EntryDraft &draft) {
    // The changed entry may be gone meanwhile (deleted, another file): then it is a new one.
    if (draft.id && selectEntry(draft.id, draft.datum))
        changeEntry();
    else
        addEntry();
    if (!isVisible())
        return;
    TDataSet &daten = mDM.Daten;
    try {
        DateTimePicker1->setDate(draft.datum);
        daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(draft.datum));
        DateTimePicker2->setTime(draft.von);
        DateTimePicker3->setTime(draft.bis);
        daten.FieldByName(u"Aufschlag"_s)->setAsString(draft.aufschlag);
        if (draft.kategorie) {
            daten.FieldByName(u"Kategorie"_s)->setAsInteger(draft.kategorie);
            switchCategoryFilter(u"Visible=1 or ID=%1"_s.arg(draft.kategorie));
        } else {
            daten.FieldByName(u"Kategorie"_s)->setValue(QVariant());
        }
        daten.FieldByName(u"Bemerkungen"_s)->setAsString(draft.bemerkungen);
    } catch (...) {
        abandonOpening();
        throw;
    }
    // As typed, not yet saved: a second end from outside keeps it again.
    mOpenedWith.reset();
    Neuberechnung();
    showLawFindings();
}

void TDatenForm::copyEntry() {
    if (!hasEntry()) {
        informationBox(noEntryText());
        return;
    }
    TDataSet &daten = mDM.Daten;
    // The surcharge is chosen for the new day, as for every new entry.
    const QStringList copied{u"Von"_s, u"Bis"_s, u"Kategorie"_s, u"Bemerkungen"_s};
    QVariantList values;
    for (const QString &name : copied)
        values << daten.FieldByName(name)->Value();
    addEntry();
    try {
        for (qsizetype i = 0; i < copied.size(); ++i)
            daten.FieldByName(copied[i])->setValue(values[i]);
        daten.FieldByName(u"Aufschlag"_s)
            ->setAsString(chosenSurcharge(mRules, DateTimePicker1->date(), categorySurcharge()));
        DateTimePicker2->setDateTime(dateTimeFromValue(daten.FieldByName(u"Von"_s)->AsDateTime()));
        DateTimePicker3->setDateTime(dateTimeFromValue(daten.FieldByName(u"Bis"_s)->AsDateTime()));
        // The copied category stays choosable, even when it is inactive now.
        const TField *kategorie = daten.FieldByName(u"Kategorie"_s);
        if (!kategorie->IsNull() && kategorie->AsInteger() != 0)
            switchCategoryFilter(u"Visible=1 or ID=%1"_s.arg(kategorie->AsInteger()));
    } catch (...) {
        abandonOpening();
        throw;
    }
    DateTimePicker1Exit();
}

void TDatenForm::changeEntry() {
    if (!hasEntry()) {
        informationBox(noEntryText());
        return;
    }
    TDataSet &daten = mDM.Daten;
    mClockEntry.reset();
    openOver(mMainWindow);
    readHolidayRules();
    double datum = 0;
    try {
        daten.Edit();
        datum = daten.FieldByName(u"Datum"_s)->AsDateTime();
        DateTimePicker1->setDate(dateFromValue(datum));
        DateTimePicker2->setDateTime(dateTimeFromValue(daten.FieldByName(u"Von"_s)->AsDateTime()));
        DateTimePicker3->setDateTime(dateTimeFromValue(daten.FieldByName(u"Bis"_s)->AsDateTime()));
        showStatusText(*Label8, DauerText(daten.FieldByName(u"Gesamt"_s)->AsFloat()));
        const TField *kategorie = daten.FieldByName(u"Kategorie"_s);
        switchCategoryFilter(kategorie->IsNull() || kategorie->AsInteger() == 0
                                 ? u"Visible=1"_s
                                 : u"Visible=1 or ID=%1"_s.arg(kategorie->AsInteger()));
    } catch (...) {
        abandonOpening();
        throw;
    }
    mAusgangsdatum = datum;
    focusDate();
    showLawFindings();
    // A stored surcharge that is no number is reported here; the editor stays open on the row
    // so it can be corrected.
    Neuberechnung();
    mOpenedWith = shown();
}

void TDatenForm::focusDate() {
    DateTimePicker1->setFocus(Qt::OtherFocusReason);
    // The picker keeps the cursor of its last use when its window comes back; every opening
    // starts on the day, so a typed date lands in place.
    DateTimePicker1->setSelectedSection(QDateTimeEdit::DaySection);
}

void TDatenForm::abandonOpening() {
    // Whatever failed, the main window must not stay blocked under a half-opened editor.
    try {
        if (mDM.Daten.Active())
            mDM.Daten.Cancel();
        mDM.Kategorien.setFiltered(false);
    } catch (...) {
        // The failure that abandoned the opening is the one reported.
    }
    closeBack();
}

void TDatenForm::deleteEntry() {
    if (!hasEntry()) {
        informationBox(noEntryText());
        return;
    }
    if (!confirmationBox(deleteQuestion()))
        return;
    mMoved.ensureInReach();
    mDM.Daten.Delete();
}

void TDatenForm::readHolidayRules() {
    mRules = mDM.Account.surchargeRules(mWochentagsAufschlag);
    try {
        mDaysOff = mDM.Account.settings().daysOff;
    } catch (const EDatabaseError &) {
        // Only a note beside the date; the entry is edited as ever without it.
        mDaysOff.clear();
    }
}

QString TDatenForm::categorySurcharge() const {
    const TField *kategorie = mDM.Daten.FieldByName(u"Kategorie"_s);
    if (kategorie->IsNull() || kategorie->AsInteger() == 0)
        return QString();
    return mDM.Kategorien.lookup(u"ID"_s, kategorie->AsInteger(), u"Aufschlag"_s).toString();
}

QString TDatenForm::weekdaySurcharge() const {
    return daySurcharge(mRules, DateTimePicker1->date());
}

void TDatenForm::showHoliday() {
    QStringList notes;
    if (const QString holiday = Holidays::nameOf(DateTimePicker1->date(), mRules.state);
        !holiday.isEmpty())
        notes << holiday;
    // A day off is a note, not a refusal: work on such a day is still recorded.
    if (const auto off = dayOffOn(mDaysOff, DateTimePicker1->date());
        off == DayOffKind::Vacation || off == DayOffKind::Sickness)
        notes << dayOffKindName(*off);
    const QString name = notes.join(u", "_s);
    // The whole name: the window grows to the right for a long one.
    const int nameWidth = HolidayLabel->fontMetrics().horizontalAdvance(name);
    HolidayLabel->resize(std::max(50, nameWidth + 2), HolidayLabel->height());
    // Read as shown; without a note there is nothing to announce.
    showStatusText(*HolidayLabel, name);
    fitNotes();
    HolidayLabel->setToolTip(name);
}

void TDatenForm::makeLawLabel() {
    LawLabel = new QLabel(background());
    LawLabel->setFont(HolidayLabel->font());
    LawLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LawLabel->move(180, 56);
    // The times are read as typed, before any leave step.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { showLawFindings(); });
    for (QDateTimeEdit *picker : {DateTimePicker2, DateTimePicker3})
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] { showLawFindings(); });
}

void TDatenForm::showLawFindings() {
    QStringList lines;
    // Only a note: a file that cannot be read now leaves it empty, the entry is edited as ever.
    if (isVisible() && mDM.Law.active()) {
        try {
            const bool stored = mDM.Daten.state() == TDataSet::State::Edit;
            const qint64 id = stored ? mDM.Daten.FieldByName(u"ID"_s)->AsInteger() : 0;
            const QDate day = DateTimePicker1->date();
            for (const WorkingTimeLaw::Finding &finding :
                 mDM.Law.forEntry(id, valueFromDate(day), valueFromTime(DateTimePicker2->time()),
                                  valueFromTime(DateTimePicker3->time())))
                lines << LawFindingTexts::sentence(finding, day);
        } catch (const EDatabaseError &) {
            lines.clear();
        }
    }
    const QString text = lines.join(u'\n');
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, LawLabel->fontMetrics().horizontalAdvance(line));
    LawLabel->resize(width + 2, int(lines.size()) * LawLabel->fontMetrics().lineSpacing() + 2);
    // Read as shown; without a finding there is nothing to announce.
    showStatusText(*LawLabel, text);
    LawLabel->setToolTip(text);
    fitNotes();
}

void TDatenForm::fitNotes() {
    setClientWidth(std::max(HolidayLabel->geometry().right(), LawLabel->geometry().right()) + 4);
}

void TDatenForm::DateTimePicker1Exit() {
    TDataSet &daten = mDM.Daten;
    const double datum = valueFromDate(DateTimePicker1->date());
    daten.FieldByName(u"Datum"_s)->setAsDateTime(datum);
    TField *aufschlag = daten.FieldByName(u"Aufschlag"_s);
    // Days are compared: a stored time of day is no change of the date.
    const bool dateChanged = std::floor(datum) != std::floor(mAusgangsdatum);
    // The entry's own category decides, not the row the category list stands on: without a
    // category, or with one of no surcharge of its own, the new day's surcharge applies.
    if (dateChanged && categorySurcharge().isEmpty())
        aufschlag->setAsString(weekdaySurcharge());
    if (aufschlag->AsString().isEmpty())
        aufschlag->setAsString(weekdaySurcharge());
    Neuberechnung();
}

void TDatenForm::DateTimePicker2Exit() {
    Neuberechnung();
}

void TDatenForm::DBEdit1KeyPress(QChar &key) {
    commaForPoint(key);
}

void TDatenForm::DBLookupComboBox1CloseUp(bool chosen) {
    // A list closed without a choice changes nothing; the box has put the table back.
    if (!chosen)
        return;
    const QString own = mDM.Kategorien.FieldByName(u"Aufschlag"_s)->AsString();
    mDM.Daten.FieldByName(u"Aufschlag"_s)
        ->setAsString(chosenSurcharge(mRules, DateTimePicker1->date(), own));
    Neuberechnung();
}

void TDatenForm::SpeedButton6Click() {
    if (Form8)
        Form8->open(this);
}

QString TDatenForm::surchargeFieldProblem() const {
    // The field shows the whole text; the row may hold it cut to the column.
    return surchargeProblem(DBEdit1->text(), u"Aufschlag"_s);
}

bool TDatenForm::Neuberechnung() {
    TDataSet &daten = mDM.Daten;
    TField *aufschlag = daten.FieldByName(u"Aufschlag"_s);
    const double von = valueFromDateTime(DateTimePicker2->dateTime());
    const double bis = valueFromDateTime(DateTimePicker3->dateTime());
    daten.FieldByName(u"Von"_s)->setAsDateTime(von);
    daten.FieldByName(u"Bis"_s)->setAsDateTime(bis);

    if (const QString problem = surchargeFieldProblem(); !problem.isEmpty()) {
        ++mSurchargeRefusals;
        showErrorBox(problem);
        return false;
    }
    aufschlag->setAsString(AufschlagNormieren(aufschlag->AsString()));
    const double prozent = AufschlagWert(aufschlag->AsString());
    TField *gesamt = daten.FieldByName(u"Gesamt"_s);
    if (prozent < 0) {
        ++mSurchargeRefusals;
        informationBox(negativeSurchargeText());
        gesamt->setAsDateTime(0);
        return true;
    }
    gesamt->setAsDateTime(EntryGesamt(von, bis, prozent));
    showGesamt();
    return true;
}

void TDatenForm::showGesamt() {
    std::optional<double> dauer;
    if (showsValue(DateTimePicker2) && showsValue(DateTimePicker3))
        dauer = typedGesamt(valueFromDateTime(DateTimePicker2->dateTime()),
                            valueFromDateTime(DateTimePicker3->dateTime()), DBEdit1->text());
    showStatusText(*Label8, dauer ? DauerText(*dauer) : QString());
}

void TDatenForm::runLeaveStep(QObject *field) {
    // The step belongs to the field or to the control it is part of.
    for (QObject *o = field; o && o != this; o = o->parent()) {
        if (o == DateTimePicker1) {
            DateTimePicker1Exit();
            return;
        }
        if (o == DateTimePicker2 || o == DateTimePicker3 || o == DBEdit1) {
            DateTimePicker2Exit();
            return;
        }
    }
}

void TDatenForm::PVOfficeButton1Click() {
    // The leave step of the field with the focus runs first, so every value is up to date.
    QWidget *field = focusWidget();
    {
        const QScopedValueRollback quiet(mSaving, true);
        DBMemo1->setFocus(Qt::OtherFocusReason);
    }
    const int refusalsBefore = mSurchargeRefusals;
    runLeaveStep(field);
    if (refuseInvalidTyping({DateTimePicker1, DateTimePicker2, DateTimePicker3}))
        return;

    TDataSet &daten = mDM.Daten;
    // A surcharge that is no number, or a negative one, would store a duration that
    // contradicts it. The leave step may have said so already.
    const auto refuse = [this, refusalsBefore](const std::function<void()> &tell) {
        if (mSurchargeRefusals == refusalsBefore) {
            ++mSurchargeRefusals;
            tell();
        }
        DBEdit1->setFocus(Qt::OtherFocusReason);
        DBEdit1->selectAll();
    };
    if (const QString problem = surchargeFieldProblem(); !problem.isEmpty()) {
        refuse([&problem] { showErrorBox(problem); });
        return;
    }
    const double prozent = AufschlagWert(daten.FieldByName(u"Aufschlag"_s)->AsString());
    if (prozent < 0) {
        refuse([] { informationBox(negativeSurchargeText()); });
        return;
    }
    if (isZeroLength(daten.FieldByName(u"Von"_s)->AsDateTime(),
                     daten.FieldByName(u"Bis"_s)->AsDateTime()) &&
        !confirmZeroLength()) {
        DateTimePicker2->setFocus(Qt::OtherFocusReason);
        return;
    }
    applyEntryRules(daten);
    try {
        if (!overlapAccepted()) {
            DateTimePicker2->setFocus(Qt::OtherFocusReason);
            return;
        }
    } catch (const EDatabaseError &error) {
        // Another program holds the file: the entry stays, as when the write itself fails.
        showErrorBox(saveFailedText(error.message(), !mDM.ADOConnection1.readOnly()));
        return;
    }
    try {
        mMoved.ensureInReach();
        if (mClockEntry)
            TTimeClock(mDM.ADOConnection1).post(daten, *mClockEntry);
        else
            daten.Post();
    } catch (const EDatabaseError &error) {
        if (daten.state() != TDataSet::State::Browse) {
            switch (error.cause() == EDatabaseError::Cause::RowChangedMeanwhile ? resolveConflict()
                                                                                : Conflict::None) {
            case Conflict::None:
                // The row stays in the editor, unsaved, for another try or a cancel.
                showErrorBox(saveFailedText(error.message(), !mDM.ADOConnection1.readOnly()));
                return;
            case Conflict::Cancelled:
                PVOfficeButton88Click();
                // The list shows the file as the other program left it.
                mPeriod.PVOfficeButton13Click();
                return;
            case Conflict::Resolved:
                if (daten.state() != TDataSet::State::Browse)
                    return; // the second save failed too and has said so
                break;
            }
        } else {
            // The row was written; only the total of all entries after it failed.
            showErrorBox(savedButTotalFailedText(error.message()));
        }
    }
    closeSaved();
}

void TDatenForm::closeSaved() {
    if (std::exchange(mClockEntry, std::nullopt))
        emit clockEntrySaved();
    const TDataSet &daten = mDM.Daten;
    const double datum = daten.FieldByName(u"Datum"_s)->AsDateTime();
    const TField *kategorie = daten.FieldByName(u"Kategorie"_s);
    const int category = kategorie->IsNull() ? 0 : kategorie->AsInteger();
    mDM.Kategorien.setFiltered(false);
    closeBack();
    mPeriod.PVOfficeButton13Click();
    if (!mPeriod.selects(datum, category))
        mPeriod.showSavedElsewhere(dateFromValue(datum), category);
}

bool TDatenForm::overlapAccepted() {
    const TDataSet &daten = mDM.Daten;
    // A changed entry is stored already; its old times are no overlap.
    const qint64 id =
        daten.state() == TDataSet::State::Edit ? daten.FieldByName(u"ID"_s)->AsInteger() : 0;
    const double datum = daten.FieldByName(u"Datum"_s)->AsDateTime();
    const auto other = storedOverlap(mDM.ADOConnection1, {id,
                                                          datum,
                                                          daten.FieldByName(u"Von"_s)->AsDateTime(),
                                                          daten.FieldByName(u"Bis"_s)->AsDateTime(),
                                                          {}});
    return !other || confirmationBox(overlapQuestion(*other, datum), DefaultAnswer::No);
}

TDatenForm::Conflict TDatenForm::resolveConflict() {
    TDataSet &daten = mDM.Daten;
    TDataSet::SourceRow source;
    try {
        source = daten.sourceRow();
    } catch (const EDatabaseError &) {
        // The file cannot be read either; the failed save is what is reported.
        return Conflict::None;
    }
    if (!source.deleted && !source.changed)
        return Conflict::None;
    QString stored;
    if (!source.deleted) {
        const auto value = [&daten, &source](const QString &name) {
            return source.values.value(daten.FieldByName(name)->index());
        };
        stored = u"Datum: %1\nVon: %2\nBis: %3\nAufschlag: %4\nBemerkungen: %5"_s.arg(
            dateFromValue(value(u"Datum"_s).toDouble()).toString(u"dd.MM.yyyy"_s),
            timeFromValue(value(u"Von"_s).toDouble()).toString(u"HH:mm"_s),
            timeFromValue(value(u"Bis"_s).toDouble()).toString(u"HH:mm"_s),
            value(u"Aufschlag"_s).toString(), value(u"Bemerkungen"_s).toString());
    }
    QMessageBox box(QMessageBox::Warning, u"Speichern"_s,
                    source.deleted ? deletedMeanwhileText() : changedMeanwhileText(stored),
                    QMessageBox::Save | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)
        ->setText(source.deleted ? u"Als neuen Eintrag &speichern"_s : u"&Überschreiben"_s);
    box.button(QMessageBox::Cancel)->setText(u"Abbrechen"_s);
    // Overwriting loses the other program's change; a new entry loses nothing.
    box.setDefaultButton(source.deleted ? QMessageBox::Save : QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Save)
        return Conflict::Cancelled;
    try {
        mMoved.ensureInReach();
        if (source.deleted) {
            daten.PostAsNew();
        } else {
            daten.editOverSourceRow();
            daten.Post();
        }
    } catch (const EDatabaseError &error) {
        if (daten.state() != TDataSet::State::Browse) {
            showErrorBox(saveFailedText(error.message(), !mDM.ADOConnection1.readOnly()));
            return Conflict::Resolved;
        }
        showErrorBox(savedButTotalFailedText(error.message()));
    }
    return Conflict::Resolved;
}

void TDatenForm::PVOfficeButton88Click() {
    // A clock entry stays running, to be ended later.
    mClockEntry.reset();
    if (mDM.Daten.Active())
        mDM.Daten.Cancel();
    mDM.Kategorien.setFiltered(false);
    closeBack();
}

void TDatenForm::cancelByClose() {
    PVOfficeButton88Click();
}

bool TDatenForm::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Only a move within the editor leaves a field; another window or a popup does not.
        if (!mSaving && isVisible() && isLeavingFocus(static_cast<QFocusEvent *>(event)->reason()))
            guarded([this, watched] { runLeaveStep(watched); })();
        break;
    }
    case QEvent::KeyPress:
        if (const int key = static_cast<QKeyEvent *>(event)->key();
            (key == Qt::Key_Tab || key == Qt::Key_Backtab) && watched != DBEdit1) {
            // Tab leaves a picker at once, as in every other field; the arrow keys move
            // between its sections.
            focusNextPrevChild(key == Qt::Key_Tab);
            return true;
        }
        if (watched == DBEdit1 && retypeKey(DBEdit1, *static_cast<QKeyEvent *>(event),
                                            [this](QChar &key) { DBEdit1KeyPress(key); }))
            return true;
        break;
    case QEvent::Hide:
        if (watched == DateTimePicker1->calendarWidget())
            // The calendar's choice is taken over once the popup has closed.
            QTimer::singleShot(0, this, guarded([this] {
                                   if (isVisible())
                                       DateTimePicker1Exit();
                               }));
        break;
    default:
        break;
    }
    return TEditorWindow::eventFilter(watched, event);
}
