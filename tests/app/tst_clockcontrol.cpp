/*
 * Drives the time clock through the whole program on a temporary database. A click on "Kommen"
 * leaves a row in Stempeluhr, and "Gehen" turns it into an entry in Daten. Environment prepares
 * the database and the settings and must exist before a Program, which runs on a clock the test
 * sets by hand and answers two of the clock's questions itself. The tests move that clock, click,
 * and compare the link, the status line and the stored rows. Several Programs on one Environment
 * stand for a restart or for two windows on one file.
 */
#include "../FixedClock.h"
#include "../ModalWatcher.h"
#include "../SettingsScopes.h"
#include "../TempDatabase.h"
#include "app/TClockControl.h"
#include "app/TMainForm.h"
#include "app/TNavigationMenu.h"
#include "app/TProgram.h"
#include "editors/TDatenForm.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "store/TSettings.h"
#include "views/TPeriodOverview.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/TLinkLabel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QAccessible>
#include <QLabel>
#include <QSettings>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One program on the database, its clock pinned to `now`.
struct Program {
    // Declared before `program`, whose clock function reads it through `this`: members are built
    // in this order, so the time is set before the program can ask for it. Assigning to it later
    // moves the program's clock.
    QDateTime now;
    TProgram program{[this] {
        return now;
    }};
    // These references point into `program` and so must be declared after it.
    TDM &dm = program.dm();
    TMainForm &form = program.mainForm();
    TClockControl &clock = program.clockControl();
    int editorOpenings = 0;
    QStringList questions;
    TClockControl::LongRunningChoice answer;
    int zeroLengthQuestions = 0;
    bool saveZeroLength = false;

    explicit Program(const QDateTime &at, TClockControl::LongRunningChoice startAnswer =
                                              TClockControl::LongRunningChoice::KeepRunning)
        : now(at), answer(startAnswer) {
        // Both questions are answered from the members and counted, so no dialog blocks the test.
        // `answer` and `saveZeroLength` are read at the moment of asking and can be changed
        // between clicks.
        clock.askLongRunning = [this](const QString &question) {
            questions << question;
            return answer;
        };
        clock.askZeroLength = [this] {
            ++zeroLengthQuestions;
            return saveZeroLength;
        };
        // The editor's openings counted; it opens as well.
        QObject::connect(&clock, &TClockControl::openInEditorRequested,
                         [this] { ++editorOpenings; });
        // The question about an entry left running arrives by the end of these two calls, after
        // the hooks above are in place. A test can therefore check `questions` right after
        // construction.
        form.show();
        QCoreApplication::processEvents();
    }

    TLinkLabel *link() const { return form.Panel1->Label30; }
    QString status() const { return clock.Status->text(); }
};

// The folder and the rows a test works on. It must outlive the Programs that use it, so the tests
// declare it first.
struct Environment {
    SettingsScopes settings;
    TempDatabase db;
    const QDate today = testNow().date();

    Environment() {
        // Has to happen before the first Program is built, which opens the database in this
        // folder. DeckMonat counts months from zero, so March is written as 2.
        TSettings::setDbPath(db.folder());
        // The period page opens on this month.
        db.exec(u"UPDATE Ansicht SET DeckAnzeige = 1, DeckMonat = ?, DeckJahr = ?"_s,
                {today.month() - 1, QString::number(today.year())});
    }

    // The days are relative to `today`: at(-1, 22:30) is yesterday evening.
    QDateTime at(int daysFromToday, QTime time) const {
        return QDateTime(today.addDays(daysFromToday), time);
    }

    // A row of Daten as text, ready to compare. `kategorie` is 0 for an entry without a category,
    // since a NULL converts to 0 as well.
    struct Stored {
        QDate datum;
        QString von, bis, aufschlag, gesamt;
        int kategorie = 0;
    };
    // Reads the table itself, not a program's data set, so it shows what was really written.
    // Ordered by ID, the entry booked last comes last.
    QList<Stored> entries() {
        QList<Stored> list;
        QSqlQuery q(db.database());
        q.exec(u"SELECT Datum, Von, Bis, Aufschlag, Gesamt, Kategorie FROM Daten ORDER BY ID"_s);
        while (q.next())
            list.append({dateFromValue(q.value(0).toDouble()),
                         timeFromValue(q.value(1).toDouble()).toString(u"HH:mm"_s),
                         timeFromValue(q.value(2).toDouble()).toString(u"HH:mm"_s),
                         q.value(3).toString(), DauerText(q.value(4).toDouble()),
                         q.value(5).toInt()});
        return list;
    }
};

} // namespace

