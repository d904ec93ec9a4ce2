/*
 * Starts and ends the running entry from one link and shows its state in the main window. The
 * database holds the truth; mShown is only what was last read from it, and a click compares the
 * two before it acts. Starting and ending go through TTimeClock, whose clockChanged signal fills
 * the status label, while showState sets the link's text and winds the timer for the next minute.
 * Until startUp or a click has set mStarted, neither the timer nor a return to the program reads
 * the database.
 */
#include "app/TClockControl.h"

#include "app/TMainForm.h"
#include "app/TNavigationMenu.h"
#include "editors/EditorBoxes.h"
#include "editors/EntryQuestions.h"
#include "editors/TMovedDatabase.h"
#include "rules/EConvertError.h"
#include "rules/EntryOverlap.h"
#include "rules/EntryRules.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/StoredOverlap.h"
#include "store/TDM.h"
#include "views/LawFindingTexts.h"
#include "views/TPeriodOverview.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/StatusText.h"
#include "widgets/TLinkLabel.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

TClockControl::LongRunningChoice askWithBox(const QString &question, QWidget *parent) {
    QMessageBox box(QMessageBox::Question, u"Zeiterfassung"_s, question, QMessageBox::NoButton,
                    parent);
    QPushButton *end = box.addButton(u"Jetzt &beenden"_s, QMessageBox::AcceptRole);
    QPushButton *edit = box.addButton(u"Im Eintragsfenster ö&ffnen"_s, QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(u"&Weiterlaufen lassen"_s, QMessageBox::RejectRole);
    // Return opens the editor; Escape or closing the box lets the clock run on, so neither books
    // anything by itself.
    box.setDefaultButton(edit);
    box.setEscapeButton(keep);
    box.exec();
    // Two buttons share AcceptRole, so only the clicked button itself tells them apart.
    if (box.clickedButton() == end)
        return TClockControl::LongRunningChoice::EndNow;
    if (box.clickedButton() == edit)
        return TClockControl::LongRunningChoice::OpenInEditor;
    return TClockControl::LongRunningChoice::KeepRunning;
}

QString keptRunningText(const QString &reason) {
    return reason + u"\n\nDer Eintrag wurde nicht gespeichert; die Zeiterfassung läuft weiter."_s;
}

} // namespace

TClockControl::TClockControl(TDM &dm, TMainForm &mainForm)
    : QObject(&mainForm), askLongRunning([&mainForm](const QString &question) {
          // Centred on the main window, also at start-up when no window is active yet.
          return askWithBox(question, &mainForm);
      }),
      askZeroLength([] { return confirmZeroLength(); }), mDM(dm), mMainForm(mainForm),
      mClock(dm.ADOConnection1), mLink(mainForm.Panel1->Label30) {
    mLink->setToolTip(u"Strg+K"_s);
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), &mainForm);
    connect(shortcut, &QShortcut::activated, this, guarded([this] { clockInOutClick(); }));
    connect(mLink, &TLinkLabel::clicked, this, guarded([this] { clockInOutClick(); }));

    // Under the menu's groups, always in view: beside five view tabs the tab strip has no room
    // left at the window's smallest width.
    Status = new QLabel(mainForm.Panel1->PVOfficeButton30);
    Status->setGeometry(statusLeft, statusTop, statusWidth, 20);
    Status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Status->setWordWrap(true);
    Status->hide();
    QFont bold = Status->font();
    bold.setBold(true);
    Status->setFont(bold);

    // This handler writes the same label as showLawNote and clears its tooltip, so a change of the
    // clock also removes an old note.
    connect(&mClock, &TTimeClock::clockChanged, this,
            [this](const std::optional<QDateTime> &start) {
                Status->setToolTip(QString());
                showStatusText(*Status, start ? statusText(*start, mDM.clock()()) : QString());
            });

    // Fires once; each showState winds it anew to the clock, so delays do not add up.
    mTimer.setSingleShot(true);
    connect(&mTimer, &QTimer::timeout, this, [this] { showState(); });
    // Coming back from another program, which may have started or ended the entry meanwhile.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // The program can become active before the database is open; mStarted keeps that
                // from reading it.
                if (state == Qt::ApplicationActive && mStarted)
                    showState();
            });
}

