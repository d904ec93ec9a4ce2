/*
 * Runs the whole program twice against one temporary database: a first run is ended by a raised
 * SIGTERM, then the stored settings and the database are checked, and in most tests a second run
 * shows what the next start asks. The block around the first run destroys it before the second is
 * built, so the two share nothing but the settings and the database file. A modal watcher has to
 * exist before the second run starts, because the question about a kept draft belongs to that
 * start.
 */
#include "../FixedClock.h"
#include "../ModalWatcher.h"
#include "../SettingsScopes.h"
#include "../TempDatabase.h"
#include "app/TMainForm.h"
#include "app/TProgram.h"
#include "editors/TDatenForm.h"
#include "editors/TDBEdit.h"
#include "store/TDM.h"
#include "store/TSettings.h"
#include "rules/TimeArithmetic.h"
#include "views/TDBMemo.h"
#include "views/TPeriodOverview.h"
#include "widgets/PVOfficeButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>
#include <QSqlQuery>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

// The desktop ending the program from outside (SIGTERM of a logout or shutdown): it ends as
// "Programm beenden" does, and an entry the editor held unsaved is offered at the next start.
class TestSessionEnd : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function and each data row, so a
    // draft left by one row can't reach the next.
    void init();
    void cleanup();
    void endStoresWhatClosingStores();
    void unsavedEntryOfferedAtTheNextStart_data();
    void unsavedEntryOfferedAtTheNextStart();
    void changedEntryOfferedOverItself();
    void openQuestionAnsweredAsEscape();
    void untouchedEditorLeavesNoDraft();

private:
    std::unique_ptr<SettingsScopes> mSettings;
    std::unique_ptr<TempDatabase> mDb;
};

namespace {

struct Program {
    // Declared first because form and editor below are references into it; members are initialised
    // in the order of their declaration.
    TProgram program{fixedClock()};
    TMainForm &form = program.mainForm();
    TDatenForm &editor = program.datenForm();

    Program() {
        form.show();
        QCoreApplication::processEvents();
    }

    // SIGTERM as the desktop sends it; the end runs once the event loop hears it.
    void terminate() {
        // raise() returns before the window has closed, as the ending is left to the event loop.
        // QTRY_VERIFY keeps that loop running while it waits; a plain QVERIFY here would look too
        // early.
        std::raise(SIGTERM);
        QTRY_VERIFY(!form.isVisible());
    }

    void typeEntry() {
        emit program.mainForm().addEntryRequested();
        QVERIFY(editor.isVisible());
        editor.DateTimePicker1->setDate(QDate(2027, 1, 4));
        editor.DateTimePicker2->setTime(QTime(8, 0));
        editor.DateTimePicker3->setTime(QTime(12, 30));
        // The remark goes into the data set's field while date and times go into the pickers, so a
        // draft has to gather both. Nothing presses the storing button: the entry stays unsaved.
        program.dm().Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"Angebot Meyer"_s);
    }
};

int storedEntries(TempDatabase &db) {
    return db.value(u"SELECT COUNT(*) FROM Daten"_s).toInt();
}

} // namespace

void TestSessionEnd::init() {
    mSettings = std::make_unique<SettingsScopes>();
    mDb = std::make_unique<TempDatabase>();
    // Needs both objects above: the settings it writes to and the folder it names.
    TSettings::setDbPath(mDb->folder());
}

void TestSessionEnd::cleanup() {
    // Taken down in the reverse order of init().
    mDb.reset();
    mSettings.reset();
}

void TestSessionEnd::endStoresWhatClosingStores() {
    {
        Program running;
        running.form.setGeometry(130, 140, 900, 500);
        running.terminate();
    }
    const TSettings::Window window = TSettings::window();
    QCOMPARE(window.width, 900);
    QCOMPARE(window.height, 500);
    QVERIFY(!TSettings::draft());
    // The view state went into the file as a closing writes it.
    QVERIFY(mDb->value(u"SELECT COUNT(*) FROM Ansicht"_s).toInt() == 1);
    // Nothing is asked at the next start.
    ModalWatcher watcher;
    // Built after the watcher, so a question raised during the start would be recorded too.
    Program next;
    QCOMPARE(watcher.texts, QStringList());
}

void TestSessionEnd::unsavedEntryOfferedAtTheNextStart_data() {
    QTest::addColumn<QString>("answer");
    // "opened" tells whether the editor shows the entry after the answer, "keptForLater" whether
    // the draft is still stored then. Opening and discarding both use the draft up.
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("keptForLater");
    QTest::newRow("Öffnen") << u"Öffnen"_s << true << false;
    QTest::newRow("Verwerfen") << u"Verwerfen"_s << false << false;
    QTest::newRow("Abbrechen keeps it for the next start") << u"Abbrechen"_s << false << true;
}