// Each slot that needs a database makes its own Environment, so no running clock and no row passes
// from one test to the next.
class TestClockControl : public QObject {
    Q_OBJECT

private slots:
    void clockInAndOutAcrossARestart();
    void acrossMidnightOnTheStartDay();
    void endInTheStartMinuteAsked_data();
    void endInTheStartMinuteAsked();
    void surchargeAndCategoryAsTheEditorChooses();
    void secondProgramSeesItAndCannotStartAnother();
    void activationShowsTheOtherProgramsClock();
    void dayOldEntryAskedAtStart();
    void editedEntryEndedElsewhere();
    void olderFileAfterAFailedStart();
    void clockSetBackKeepsItRunning();
    void failedSaveKeepsItRunning();
    void overlapAskedBeforeEnding();
    void lawNoteAfterGehen();
    void statusTexts_data();
    void statusTexts();
};

// Yesterday until 23:00, today from 8:30 to 12:00: 9:30 of rest, told after "Gehen" and gone
// with the next "Kommen".
void TestClockControl::lawNoteAfterGehen() {
    Environment env;
    env.db.exec(u"UPDATE Arbeitszeitkonto SET Beginn = ?"_s,
                {valueFromDate(env.today.addDays(-30))});
    // Times are stored as fractions of a day: 18.0 / 24 is 18:00, and 5.0 / 24 is the length of
    // five hours.
    env.db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, Aufschlag) "
                u"VALUES (?, ?, ?, ?, '0,00')"_s,
                {valueFromDate(env.today.addDays(-1)), 18.0 / 24, 23.0 / 24, 5.0 / 24});
    Program p(env.at(0, QTime(8, 30)));
    {
        // Watches both clicks: the short rest must be told in the status line alone, without a
        // message box to close.
        ModalWatcher watcher;
        p.link()->click();
        p.now = env.at(0, QTime(12, 0));
        p.link()->click();
        QCOMPARE(watcher.texts, QStringList());
    }
    QCOMPARE(env.entries().size(), 2);
    const QString note = u"Arbeitszeitgesetz: Ruhezeit 9:30 — weniger als 11 Stunden (§ 5)"_s;
    QCOMPARE(p.status(), note);
    QLabel *status = p.clock.Status;
    QVERIFY(status->isVisible());
    // Wrapped whole into the navigation menu, above the bottom of the smallest window.
    QCOMPARE(status->height(), status->heightForWidth(status->width()));
    QVERIFY(p.form.Panel1->rect().contains(status->geometry()));
    QVERIFY(status->mapTo(&p.form, status->rect().bottomLeft()).y() < 461);
    p.now = env.at(0, QTime(13, 0));
    p.link()->click();
    QCOMPARE(p.status(), u"Läuft seit 13:00 (0:00)"_s);

    // Without the check, nothing is told.
    env.db.exec(u"UPDATE Arbeitszeitkonto SET ArbZGPruefen = 0"_s);
    // The setting was changed by plain SQL, past the program. Without this call, the account's
    // settings held in memory could still say that the check is on.
    p.dm.Account.invalidate();
    // There would be something to tell: the rest of 9:30 is still too short, and 3:30 plus 10:30
    // make 14 hours of work today.
    p.now = env.at(0, QTime(23, 30));
    p.link()->click();
    QCOMPARE(p.status(), QString());
}