double TClockControl::nowValue() const {
    return TTimeClock::toMinute(valueFromDateTime(mDM.clock()()));
}

QString TClockControl::longRunningQuestion(const TTimeClock::Running &entry) {
    return u"Die Zeiterfassung läuft seit %1, also seit mehr als 24 Stunden. Ein Eintrag umfasst "
           u"höchstens 24 Stunden.\n\nSoll sie jetzt beendet werden, oder wollen Sie den Eintrag "
           u"im Eintragsfenster öffnen, um die Zeiten zu berichtigen?"_s.arg(
               dateTimeFromValue(entry.beginn).toString(u"dd.MM.yyyy HH:mm"_s));
}

QString TClockControl::alreadyRunningText(const TTimeClock::Running &entry) {
    return u"Die Zeiterfassung läuft bereits seit %1 (in einem anderen Programmfenster "
           u"begonnen)."_s.arg(dateTimeFromValue(entry.beginn).toString(u"dd.MM.yyyy HH:mm"_s));
}

// Example: a start at 08:12 read at 09:35 the same day is 83 minutes and gives "Läuft seit 08:12
// (1:23)". Hours are not cut at a day: 1500 minutes show as 25:00.
QString TClockControl::statusText(const QDateTime &start, const QDateTime &now) {
    const double beginn = valueFromDateTime(start);
    const double moment = valueFromDateTime(now);
    // A clock set back behind the start shows 0:00 instead of a negative time.
    const double dauer = std::max(0.0, TTimeClock::toMinute(moment) - beginn);
    // Date values count in days, so 1440 makes minutes. Rounding matters: 83 minutes may come out
    // as 82.9999 from the fractions, and plain truncation would show 82.
    const int minutes = int(std::lround(dauer * 1440));
    // The whole part of a value is its day, so equal floors mean the same date.
    const QString since = std::floor(moment) == std::floor(beginn)
                              ? start.toString(u"HH:mm"_s)
                              : start.toString(u"dd.MM.yyyy HH:mm"_s);
    return u"Läuft seit %1 (%2:%3)"_s.arg(since)
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

void TClockControl::startUp() {
    try {
        TTimeClock::addTableIfMissing(mDM.ADOConnection1);
    } catch (const EDatabaseError &) {
        // A file that cannot take the table still works as before; the link reports it.
    }
    mStarted = true;
    showState();
    // 1.0 is one day. When showState could not read the clock, mShown is empty and nothing is
    // asked.
    if (mShown && nowValue() - mShown->beginn >= 1.0) {
        // A copy, because the question runs an event loop in which the timer may call showState
        // and replace mShown.
        const TTimeClock::Running entry = *mShown;
        switch (askLongRunning(longRunningQuestion(entry))) {
        case LongRunningChoice::EndNow:
            finish(entry, false);
            break;
        case LongRunningChoice::OpenInEditor:
            finish(entry, true);
            break;
        case LongRunningChoice::KeepRunning:
            break;
        }
    }
}

// Winds the timer to 50 ms past the next full minute: at 08:12:20 that is 60000 - 20000 + 50 =
// 40050 ms. A failed read shows "Kommen" and an empty status, and the timer still goes on, so a
// later read can recover.
void TClockControl::showState() {
    try {
        mShown = mClock.running();
    } catch (const EDatabaseError &) {
        mShown.reset();
        showStatusText(*Status, QString());
    }
    mLink->setText(mShown ? u"Gehen"_s : u"Kommen"_s);
    mLink->adjustSize();
    // Again just after the next full minute, when the shown duration changes.
    if (mStarted)
        mTimer.start(60 * 1000 - mDM.clock()().time().msecsSinceStartOfDay() % (60 * 1000) + 50);
}

// Compares what was shown with what is stored. Both idle: start. Both running: end the stored
// entry. If they differ, another program has acted; the new state is shown with a message and
// nothing is written, so a click never does the opposite of what the link said. Unlike startUp,
// errors are not caught here but reach the caller.
void TClockControl::clockInOutClick() {
    // Also when the start-up stopped before the clock's part of it.
    TTimeClock::addTableIfMissing(mDM.ADOConnection1);
    mStarted = true;
    // Taken before any showState below, which overwrites mShown.
    const bool shownRunning = mShown.has_value();
    const std::optional<TTimeClock::Running> entry = mClock.running();
    if (entry && !shownRunning) {
        // Started by another program since the last look: shown, not ended unasked.
        showState();
        TMainForm::MessageDlgCtr(alreadyRunningText(*entry));
        return;
    }
    if (!entry) {
        if (shownRunning) {
            showState();
            TMainForm::MessageDlgCtr(u"Die Zeiterfassung wurde inzwischen in einem anderen "
                                     u"Programmfenster beendet."_s);
            return;
        }
        start();
        return;
    }
    // Stands before the checks on length, which need a difference that is not negative.
    if (nowValue() < entry->beginn) {
        // The clock was set back since the start; an end before it would book a whole day.
        showErrorBox(
            u"Die Zeiterfassung begann am %1, also nach der jetzigen Uhrzeit. Bitte prüfen Sie "
            u"die Uhr des Rechners; die Zeiterfassung läuft weiter."_s.arg(
                dateTimeFromValue(entry->beginn).toString(u"dd.MM.yyyy 'um' HH:mm"_s)));
        return;
    }
    // Start and end within the same minute give 0. Only then is the question asked; a yes goes on
    // to finish and saves the entry, a no discards it.
    if (std::lround((nowValue() - entry->beginn) * 1440) == 0 && !askZeroLength()) {
        // "Gehen" right after "Kommen" is mostly a slip: nothing is booked.
        try {
            mMainForm.movedDatabase().ensureInReach();
            mClock.discard(*entry);
        } catch (...) {
            // The link and status may no longer fit the database after a failure, so they are read
            // again before the error goes on.
            showState();
            throw;
        }
        showState();
        return;
    }
    bool openInEditor = false;
    if (nowValue() - entry->beginn >= 1.0) {
        const LongRunningChoice choice = askLongRunning(longRunningQuestion(*entry));
        if (choice == LongRunningChoice::KeepRunning)
            return;
        openInEditor = choice == LongRunningChoice::OpenInEditor;
    }
    finish(*entry, openInEditor);
}

// Builds the new entry from the present minute, the category selected on the period page and the
// surcharge that the rules give for that day, then stores it.
void TClockControl::start() {
    TTimeClock::Running entry;
    entry.beginn = nowValue();
    // The category the period page is filtered on, if any.
    const TPeriodOverview &period = *mMainForm.TabSheet2;
    // Index 0 and -1 mean no category. ComboBox5 holds the ids at the same positions as the names
    // in ComboBox4.
    if (period.ComboBox4->currentIndex() > 0)
        entry.kategorie = period.ComboBox5.value(period.ComboBox4->currentIndex()).toInt();
    const QString own =
        entry.kategorie ? mDM.Kategorien.lookup(u"ID"_s, entry.kategorie, u"Aufschlag"_s).toString()
                        : QString();
    // The category's own surcharge goes in beside the weekday rules; it is empty without a
    // category.
    entry.aufschlag = chosenSurcharge(mDM.Account.surchargeRules(mMainForm.WochentagsAufschlag),
                                      dateFromValue(entry.beginn), own);
    // Filled when an entry was running already; that one is then shown and reported.
    std::optional<TTimeClock::Running> other;
    try {
        mMainForm.movedDatabase().ensureInReach();
        other = mClock.start(entry);
    } catch (...) {
        showState();
        throw;
    }
    showState();
    // Started by another program just now, between the look and the start.
    if (other)
        showErrorBox(alreadyRunningText(*other));
}

// Ends the entry, or hands it to the editor unsaved. The checks come before the write, so an error
// or a "Nein" there leaves the clock running.
void TClockControl::finish(const TTimeClock::Running &entry, bool inEditor) {
    // Read once: the overlap check, the saved entry and the law note share this end, and time
    // spent on the overlap question is not booked.
    const double ende = nowValue();
    if (inEditor) {
        // Nothing is written here: the editor's "Abbrechen" leaves the clock running.
        emit openInEditorRequested(entry, ende);
        return;
    }
    const double tag = std::floor(entry.beginn);
    std::optional<EntryTimes> other;
    try {
        // Start and end go in as times of day beside the start's date. From 22:00 to 06:00 this
        // gives 0.9167 and 0.25, so the end is the smaller number when the entry passes midnight.
        other = storedOverlap(mDM.ADOConnection1,
                              {0, tag, entry.beginn - tag, ende - std::floor(ende), {}});
    } catch (const EDatabaseError &error) {
        showErrorBox(keptRunningText(error.message()));
        return;
    }
    if (other && !confirmationBox(overlapQuestion(*other, tag), DefaultAnswer::No))
        return;
    qint64 id = 0;
    try {
        mMainForm.movedDatabase().ensureInReach();
        id = mClock.finish(mDM.Daten, entry, ende);
    } catch (const EDatabaseError &error) {
        // Refreshed first, so the window behind the box already shows the true state.
        showState();
        showErrorBox(keptRunningText(error.message()));
        // A save cut short after the write leaves rows in the page that the file lacks.
        mMainForm.TabSheet2->PVOfficeButton13Click();
        return;
    } catch (const EConvertError &error) {
        showState();
        showErrorBox(keptRunningText(error.message()));
        return;
    }
    showState();
    // After finish and showState, since a clock change writes the same label and would wipe the
    // note.
    showLawNote(id, entry.beginn, ende);
    selectEntry(id);
}

void TClockControl::showLawNote(qint64 id, double beginn, double ende) {
    if (!mDM.Law.active())
        return;
    // Splits the values as the overlap check does: the start's day, then two times of day.
    const double tag = std::floor(beginn);
    QStringList sentences;
    try {
        for (const WorkingTimeLaw::Finding &finding :
             mDM.Law.forEntry(id, tag, beginn - tag, ende - std::floor(ende)))
            sentences << LawFindingTexts::sentence(finding, dateFromValue(tag));
    } catch (const EDatabaseError &) {
        // Only a note; the entry is saved.
        return;
    }
    if (sentences.isEmpty())
        return;
    const QString note = u"Arbeitszeitgesetz: "_s + sentences.join(u"; "_s);
    Status->setToolTip(note);
    showStatusText(*Status, note);
    // The label is in no layout, so its height must be set by hand to fit the wrapped lines.
    Status->resize(statusWidth, Status->heightForWidth(statusWidth));
}

// Refreshes the page first, then looks for the id. If the page's selection leaves the entry out,
// the loop ends and the current row stays as the refresh left it.
void TClockControl::selectEntry(qint64 id) {
    TDataSet &daten = mDM.Daten;
    mMainForm.TabSheet2->PVOfficeButton13Click();
    const TField *key = daten.FieldByName(u"ID"_s);
    for (int row = 0; row < daten.RecordCount(); ++row)
        if (daten.valueAt(row, key).toLongLong() == id) {
            // Record numbers start at 1, the rows of valueAt at 0: row 0 is record 1.
            daten.setRecNo(row + 1);
            return;
        }
}