void TestSessionEnd::unsavedEntryOfferedAtTheNextStart() {
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    QFETCH(bool, keptForLater);
    {
        Program running;
        running.typeEntry();
        running.terminate();
        // Nothing half-typed reached the file.
        QCOMPARE(storedEntries(*mDb), 0);
    }
    // Read before the second start, since two of the three answers remove the stored draft.
    const std::optional<EntryDraft> draft = TSettings::draft();
    QVERIFY(draft);
    QCOMPARE(draft->datum, QDate(2027, 1, 4));
    QCOMPARE(draft->bemerkungen, u"Angebot Meyer"_s);

    ModalWatcher watcher(answer);
    Program next;
    // Waits, because the question may come from the event loop after the constructor has returned.
    QTRY_COMPARE(watcher.texts.size(), 1);
    QCOMPARE(watcher.texts[0], TDatenForm::draftQuestion(*draft));
    // The comparison above uses the program's own wording function, so this one checks the text
    // independently: day, both times and the remark in German quotation marks.
    QVERIFY(
        watcher.texts[0].contains(u"04.01.2027, 08:00\u201312:30, \u201EAngebot Meyer\u201C"_s));
    QCOMPARE(watcher.defaults, QStringList{u"Öffnen"_s});
    QCOMPARE(next.editor.isVisible(), opened);
    QCOMPARE(TSettings::draft().has_value(), keptForLater);
    // The rest applies to the row "Öffnen": the reopened entry must be complete enough to be
    // stored with one click, taking the count from 0 to 1.
    if (!opened)
        return;
    QCOMPARE(next.editor.DateTimePicker1->date(), QDate(2027, 1, 4));
    QCOMPARE(next.editor.DateTimePicker2->time(), QTime(8, 0));
    QCOMPARE(next.editor.DateTimePicker3->time(), QTime(12, 30));
    QCOMPARE(next.editor.DBMemo1->toPlainText(), u"Angebot Meyer"_s);
    QTest::mouseClick(next.editor.PVOfficeButton1, Qt::LeftButton);
    QTRY_VERIFY(!next.editor.isVisible());
    QCOMPARE(storedEntries(*mDb), 1);
}

void TestSessionEnd::changedEntryOfferedOverItself() {
    // Times are fractions of a day: 8/24 is 08:00, 9/24 is 09:00, and the total of 1/24 is one
    // hour.
    mDb->exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, Aufschlag, Bemerkungen, Tag, "
              u"Monat, Jahr, KW, Wochentag) VALUES (?, ?, ?, ?, '0,00', 'alt', 4, 1, 2027, 1, 2)"_s,
              {valueFromDate(QDate(2027, 1, 4)), 8.0 / 24, 9.0 / 24, 1.0 / 24});
    {
        Program running;
        // Lists the year 2027 so that the stored entry is there to be changed.
        running.form.TabSheet2->ComboBox2->setCurrentIndex(TPeriodOverview::Jahr);
        running.form.TabSheet2->Edit1->setText(u"2027"_s);
        running.form.TabSheet2->PVOfficeButton13Click();
        emit running.program.mainForm().changeEntryRequested();
        QVERIFY(running.editor.isVisible());
        running.program.dm().Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"neu"_s);
        running.terminate();
    }
    QCOMPARE(mDb->value(u"SELECT Bemerkungen FROM Daten"_s).toString(), u"alt"_s);
    ModalWatcher watcher(u"Öffnen"_s);
    Program next;
    QTRY_COMPARE(watcher.texts.size(), 1);
    QVERIFY(watcher.texts[0].contains(u"die Änderung eines Eintrags"_s));
    QVERIFY(next.editor.isVisible());
    // Edit and not an insertion: storing must overwrite the row with "alt", which the count of 1
    // and the text "neu" below confirm.
    QCOMPARE(next.program.dm().Daten.state(), TDataSet::State::Edit);
    QTest::mouseClick(next.editor.PVOfficeButton1, Qt::LeftButton);
    QTRY_VERIFY(!next.editor.isVisible());
    QCOMPARE(storedEntries(*mDb), 1);
    QCOMPARE(mDb->value(u"SELECT Bemerkungen FROM Daten"_s).toString(), u"neu"_s);
}

// A question open when the end comes is answered as Escape answers it; the entry behind it is
// kept as a draft all the same.
void TestSessionEnd::openQuestionAnsweredAsEscape() {
    {
        Program running;
        running.typeEntry();
        running.editor.DateTimePicker3->setTime(QTime(8, 0)); // no length: asked first
        // Queued before the click, because the click doesn't return while the question is open.
        // The timer fires in the question's own event loop, so the signal arrives with the box
        // showing.
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QTest::mouseClick(running.editor.PVOfficeButton1, Qt::LeftButton);
        QTRY_VERIFY(!running.form.isVisible());
        QCOMPARE(storedEntries(*mDb), 0);
    }
    QVERIFY(TSettings::draft());
}

// An editor opened for a new entry but left unchanged holds nothing worth offering, so the same
// ending stores no draft.
void TestSessionEnd::untouchedEditorLeavesNoDraft() {
    {
        Program running;
        emit running.program.mainForm().addEntryRequested();
        QVERIFY(running.editor.isVisible());
        running.terminate();
    }
    QVERIFY(!TSettings::draft());
}

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