void TestClockControl::clockInAndOutAcrossARestart() {
    Environment env;
    {
        // Started at 40 seconds past the minute; the start counts as 08:12.
        Program first(env.at(0, QTime(8, 12, 40)));
        QCOMPARE(first.link()->text(), u"Kommen"_s);
        QCOMPARE(first.status(), QString());
        first.link()->click();
        QCOMPARE(first.link()->text(), u"Gehen"_s);
        QCOMPARE(first.status(), u"Läuft seit 08:12 (0:00)"_s);
        // Under the navigation menu's groups, over none of them, inside the smallest window.
        QLabel *status = first.clock.Status;
        const TNavigationMenu &menu = *first.form.Panel1;
        for (const TPVOfficeButton *group : {menu.PVOfficeButton1, menu.PVOfficeButton32,
                                             menu.PVOfficeButton4, menu.PVOfficeButton34})
            QVERIFY(!status->geometry().intersects(group->geometry()));
        QVERIFY(status->mapTo(&first.form, status->rect().bottomRight()).y() < 461);
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->width());
        // What the minute's timer shows.
        first.now = env.at(0, QTime(8, 17, 2));
        first.clock.showState();
        QCOMPARE(first.status(), u"Läuft seit 08:12 (0:05)"_s);
        // A screen reader reads what is shown.
        QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name),
                 u"Läuft seit 08:12 (0:05)"_s);
        QVERIFY(status->isVisibleTo(&first.form));
    }
    // The first program is gone with its block, so the running clock can only come from the
    // database: 9:35 less 8:12 is 1:23.
    Program second(env.at(0, QTime(9, 35)));
    QCOMPARE(second.link()->text(), u"Gehen"_s);
    QCOMPARE(second.status(), u"Läuft seit 08:12 (1:23)"_s);
    // The shortcut must do the same as a click on the link.
    QTest::keyClick(&second.form, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(second.link()->text(), u"Kommen"_s);
    QCOMPARE(second.status(), QString());
    // Nothing shown, nothing announced.
    QVERIFY(!second.clock.Status->isVisibleTo(&second.form));

    const auto entries = env.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].datum, env.today);
    QCOMPARE(entries[0].von, u"08:12"_s);
    QCOMPARE(entries[0].bis, u"09:35"_s);
    QCOMPARE(entries[0].gesamt, u"01:23"_s);
    // The period page shows it at once, as the current row the editor would open.
    TDataSet &daten = second.dm.Daten;
    // One record also shows that the entry passes the page's filter, which Environment set to the
    // current month.
    QCOMPARE(daten.RecordCount(), 1);
    QCOMPARE(daten.FieldByName(u"GesBez"_s)->AsString(), u"01:23"_s);
    // An ordinary "Gehen" books directly, without passing through the editor.
    QCOMPARE(second.editorOpenings, 0);
}

void TestClockControl::acrossMidnightOnTheStartDay() {
    Environment env;
    {
        Program evening(env.at(-1, QTime(22, 30)));
        evening.link()->click();
    }
    // 1:30 before midnight and 1:15 after it make 2:45. The status names the date because the
    // start is no longer today.
    Program night(env.at(0, QTime(1, 15)));
    QCOMPARE(night.status(),
             u"Läuft seit %1 22:30 (2:45)"_s.arg(env.today.addDays(-1).toString(u"dd.MM.yyyy"_s)));
    night.link()->click();
    const auto entries = env.entries();
    QCOMPARE(entries.size(), 1);
    // The entry is not split at midnight: the whole length is booked on the day of the start.
    QCOMPARE(entries[0].datum, env.today.addDays(-1));
    QCOMPARE(entries[0].gesamt, u"02:45"_s);
    // Neither question applies: the entry is well under 24 hours long, and its length is not zero.
    QVERIFY(night.questions.isEmpty());
    QCOMPARE(night.zeroLengthQuestions, 0);
}

void TestClockControl::endInTheStartMinuteAsked_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("Nein: discarded") << false;
    QTest::newRow("Ja: saved") << true;
}

