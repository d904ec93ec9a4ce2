#pragma once

#include "editors/TEditorWindow.h"
#include "rules/AccountSettings.h"
#include "rules/EntryDraft.h"
#include "rules/SurchargeChoice.h"
#include "store/TTimeClock.h"

#include <QString>

#include <array>

class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QToolButton;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;
class TDM;
class TForm8;
class TMovedDatabase;
class TPeriodOverview;
class TPVOfficeButton;

// The entry editor: one time entry of Daten, new or stored, edited in place on the data
// module's current row. Leaving a field derives the worked duration Gesamt from start, end and
// surcharge; saving stores the calendar fields of the date and refreshes the period overview.
// While the editor is open the main window refuses input and the category list offers only what
// the category filter admits.
class TDatenForm : public TEditorWindow {
    Q_OBJECT

public:
    // wochentagsAufschlag: the weekday surcharge texts as last saved, index 1 = Sunday …
    // 7 = Saturday, read whenever an entry is opened. moved asks before every write while the
    // database file is out of reach. All references must outlive the editor.
    TDatenForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved, TPeriodOverview &period,
               const std::array<QString, 8> &wochentagsAufschlag);
    ~TDatenForm() override;

    // The new-category dialog, set once it exists.
    TForm8 *Form8 = nullptr;

    TPVOfficeButton *PVOfficeButton86; // title
    QDateEdit *DateTimePicker1;
    QLabel *HolidayLabel; // the public holiday and the day off (Urlaub, Krank) on the date
    // What the entry as typed breaks of the Arbeitszeitgesetz, one finding a line, below it.
    QLabel *LawLabel;
    QDateTimeEdit *DateTimePicker2; // start; a whole date-time value shown as HH:mm
    QDateTimeEdit *DateTimePicker3; // end
    TDBEdit *DBEdit1;               // Aufschlag
    QLabel *Label8;                 // duration text of Gesamt
    TDBEdit *DBEdit2;               // Gesamt; never shown
    TDBLookupComboBox *DBLookupComboBox1;
    QToolButton *SpeedButton6;
    TDBMemo *DBMemo1;
    TPVOfficeButton *PVOfficeButton1;  // "Speichern"
    TPVOfficeButton *PVOfficeButton88; // "Abbrechen"

    // The menu commands. With no entry in Daten, changing and deleting only say so.
    void addEntry();    // "Eintrag hinzufügen"
    void changeEntry(); // "Eintrag ändern"
    // "Eintrag kopieren": a new entry with the current row's times, category and remarks,
    // dated today with today's surcharge, opened for saving.
    void copyEntry();
    void deleteEntry(); // "Eintrag löschen"
    // The running entry of the time clock, ended at ende, as a new entry on its start day,
    // unsaved: "Speichern" books it and ends the clock in one step, "Abbrechen" leaves the
    // clock running.
    void addClockEntry(const TTimeClock::Running &entry, double ende);

    // What the open editor holds unsaved, as typed; none when it is closed, holds what it
    // opened with, or holds the clock's entry (the clock runs on and is asked about again).
    std::optional<EntryDraft> draft() const;
    // At the start: an entry left unsaved at the last end is offered, to be opened in the
    // editor, discarded, or kept for the next start (Escape).
    void offerDraft();
    // The draft in the editor: over its entry when that still exists, otherwise as a new one.
    void openDraft(const EntryDraft &draft);
    static QString draftQuestion(const EntryDraft &draft);

    void DateTimePicker1Exit(); // date step, then Neuberechnung
    void DateTimePicker2Exit(); // Neuberechnung
    void DBEdit1KeyPress(QChar &key);
    void DBLookupComboBox1CloseUp(bool chosen);
    void SpeedButton6Click();
    void PVOfficeButton1Click();  // "Speichern"
    void PVOfficeButton88Click(); // "Abbrechen"

    // Takes the times, normalises the surcharge and computes Gesamt and its text. False when
    // the surcharge field holds no surcharge an entry can take (surchargeProblem), which has
    // been shown then; the field keeps what was typed.
    bool Neuberechnung();

    double Ausgangsdatum() const { return mAusgangsdatum; }

    static QString noEntryText();
    static QString deleteQuestion();
    static QString negativeSurchargeText();
    static QString deletedMeanwhileText();
    static QString changedMeanwhileText(const QString &storedValues);

signals:
    // The entry of the time clock was booked; the clock runs no more.
    void clockEntrySaved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void cancelByClose() override;

private:
    void abandonOpening();
    void focusDate();
    void switchCategoryFilter(const QString &filter);
    void runLeaveStep(QObject *field);
    // Label8 with the duration of what the fields show; empty while one shows no value.
    void showGesamt();
    void readHolidayRules();
    QString weekdaySurcharge() const;
    // The own surcharge of the entry's category; empty without a category.
    QString categorySurcharge() const;
    // surchargeProblem of what the surcharge field shows.
    QString surchargeFieldProblem() const;
    void showHoliday();
    void makeLawLabel();
    void showLawFindings();
    // The window as wide as the notes beside the date need.
    void fitNotes();
    bool hasEntry() const;
    // False when the entry overlaps another of its days and the user does not save it anyway.
    bool overlapAccepted();
    enum class Conflict { None, Resolved, Cancelled };
    Conflict resolveConflict();
    void closeSaved();
    EntryDraft shown() const;
    // Shows the day of the entry id on the period page and makes it the current row.
    bool selectEntry(qint64 id, QDate day);

    TDM &mDM;
    QWidget *mMainWindow;
    TMovedDatabase &mMoved;
    TPeriodOverview &mPeriod;
    const std::array<QString, 8> &mWochentagsAufschlag;
    SurchargeRules mRules;  // weekdays, the account's state and holiday surcharge, read on opening
    QList<DayOff> mDaysOff; // "Abwesenheiten", read on opening
    double mAusgangsdatum = 0;
    std::optional<TTimeClock::Running> mClockEntry; // the row is the clock's running entry
    std::optional<EntryDraft> mOpenedWith;          // what the editor showed when it opened
    bool mSaving = false;       // the save moves the focus and runs the leave step itself
    int mSurchargeRefusals = 0; // how often a surcharge that is no number or negative was told
};