// Ctrl+K twice by mistake: asked, and either way nothing runs any more.
void TestClockControl::endInTheStartMinuteAsked() {
    QFETCH(bool, save);
    Environment env;
    Program program(env.at(0, QTime(8, 12, 5)));
    program.saveZeroLength = save;
    program.link()->click();
    // Fifty seconds later, but both times fall to 08:12, so the entry would have no length and the
    // question comes up.
    program.now = env.at(0, QTime(8, 12, 55));
    program.link()->click();
    QCOMPARE(program.zeroLengthQuestions, 1);
    QCOMPARE(program.link()->text(), u"Kommen"_s);
    QCOMPARE(program.status(), QString());
    const auto entries = env.entries();
    // "Nein" drops the entry and "Ja" keeps it with equal start and end; the clock has stopped in
    // both cases.
    QCOMPARE(entries.size(), save ? 1 : 0);
    if (save)
        QCOMPARE(entries[0].von + entries[0].bis, u"08:1208:12"_s);
    // A minute later is a length, saved unasked.
    program.link()->click();
    // The clock was started again at 8:12:55, so only six seconds pass. The minute has changed,
    // though, from 08:12 to 08:13, and that counts as one minute.
    program.now = env.at(0, QTime(8, 13, 1));
    program.link()->click();
    QCOMPARE(program.zeroLengthQuestions, 1);
    QCOMPARE(env.entries().size(), save ? 2 : 1);
}

void TestClockControl::surchargeAndCategoryAsTheEditorChooses() {
    Environment env;
    // All seven weekdays get the same surcharge, so the result does not depend on the weekday the
    // test's date falls on.
    QVERIFY(env.db.exec(u"UPDATE Aufschlaege SET WT0 = '50', WT1 = '50', WT2 = '50', "
                        u"WT3 = '50', WT4 = '50', WT5 = '50', WT6 = '50'"_s));
    QVERIFY(env.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) VALUES "
                        u"(3, 'Büro', '', 1), (5, 'Nacht', '100', 1)"_s));
    Program program(env.at(0, QTime(8, 0)));
    program.link()->click();
    program.now = env.at(0, QTime(9, 0));
    program.link()->click();

    // With the period page on a category, the entry takes it and its own surcharge.
    TPeriodOverview &period = *program.form.TabSheet2;
    // Chosen before the second start. The first entry was booked with no category chosen by the
    // test and has to keep 0.
    period.ComboBox4->setCurrentIndex(period.ComboBox4->findText(u"Nacht"_s));
    program.now = env.at(0, QTime(10, 0));
    program.link()->click();
    program.now = env.at(0, QTime(11, 0));
    program.link()->click();

    const auto entries = env.entries();
    QCOMPARE(entries.size(), 2);
    // One hour with the weekday's 50 percent counts as 1:30.
    QCOMPARE(entries[0].aufschlag, u"50,00"_s);
    QCOMPARE(entries[0].gesamt, u"01:30"_s);
    QCOMPARE(entries[0].kategorie, 0);
    // The category's 100 percent replaces the weekday's 50 and is not added to it: one hour counts
    // as 2:00, not 2:30.
    QCOMPARE(entries[1].aufschlag, u"100,00"_s);
    QCOMPARE(entries[1].gesamt, u"02:00"_s);
    QCOMPARE(entries[1].kategorie, 5);
}

void TestClockControl::secondProgramSeesItAndCannotStartAnother() {
    Environment env;
    Program first(env.at(0, QTime(8, 0)));
    // Built before the first one clocks in, so at its start it finds nothing running.
    Program second(env.at(0, QTime(8, 5)));
    first.link()->click();
    QCOMPARE(second.link()->text(), u"Kommen"_s); // not looked again yet
    {
        ModalWatcher watcher;
        // The link still says "Kommen", but the click finds the running clock in the database: it
        // is refused with a message, and the link then catches up.
        second.link()->click();
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"läuft bereits seit"_s), qPrintable(watcher.texts[0]));
    }
    QCOMPARE(second.link()->text(), u"Gehen"_s);
    QCOMPARE(env.db.value(u"SELECT count(*) FROM Stempeluhr"_s).toInt(), 1);
    QCOMPARE(env.entries().size(), 0);

    // Ended by the second; the first learns it when clicking and books nothing twice.
    second.now = env.at(0, QTime(9, 0));
    // Either program may end the clock, whichever of them started it.
    second.link()->click();
    {
        ModalWatcher watcher;
        // This link still says "Gehen", although the row in Stempeluhr is gone. The click must
        // give a message and no second entry.
        first.link()->click();
        QCOMPARE(watcher.texts.size(), 1);
    }
    QCOMPARE(first.link()->text(), u"Kommen"_s);
    QCOMPARE(env.entries().size(), 1);
}

// Two programs on one file: coming back to the one, it shows what the other did meanwhile.
void TestClockControl::activationShowsTheOtherProgramsClock() {
    Environment env;
    Program first(env.at(0, QTime(8, 0)));
    Program second(env.at(0, QTime(8, 5)));
    first.link()->click();
    QCOMPARE(second.link()->text(), u"Kommen"_s);
    // The signal belongs to the one application object, so both programs in this process receive
    // it, as if the user had come back to each of them.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(second.link()->text(), u"Gehen"_s);
    QCOMPARE(second.status(), u"Läuft seit 08:00 (0:05)"_s);

    second.now = env.at(0, QTime(9, 0));
    // Both clocks are moved, since each program has its own `now`.
    first.now = second.now;
    second.link()->click();
    QCOMPARE(first.link()->text(), u"Gehen"_s);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QCOMPARE(first.link()->text(), u"Gehen"_s); // only coming back looks again
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(first.link()->text(), u"Kommen"_s);
    QCOMPARE(first.status(), QString());
    QCOMPARE(env.entries().size(), 1);
}

void TestClockControl::dayOldEntryAskedAtStart() {
    Environment env;
    {
        // Left running for 40 days. The block ends the program without a "Gehen", so the row stays
        // in Stempeluhr for the next start.
        Program started(env.at(-40, QTime(8, 0)));
        started.link()->click();
    }
    {
        // The default answer is KeepRunning: the question is asked once, and nothing is booked or
        // stopped.
        Program kept(env.at(0, QTime(9, 0)));
        QCOMPARE(kept.questions.size(), 1);
        QVERIFY(kept.questions[0].contains(u"mehr als 24 Stunden"_s));
        QCOMPARE(kept.link()->text(), u"Gehen"_s);
        QCOMPARE(env.entries().size(), 0);
    }
    // "Im Eintragsfenster öffnen" holds the entry unsaved: "Abbrechen" writes nothing and the
    // clock runs on, to be asked about again at the next start.
    for (const bool save : {false, true}) {
        // The pass that cancels comes first, because it leaves the clock running for the pass that
        // saves; the other way round, nothing would be left to ask about.
        Program edited(env.at(0, QTime(9, 0)), TClockControl::LongRunningChoice::OpenInEditor);
        QCOMPARE(edited.questions.size(), 1);
        TDatenForm &editor = edited.program.datenForm();
        QVERIFY(editor.isVisible());
        // The entry exists only as a new record in the data set; the table stays empty until it is
        // saved.
        QCOMPARE(edited.dm.Daten.state(), TDataSet::State::Insert);
        QCOMPARE(editor.DateTimePicker1->date(), env.today.addDays(-40));
        QCOMPARE(editor.DateTimePicker2->time(), QTime(8, 0));
        QCOMPARE(editor.DateTimePicker3->time(), QTime(9, 0));
        // The clock ran for 40 days and one hour, but the entry holds one date and two times of
        // day, so 8:00 to 9:00 counts as 01:00.
        QCOMPARE(editor.Label8->text(), u"01:00"_s);
        QCOMPARE(env.entries().size(), 0);
        QCOMPARE(edited.link()->text(), u"Gehen"_s);
        if (!save) {
            QTest::mouseClick(editor.PVOfficeButton88, Qt::LeftButton);
            QVERIFY(!editor.isVisible());
            QCOMPARE(env.entries().size(), 0);
            // Cancelling must leave the row in Stempeluhr, or the time would be lost without an
            // entry.
            QCOMPARE(env.db.value(u"SELECT count(*) FROM Stempeluhr"_s).toInt(), 1);
            QCOMPARE(edited.link()->text(), u"Gehen"_s);
            continue;
        }
        // "Speichern" books it and ends the clock in one step.
        QTest::mouseClick(editor.PVOfficeButton1, Qt::LeftButton);
        QVERIFY(!editor.isVisible());
        QCOMPARE(env.entries().size(), 1);
        QCOMPARE(env.entries()[0].datum, env.today.addDays(-40));
        QCOMPARE(env.entries()[0].von, u"08:00"_s);
        QCOMPARE(env.entries()[0].bis, u"09:00"_s);
        // The entry is there and the row is gone: if the row stayed, the same time could be booked
        // again.
        QCOMPARE(env.db.value(u"SELECT count(*) FROM Stempeluhr"_s).toInt(), 0);
        QCOMPARE(edited.link()->text(), u"Kommen"_s);
        QCOMPARE(edited.status(), QString());
    }
}

// Ended by another program while the editor held it: the save is refused with the reason, the
// entry stays in the editor, nothing is booked twice.
void TestClockControl::editedEntryEndedElsewhere() {
    Environment env;
    {
        Program started(env.at(-2, QTime(15, 10)));
        started.link()->click();
    }
    Program edited(env.at(0, QTime(9, 0)), TClockControl::LongRunningChoice::OpenInEditor);
    TDatenForm &editor = edited.program.datenForm();
    QVERIFY(editor.isVisible());
    // Does what another program's "Gehen" does to Stempeluhr, while the editor still holds the
    // entry.
    QVERIFY(env.db.exec(u"DELETE FROM Stempeluhr"_s));
    ModalWatcher watcher;
    QTest::mouseClick(editor.PVOfficeButton1, Qt::LeftButton);
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts[0].contains(u"inzwischen in einem anderen Programmfenster beendet"_s),
             qPrintable(watcher.texts[0]));
    QVERIFY(editor.isVisible());
    // Still in insert mode after the refusal, so the entry is not lost and the user can cancel it,
    // as done below.
    QCOMPARE(edited.dm.Daten.state(), TDataSet::State::Insert);
    QCOMPARE(env.entries().size(), 0);
    QTest::mouseClick(editor.PVOfficeButton88, Qt::LeftButton);
    QCOMPARE(env.entries().size(), 0);
}

void TestClockControl::olderFileAfterAFailedStart() {
    Environment env;
    // A database without the table the clock needs, and with a year on the view that is no number.
    QVERIFY(env.db.exec(u"DROP TABLE Stempeluhr"_s));
    QVERIFY(env.db.exec(u"UPDATE Ansicht SET DeckJahr = 'kein Jahr'"_s));
    // Held by pointer so that the watcher can end after the start while the program lives on.
    std::unique_ptr<Program> program;
    {
        ModalWatcher watcher; // the start-up's conversion message
        program = std::make_unique<Program>(env.at(0, QTime(8, 0)));
    }
    program->link()->click();
    QCOMPARE(program->link()->text(), u"Gehen"_s);
    // The count can only be read if the table exists again, so it was created after the DROP
    // above, by the time the click stored its start.
    QCOMPARE(env.db.value(u"SELECT count(*) FROM Stempeluhr"_s).toInt(), 1);
}

void TestClockControl::clockSetBackKeepsItRunning() {
    Environment env;
    Program program(env.at(0, QTime(9, 0)));
    program.link()->click();
    // Half an hour before the start: booking now would give an end that lies before the beginning.
    program.now = env.at(0, QTime(8, 30));
    {
        ModalWatcher watcher;
        program.link()->click();
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY(watcher.texts[0].contains(u"Uhr des Rechners"_s));
        // A refusal: the warning, not a note.
        QCOMPARE(watcher.icons, QList{QMessageBox::Warning});
    }
    QCOMPARE(program.link()->text(), u"Gehen"_s);
    QCOMPARE(env.entries().size(), 0);
}

void TestClockControl::failedSaveKeepsItRunning() {
    Environment env;
    Program program(env.at(0, QTime(8, 0)));
    program.link()->click();
    // Makes every insert into Daten fail, as a full disk might, while Stempeluhr can still be
    // written.
    QVERIFY(env.db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Daten "
                        u"BEGIN SELECT RAISE(ABORT, 'voll'); END"_s));
    program.now = env.at(0, QTime(9, 0));
    {
        ModalWatcher watcher;
        program.link()->click();
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY(watcher.texts[0].contains(u"die Zeiterfassung läuft weiter"_s));
    }
    // The start must survive the failed insert. If it were removed first, the worked time would be
    // gone.
    QCOMPARE(program.link()->text(), u"Gehen"_s);
    QCOMPARE(env.entries().size(), 0);
    QVERIFY(env.db.exec(u"DROP TRIGGER refuse"_s));
    // `now` is still 9:00, so the second try ends the same clock and books the same end.
    program.link()->click();
    QCOMPARE(env.entries().size(), 1);
    QCOMPARE(env.entries()[0].bis, u"09:00"_s);
}

void TestClockControl::overlapAskedBeforeEnding() {
    Environment env;
    QVERIFY(env.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Visible) VALUES (5, ?, 1)"_s,
                        {u"Projekt Nord"_s}));
    // Stored from 8:00 to 12:00. The clock below runs from 11:00 to 13:00, so the two share the
    // hour from 11:00 to 12:00.
    QVERIFY(env.db.exec(
        u"INSERT INTO Daten (Datum, Von, Bis, Kategorie) VALUES (?, ?, ?, 5)"_s,
        {valueFromDate(env.today), valueFromTime(QTime(8, 0)), valueFromTime(QTime(12, 0))}));
    Program program(env.at(0, QTime(11, 0)));
    program.link()->click();
    program.now = env.at(0, QTime(13, 0));
    {
        // The watcher answers the question with "Nein": nothing is written, and the clock runs on.
        ModalWatcher watcher(QMessageBox::No);
        program.link()->click();
        QCOMPARE(watcher.texts,
                 QStringList{u"Der Eintrag überschneidet sich mit 08:00–12:00 (Projekt Nord). "
                             u"Trotzdem speichern?"_s});
    }
    QCOMPARE(program.link()->text(), u"Gehen"_s);
    QCOMPARE(env.entries().size(), 1);
    {
        ModalWatcher watcher(QMessageBox::Yes);
        // The same click again, this time answered with "Ja": the entry is saved despite the
        // overlap.
        program.link()->click();
        QCOMPARE(watcher.texts.size(), 1);
    }
    QCOMPARE(program.link()->text(), u"Kommen"_s);
    QCOMPARE(env.entries().size(), 2);
    QCOMPARE(env.entries().last().von, u"11:00"_s);

    // Clocked in when the stored entry ended: no question.
    program.now = env.at(0, QTime(13, 0));
    // Starts at 13:00, exactly where the entry just saved ends. Entries that only touch do not
    // overlap.
    program.link()->click();
    program.now = env.at(0, QTime(14, 0));
    {
        ModalWatcher watcher;
        program.link()->click();
        QCOMPARE(watcher.texts, QStringList());
    }
    QCOMPARE(env.entries().size(), 3);
}

void TestClockControl::statusTexts_data() {
    QTest::addColumn<QDateTime>("beginn");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    const QDate day(2026, 3, 2);
    QTest::newRow("just started") << QDateTime(day, QTime(8, 12)) << QDateTime(day, QTime(8, 12))
                                  << u"Läuft seit 08:12 (0:00)"_s;
    // 59 seconds past 9:35 still show 1:23, not 1:24.
    QTest::newRow("seconds dropped")
        << QDateTime(day, QTime(8, 12)) << QDateTime(day, QTime(9, 35, 59))
        << u"Läuft seit 08:12 (1:23)"_s;
    // Two hours before midnight and 1:05 after it. The date appears as soon as the start lies on
    // another day than `now`.
    QTest::newRow("since yesterday")
        << QDateTime(day, QTime(22, 0)) << QDateTime(day.addDays(1), QTime(1, 5))
        << u"Läuft seit 02.03.2026 22:00 (3:05)"_s;
    // Hours are not folded into days: two days and one hour show as 49:00.
    QTest::newRow("more than a day")
        << QDateTime(day, QTime(8, 0)) << QDateTime(day.addDays(2), QTime(9, 0))
        << u"Läuft seit 02.03.2026 08:00 (49:00)"_s;
}

void TestClockControl::statusTexts() {
    QFETCH(QDateTime, beginn);
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    // A static function of its two arguments, so this test needs neither a database nor a program.
    QCOMPARE(TClockControl::statusText(beginn, now), text);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TestClockControl)
#include "tst_clockcontrol.moc"
