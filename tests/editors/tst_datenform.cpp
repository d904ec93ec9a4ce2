/*
 * Drives the time entry editor with key presses, clicks and direct calls, and compares the
 * widgets, the current row of the table Daten and the rows stored in SQLite. A typical path is
 * addEntry or changeEntry, waiting until the editor is active, input, leaving the field so that
 * its value is taken over, and then saving or cancelling. Each test builds its own EditorFixture
 * with editor, main window, overview pages and data module, so tests share no rows. Where a
 * message box may appear, a ModalWatcher must exist before the action that opens it; it records
 * the box and gives the answer. Times are fractions of a day, hence the factors hour and minute,
 * and the editor's today is Monday, 2 March 2026.
 */
#include "../ModalWatcher.h"
#include "../TimeUnits.h"
#include "EditorFixture.h"
#include "editors/TDBEdit.h"
#include "editors/TDBLookupComboBox.h"
#include "editors/TEditorWindow.h"
#include "store/EDatabaseError.h"
#include "rules/SurchargeInput.h"
#include "views/TDBMemo.h"
#include "views/TUpDown.h"
#include "widgets/DateTimeKeys.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/TLinkLabel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>

#include <array>

using namespace Qt::StringLiterals;

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills a table
// first; the slot of the same name without that ending then runs once for each row, with a new
// fixture each time. Both names of a pair have to change together, or QFETCH finds no data.
class TestDatenForm : public QObject {
    Q_OBJECT

private slots:
    void lawNoteAsTheTimesAreTyped_data();
    void lawNoteAsTheTimesAreTyped();
    void lawNoteOnlyWhenChecked();
    void durationOnLeavingTheSurcharge_data();
    void durationOnLeavingTheSurcharge();
    void leavingATimePickerRecomputes();
    void timePickerKeepsItsDatePart();
    void surchargeKeys_data();
    void surchargeKeys();
    void negativeSurcharge();
    void surchargeThatCannotBeUsedIsNotSaved_data();
    void surchargeThatCannotBeUsedIsNotSaved();
    void categorySurchargeThatIsNoNumber();
    void newEntryTakesTheWeekdaySurcharge_data();
    void newEntryTakesTheWeekdaySurcharge();
    void holidayTakesTheHolidaySurcharge_data();
    void holidayTakesTheHolidaySurcharge();
    void dayOffNoteBesideTheDate_data();
    void dayOffNoteBesideTheDate();
    void datesThePagesCanShow();
    void changingAnEntry_data();
    void changingAnEntry();
    void choosingCategories();
    void closingTheListWithoutAChoice();
    void deactivatedCategoryStaysOnItsEntry();
    void copyingAnEntry();
    void longCategoryNameStaysOnTheScreen();
    void savingStoresTheCalendarFields_data();
    void savingStoresTheCalendarFields();
    void savedOutsideThePeriodIsTold_data();
    void savedOutsideThePeriodIsTold();
    void overlapAskedBeforeSaving_data();
    void overlapAskedBeforeSaving();
    void cancelling_data();
    void cancelling();
    void deleting_data();
    void deleting();
    void noEntrySelected_data();
    void noEntrySelected();
    void databaseErrorWhileSaving();
    void failureAfterTheWriteSaysTheEntryWasSaved();
    void settlementDoubleClickEditsThePeriodEntry();
    void firstShowingIsCentred_data();
    void firstShowingIsCentred();
    void keyboardOrder();
    void typedDateAndTime_data();
    void typedDateAndTime();
    void calendarFromTheKeyboard_data();
    void calendarFromTheKeyboard();
    void secondaryWindowOfTheMainWindow();
    void wholeValueAfterAClick_data();
    void wholeValueAfterAClick();
    void entryOfNoLengthAsked_data();
    void entryOfNoLengthAsked();
    void wholeValueAfterKeys_data();
    void wholeValueAfterKeys();
    void endOfDay_data();
    void endOfDay();
    void durationFollowsEveryKey();
};

// The columns go from input to result: the times, the surcharge as typed, its normalised text, the
// label in hours and minutes, and the duration in hours. The duration is (to - from) * (1 +
// surcharge / 100).
void TestDatenForm::durationOnLeavingTheSurcharge_data() {
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("surcharge");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("hours");

    // An end before the start belongs to the next day: 22:00 to 6:00 is 2 + 6 = 8 hours.
    QTest::newRow("across midnight")
        << QTime(22, 0) << QTime(6, 0) << u"0,00"_s << u"0,00"_s << u"08:00"_s << 8.0;
    // Equal times count as no time at all, not as a full day. The row from midnight to midnight
    // holds the same rule for the values a new entry opens with.
    QTest::newRow("equal times") << QTime(8, 0) << QTime(8, 0) << u"0,00"_s << u"0,00"_s
                                 << u"00:00"_s << 0.0;
    QTest::newRow("midnight to midnight")
        << QTime(0, 0) << QTime(0, 0) << u"0"_s << u"0,00"_s << u"00:00"_s << 0.0;
    // The typed point is turned into a comma, and leaving the field pads to two decimals. 12.5 %
    // on 8 hours adds one hour, giving 9.
    QTest::newRow("point typed") << QTime(8, 0) << QTime(16, 0) << u"12.5"_s << u"12,50"_s
                                 << u"09:00"_s << 9.0;
    // One hour with 12.5 % is 67.5 minutes. The label drops the half minute and shows 01:07
    // instead of rounding to 01:08, while Gesamt keeps the exact 1.125 hours.
    QTest::newRow("seconds dropped")
        << QTime(8, 0) << QTime(9, 0) << u"12,50"_s << u"12,50"_s << u"01:07"_s << 1.125;
    // Half a percent on ten hours is 3 minutes: 10 * 1.005 = 10.05 hours, shown as 10:03. A number
    // may begin with the comma and gets its leading zero on leaving.
    QTest::newRow("comma first") << QTime(8, 0) << QTime(18, 0) << u",5"_s << u"0,50"_s
                                 << u"10:03"_s << 10.05;
    QTest::newRow("empty is zero")
        << QTime(7, 0) << QTime(7, 30) << QString() << u"0,00"_s << u"00:30"_s << 0.5;
}

// Leaving the surcharge field with Tab normalises the text in both the widget and the table row
// and computes the duration from the times set before. The watcher proves that none of these
// inputs, the empty one included, brings up a message.
void TestDatenForm::durationOnLeavingTheSurcharge() {
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QString, typed);
    QFETCH(QString, surcharge);
    QFETCH(QString, label);
    QFETCH(double, hours);

    EditorFixture f;
    ModalWatcher watcher;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(from, to);
    f.typeSurcharge(typed);
    QTest::keyClick(f.form.DBEdit1, Qt::Key_Tab);

    QCOMPARE(f.form.DBEdit1->text(), surcharge);
    QCOMPARE(f.field(u"Aufschlag"_s), surcharge);
    QCOMPARE(f.form.Label8->text(), label);
    // Gesamt is compared with a tolerance because it is a product of fractions of a day, such as
    // 1.125 / 24, which binary doubles do not hold exactly.
    QVERIFY(qAbs(f.number(u"Gesamt"_s) - hours * hour) < 1e-12);
    QCOMPARE(watcher.texts, QStringList());
}

// Leaving either time picker writes its time to the row and recomputes with whatever the other
// picker shows at that moment. The first result is therefore an intermediate one, and the second
// corrects it.
void TestDatenForm::leavingATimePickerRecomputes() {
    EditorFixture f;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DateTimePicker2->setTime(QTime(22, 0));
    f.leave(f.form.DateTimePicker2);
    QCOMPARE(f.form.Label8->text(), u"02:00"_s); // until midnight: the end is still 00:00
    f.form.DateTimePicker3->setTime(QTime(6, 0));
    f.leave(f.form.DateTimePicker3);
    QCOMPARE(f.form.Label8->text(), u"08:00"_s);
    // Both columns hold a plain time of day, 22/24 and 6/24. That the end lies on the next day is
    // not stored in Bis; it follows from Bis being smaller than Von.
    QCOMPARE(f.number(u"Von"_s), 22 * hour);
    QCOMPARE(f.number(u"Bis"_s), 6 * hour);
    QVERIFY(f.form.DBEdit1->hasFocus());
}

// The picker edits only the time of day. A whole number in front of the fraction has to survive
// the edit: 2 + 8/24 becomes 2 + 9/24, not 9/24.
void TestDatenForm::timePickerKeepsItsDatePart() {
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(12, 0), u"0,00"_s);
    // A start stored with a date part of its own, as older files may hold.
    f.db.exec(u"UPDATE Daten SET Von = 2 + 8.0 / 24"_s);
    // The rows were written with SQL, so the table is reloaded before changeEntry opens the
    // current one.
    f.refresh();
    f.form.changeEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DateTimePicker2->setTime(QTime(9, 0));
    f.leave(f.form.DateTimePicker2);
    QVERIFY(qAbs(f.number(u"Von"_s) - (2 + 9 * hour)) < 1e-9);
}

// These rows look at the text while the field still has the focus. Only the point is replaced at
// this stage; padding to two decimals and refusing text that is no number wait until the field is
// left.
void TestDatenForm::surchargeKeys_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("point") << u"12.5"_s << u"12,5"_s;
    QTest::newRow("letters pass") << u"a.b"_s << u"a,b"_s;
    // Shown whole, never cut to the six characters of the column; leaving refuses it.
    QTest::newRow("longer than the column") << u"1234567"_s << u"1234567"_s;
}

void TestDatenForm::surchargeKeys() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    EditorFixture f;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.typeSurcharge(typed);
    QCOMPARE(f.form.DBEdit1->text(), shown);
    // The column may hold just the beginning of what is shown, since 1234567 is longer than its
    // six characters. An empty column would pass here too, so this line proves no wrong text, not
    // that the text has arrived.
    QVERIFY(shown.startsWith(f.field(u"Aufschlag"_s)));
}

// A negative surcharge is reported once on leaving the field. The text stays in the row,
// normalised to -5,00, but Gesamt becomes 0 and the label is emptied.
void TestDatenForm::negativeSurcharge() {
    EditorFixture f;
    ModalWatcher watcher;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(QTime(8, 0), QTime(16, 0));
    // A valid surcharge comes first so that the label holds 08:00. The empty label at the end then
    // shows that the negative value cleared it, not that it had never been filled.
    f.typeSurcharge(u"0"_s);
    QTest::keyClick(f.form.DBEdit1, Qt::Key_Tab);
    QCOMPARE(f.form.Label8->text(), u"08:00"_s);

    f.typeSurcharge(u"-5"_s);
    QTest::keyClick(f.form.DBEdit1, Qt::Key_Tab);
    QCOMPARE(watcher.texts, QStringList{TDatenForm::negativeSurchargeText()});
    QCOMPARE(watcher.titles, QStringList{u"Information"_s});
    QCOMPARE(f.field(u"Aufschlag"_s), u"-5,00"_s);
    QCOMPARE(f.number(u"Gesamt"_s), 0.0);
    // No duration is computed from a negative surcharge.
    QCOMPARE(f.form.Label8->text(), QString());
}

// Each bad text is tried in two ways: leaving the field and then saving, or saving straight from
// the field. The first way brings the message twice, once for each step; the second must bring it
// once, not once for the field and again for the save.
void TestDatenForm::surchargeThatCannotBeUsedIsNotSaved_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("gesamtWhenLeft");
    QTest::addColumn<bool>("leftBeforeSaving");
    QTest::addColumn<int>("messages");
    QTest::addColumn<bool>("pasted");
    // The expected text comes from the same function the rules use, with the name of the field.
    // The rows therefore check when a problem is reported, while categorySurchargeThatIsNoNumber
    // spells the wording out.
    const auto problem = [](const QString &typed) {
        return surchargeProblem(typed, u"Aufschlag"_s);
    };
    const QString negative = TDatenForm::negativeSurchargeText();
    // Text that is no number leaves Gesamt at the 8 hours computed before, whereas a negative
    // number sets it to 0. That difference is what the column gesamtWhenLeft carries, as a
    // fraction of a day.
    QTest::newRow("no number, field left, then saved")
        << u"abc"_s << problem(u"abc"_s) << 8 * hour << true << 2 << false;
    QTest::newRow("no number, saved from the field")
        << u"abc"_s << problem(u"abc"_s) << 8 * hour << false << 1 << false;
    // A negative surcharge would store a duration of 0 beside times of eight hours.
    QTest::newRow("negative, field left, then saved")
        << u"-5"_s << negative << 0.0 << true << 2 << false;
    QTest::newRow("negative, saved from the field")
        << u"-5"_s << negative << 0.0 << false << 1 << false;
    // Cut to the column, 99999999 became 999999 % and entries of 40003 hours.
    QTest::newRow("above 999,99, field left")
        << u"99999999"_s << problem(u"99999999"_s) << 8 * hour << true << 2 << false;
    QTest::newRow("above 999,99, saved from the field")
        << u"1000"_s << problem(u"1000"_s) << 8 * hour << false << 1 << false;
    // The message is left empty here because it depends on how the line edit takes the line breaks
    // of the paste. The test fills it in once the field shows the pasted text.
    QTest::newRow("three pasted lines, shown whole")
        << u"Zeile 1\nZeile 2\nZeile 3"_s << QString() << 8 * hour << true << 2 << true;
}

// A surcharge that cannot be used stops the save without losing the entry: the editor stays open,
// the row stays in insert state and the focus goes back to the surcharge. Entering a good value
// afterwards saves that same row.
void TestDatenForm::surchargeThatCannotBeUsedIsNotSaved() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, gesamtWhenLeft);
    QFETCH(bool, leftBeforeSaving);
    QFETCH(int, messages);
    QFETCH(bool, pasted);

    EditorFixture f;
    ModalWatcher watcher;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(QTime(8, 0), QTime(16, 0));
    // A valid duration of 8 hours is computed before the bad text is entered. Without it neither
    // the emptied label nor the retained value in Gesamt would prove anything.
    f.leave(f.form.DateTimePicker3);
    QCOMPARE(f.form.Label8->text(), u"08:00"_s);

    if (pasted) {
        QGuiApplication::clipboard()->setText(typed);
        // Typing the empty text clears the field first, so that what is pasted becomes its whole
        // content.
        f.typeSurcharge(QString());
        QTest::keyClick(f.form.DBEdit1, Qt::Key_V, Qt::ControlModifier);
        // What the line takes of it is shown and named whole.
        typed = f.form.DBEdit1->text();
        QVERIFY2(typed.startsWith(u"Zeile 1"_s) && typed.endsWith(u"Zeile 3"_s), qPrintable(typed));
        message = surchargeProblem(typed, u"Aufschlag"_s);
    } else {
        f.typeSurcharge(typed);
    }
    if (leftBeforeSaving) {
        QTest::keyClick(f.form.DBEdit1, Qt::Key_Tab);
        QCOMPARE(watcher.texts, QStringList{message});
        // No duration from a surcharge that cannot be used.
        QCOMPARE(f.form.Label8->text(), QString());
        QCOMPARE(f.number(u"Gesamt"_s), gesamtWhenLeft);
    }
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);

    // QStringList(messages, message) is the same text repeated, so this checks both how many boxes
    // appeared and that they all said the same.
    QCOMPARE(watcher.texts, QStringList(messages, message));
    QCOMPARE(f.storedEntries(), 0);
    QVERIFY(f.form.isVisible());
    QVERIFY(blockedBy(&f.mainWindow, &f.form));
    // The insert state is what makes the second attempt possible: the row has neither been posted
    // nor cancelled, so the times typed before are still in it.
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Insert);
    QCOMPARE(f.form.focusWidget(), f.form.DBEdit1);

    // Corrected, the same row is saved.
    f.form.DBEdit1->selectAll();
    QTest::keyClicks(f.form.DBEdit1, u"5"_s);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);
    // The count has not grown since the refusal, so the corrected save went through without
    // another message.
    QCOMPARE(watcher.texts.size(), messages);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.storedEntries(), 1);
    QCOMPARE(f.db.value(u"SELECT Aufschlag FROM Daten"_s).toString(), u"5,00"_s);
    // 5 % on 8 hours is 8.4 hours, so the stored duration comes from the corrected surcharge and
    // not from the 8 hours left over from before.
    QVERIFY(qAbs(f.db.value(u"SELECT Gesamt FROM Daten"_s).toDouble() - 8.4 * hour) < 1e-12);
}

// The surcharge of a category does not pass through the keys of the field, so its point is not
// turned into a comma. Choosing such a category gives the same message as typed text that is no
// number, and the text stays in the row as it is.
void TestDatenForm::categorySurchargeThatIsNoNumber() {
    EditorFixture f;
    f.setCategorySurcharge(5, u"12.5"_s);
    ModalWatcher watcher;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DBLookupComboBox1->showPopup();
    QAbstractItemView *list = f.form.DBLookupComboBox1->view();
    // Row 1 of the open list is the second active category, the one with ID 5 whose surcharge was
    // just changed.
    list->setCurrentIndex(list->model()->index(1, f.form.DBLookupComboBox1->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    // QTRY_COMPARE keeps the event loop running until the message has been recorded, since the
    // choice may take effect only after the key press has returned. The escapes are the German
    // quotation marks.
    QTRY_COMPARE(watcher.texts, QStringList{u"\u201E12.5\u201C ist kein Aufschlag (Feld "
                                            u"\u201EAufschlag\u201C). Bitte eine Zahl "
                                            u"eingeben, z. B. 25 oder 12,5."_s});
    QCOMPARE(f.field(u"Aufschlag"_s), u"12.5"_s);
}

// Covers which surcharge wins when the date moves: that of the entry's own category if it has one,
// otherwise that of the weekday. The surcharge of category 3, the first in the list, varies to
// prove that it plays no part while the entry has another category or none.
void TestDatenForm::newEntryTakesTheWeekdaySurcharge_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("firstCategorySurcharge");
    QTest::addColumn<int>("category"); // the entry's; 0 for an empty field
    QTest::addColumn<QString>("surcharge");
    QTest::newRow("Sunday, first category without surcharge")
        << QDate(2026, 3, 1) << QString() << 0 << u"25,00"_s;
    // The empty field is the entry's choice, whatever category the list begins with.
    QTest::newRow("Sunday, first category with surcharge, field empty")
        << QDate(2026, 3, 1) << u"0"_s << 0 << u"25,00"_s;
    // Category 5 has a surcharge of its own, so its 10,00 stays although the Sunday would give
    // 25,00. In the next row category 8 has none, and the Sunday decides.
    QTest::newRow("Sunday, a category with a surcharge of its own")
        << QDate(2026, 3, 1) << QString() << 5 << u"10,00"_s;
    QTest::newRow("Sunday, a category without one")
        << QDate(2026, 3, 1) << u"10,00"_s << 8 << u"25,00"_s;
    QTest::newRow("Saturday") << QDate(2026, 2, 28) << QString() << 0 << u"7,50"_s;
    QTest::newRow("today, a Monday") << QDate(2026, 3, 2) << QString() << 0 << u"0,00"_s;
}

void TestDatenForm::newEntryTakesTheWeekdaySurcharge() {
    QFETCH(QDate, date);
    QFETCH(QString, firstCategorySurcharge);
    QFETCH(int, category);
    QFETCH(QString, surcharge);
    EditorFixture f;
    // The index is the weekday counted from Sunday as 1, so 7 is Saturday. Monday is left unset
    // and gives 0,00. The Saturday value is written as 7,5 to show that it is normalised to 7,50
    // on its way into the row.
    f.wochentagsAufschlag[1] = u"25,00"_s;
    f.wochentagsAufschlag[7] = u"7,5"_s;
    f.setCategorySurcharge(3, firstCategorySurcharge);
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QVERIFY(f.form.DateTimePicker1->hasFocus());
    QCOMPARE(f.form.DateTimePicker1->date(), QDate(2026, 3, 2));
    if (category) {
        // As the category list sets it on the day the editor opened with, a Monday.
        f.dm.Daten.FieldByName(u"Kategorie"_s)->setAsInteger(category);
        // The row gets the surcharge that belongs to the category on a Monday: 10,00 for category
        // 5, and 0,00 for category 8. Only the later change of date may alter it.
        f.dm.Daten.FieldByName(u"Aufschlag"_s)->setAsString(category == 5 ? u"10,00"_s : u"0,00"_s);
    }
    f.form.DateTimePicker1->setDate(date);
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QCOMPARE(f.field(u"Aufschlag"_s), surcharge);
    QCOMPARE(f.number(u"Datum"_s), valueFromDate(date));
}

// A holiday counts only in the chosen federal state, and its surcharge replaces that of the
// weekday. The column name is the text expected beside the date; where it is empty the label has
// to be hidden.
void TestDatenForm::holidayTakesTheHolidaySurcharge_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("firstCategorySurcharge");
    QTest::addColumn<QString>("surcharge");
    QTest::addColumn<QString>("name");
    QTest::newRow("Christmas in Bavaria")
        << u"BY"_s << QDate(2025, 12, 25) << QString() << u"100,00"_s << u"1. Weihnachtstag"_s;
    // 25 December 2022 was a Sunday, for which the test sets 25,00. The expected 100,00 shows that
    // the holiday wins and that the two are not added.
    QTest::newRow("holiday on a Sunday")
        << u"BY"_s << QDate(2022, 12, 25) << QString() << u"100,00"_s << u"1. Weihnachtstag"_s;
    QTest::newRow("the first category's surcharge is not the entry's")
        << u"BY"_s << QDate(2025, 12, 25) << u"10,00"_s << u"100,00"_s << u"1. Weihnachtstag"_s;
    QTest::newRow("a long name") << u"BY"_s << QDate(2025, 10, 3) << QString() << u"100,00"_s
                                 << u"Tag der Deutschen Einheit"_s;
    // 31 October 2025 was a Friday, for which no surcharge is set. With no holiday in this state
    // the result falls back to 0,00 and no name is shown.
    QTest::newRow("Reformation Day is none in Bavaria")
        << u"BY"_s << QDate(2025, 10, 31) << QString() << u"0,00"_s << QString();
    QTest::newRow("no state chosen")
        << QString() << QDate(2025, 12, 25) << QString() << u"0,00"_s << QString();
}

// A new entry starts without a category, whatever the first category ("Büro") holds.
void TestDatenForm::holidayTakesTheHolidaySurcharge() {
    QFETCH(QString, state);
    QFETCH(QDate, date);
    QFETCH(QString, firstCategorySurcharge);
    QFETCH(QString, surcharge);
    QFETCH(QString, name);
    EditorFixture f;
    f.wochentagsAufschlag[1] = u"25,00"_s;
    QVERIFY(f.db.exec(u"UPDATE Arbeitszeitkonto SET Bundesland = ?, FeiertagAufschlag = ?"_s,
                      {state, u"100,00"_s}));
    f.setCategorySurcharge(3, firstCategorySurcharge);
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DateTimePicker1->setDate(date);
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QCOMPARE(f.field(u"Aufschlag"_s), surcharge);
    QCOMPARE(f.form.HolidayLabel->toolTip(), name);
    // Without a name there is nothing to see or announce.
    QCOMPARE(f.form.HolidayLabel->isVisible(), !name.isEmpty());
    // The whole name is shown, inside the window, which grows for it and back without it.
    QCOMPARE(f.form.HolidayLabel->text(), name);
    // The label has to be at least as wide as its text in its own font, which rules out a name cut
    // off at the edge. The next check keeps the label inside the window, so widening the label
    // alone would not do.
    QVERIFY(f.form.HolidayLabel->width() >=
            f.form.HolidayLabel->fontMetrics().horizontalAdvance(name));
    QVERIFY(f.form.rect().contains(f.form.HolidayLabel->geometry()));
    f.form.DateTimePicker1->setDate(QDate(2026, 3, 3));
    // 3 March 2026 is an ordinary Tuesday. Leaving the date again removes the name, and the window
    // has to return to 233 pixels, its width without a note.
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QCOMPARE(f.form.width(), 233);
}

// Holiday and day off share one label: the holiday comes first and a comma separates the two. The
// rows on 22 and 26 December cover both ends of the leave, which belong to it; the 29th lies after
// it.
void TestDatenForm::dayOffNoteBesideTheDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("note");
    // Urlaub 22.–26.12.2025, Krank 2.3.2026, Freizeitausgleich 3.3.2026; holidays of Bavaria.
    QTest::newRow("first day of Urlaub") << QDate(2025, 12, 22) << u"Urlaub"_s;
    QTest::newRow("Urlaub on a holiday") << QDate(2025, 12, 25) << u"1. Weihnachtstag, Urlaub"_s;
    QTest::newRow("last day of Urlaub") << QDate(2025, 12, 26) << u"2. Weihnachtstag, Urlaub"_s;
    QTest::newRow("after the Urlaub") << QDate(2025, 12, 29) << QString();
    QTest::newRow("Krank") << QDate(2026, 3, 2) << u"Krank"_s;
    QTest::newRow("Freizeitausgleich is no note") << QDate(2026, 3, 3) << QString();
}

// The days off are stored before the editor opens, and the note is looked up when the date is
// left. It only informs: an entry on a day of leave or sickness is saved without any question.
void TestDatenForm::dayOffNoteBesideTheDate() {
    QFETCH(QDate, date);
    QFETCH(QString, note);
    EditorFixture f;
    QVERIFY(f.db.exec(u"UPDATE Arbeitszeitkonto SET Bundesland = 'BY'"_s));
    f.dm.Account.addDayOff({0, QDate(2025, 12, 22), QDate(2025, 12, 26), DayOffKind::Vacation});
    f.dm.Account.addDayOff({0, QDate(2026, 3, 2), QDate(2026, 3, 2), DayOffKind::Sickness});
    f.dm.Account.addDayOff({0, QDate(2026, 3, 3), QDate(2026, 3, 3), DayOffKind::TimeOffInLieu});
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DateTimePicker1->setDate(date);
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QCOMPARE(f.form.HolidayLabel->text(), note);
    QVERIFY(f.form.rect().contains(f.form.HolidayLabel->geometry()));
    // A note, not a refusal: the entry is saved.
    f.setTimes(QTime(8, 0), QTime(9, 0));
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);
    QCOMPARE(f.storedEntries(), 1);
    QVERIFY(!f.form.isVisible());
}

// No entry is saved that no overview page could show: the editor takes the years every year
// field of the pages takes.
void TestDatenForm::datesThePagesCanShow() {
    EditorFixture f;
    QCOMPARE(f.form.DateTimePicker1->minimumDate(), QDate(1900, 1, 1));
    QCOMPARE(f.form.DateTimePicker1->maximumDate(), QDate(2999, 12, 31));
    QCOMPARE(f.period.UpDown2->Min(), 1900);
    QCOMPARE(f.period.UpDown2->Max(), 2999);
    QCOMPARE(f.settlement.UpDown1->Min(), 1900);
    QCOMPARE(f.settlement.UpDown1->Max(), 2999);

    // 31.12.1999 is saved and shown by the period page.
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DateTimePicker1->setDate(QDate(1999, 12, 31));
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    f.setTimes(QTime(8, 0), QTime(9, 0));
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);
    QVERIFY(!f.form.isVisible());
    // The link that follows a save moves the period page to the saved entry. The year 1999 and one
    // visible row prove that the page can really reach it.
    f.period.SavedLinkClick();
    QCOMPARE(f.period.Edit1->text(), u"1999"_s);
    QCOMPARE(f.dm.Daten.RecordCount(), 1);
}

// The surcharge of an existing entry changes only if its date really moves and its category has
// none of its own. Monday has no surcharge in this test, so a needless recalculation would turn
// the 7,00 into 0,00 and be noticed.
void TestDatenForm::changingAnEntry_data() {
    QTest::addColumn<double>("timeOfDay");
    QTest::addColumn<QDate>("newDate");
    QTest::addColumn<QString>("firstCategorySurcharge");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("surcharge");
    const QDate stored(2026, 3, 2);
    const QDate sunday(2026, 3, 1);
    QTest::newRow("date untouched") << 0.0 << stored << QString() << 0 << u"7,00"_s;
    // The stored date carries 0.4 of a day, while the picker knows whole days. Comparing the two
    // directly would see a change where the user made none, and the 7,00 would be lost.
    QTest::newRow("date untouched, stored with a time of day")
        << 0.4 << stored << QString() << 0 << u"7,00"_s;
    QTest::newRow("moved, first category without surcharge")
        << 0.0 << sunday << QString() << 0 << u"25,00"_s;
    QTest::newRow("moved, first category with surcharge, no category")
        << 0.0 << sunday << u"10,00"_s << 0 << u"25,00"_s;
    // What stays is the entry's own 7,00, not the 10,00 of category 5. Having a surcharge in the
    // category protects the value in the entry; it does not put the category's value back.
    QTest::newRow("moved, its category has a surcharge")
        << 0.0 << sunday << QString() << 5 << u"7,00"_s;
    QTest::newRow("moved, its category has none") << 0.0 << sunday << u"10,00"_s << 8 << u"25,00"_s;
}

// The row is stored with the bare text 7, then opened, checked for the values the editor derives
// at once, and finally moved to the date of the data row.
void TestDatenForm::changingAnEntry() {
    QFETCH(double, timeOfDay);
    QFETCH(QDate, newDate);
    QFETCH(QString, firstCategorySurcharge);
    QFETCH(int, category);
    QFETCH(QString, surcharge);
    EditorFixture f;
    f.wochentagsAufschlag[1] = u"25,00"_s;
    f.setCategorySurcharge(3, firstCategorySurcharge);
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(16, 0), u"7"_s, category, timeOfDay);
    f.refresh();

    f.form.changeEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Edit);
    // Ausgangsdatum keeps the date as it was stored, including its time of day. It is the value a
    // later change of date is measured against.
    QCOMPARE(f.form.Ausgangsdatum(), valueFromDate(QDate(2026, 3, 2)) + timeOfDay);
    QCOMPARE(f.form.DateTimePicker2->time(), QTime(8, 0));
    QCOMPARE(f.form.DateTimePicker3->time(), QTime(16, 0));
    // Opening brings surcharge text, duration and label into agreement.
    QCOMPARE(f.field(u"Aufschlag"_s), u"7,00"_s);
    // 8 hours with 7 % are 8.56 hours, that is 8 hours and 33.6 minutes, and the label drops the
    // fraction of a minute.
    QCOMPARE(f.form.Label8->text(), u"08:33"_s);

    f.form.DateTimePicker1->setDate(newDate);
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QCOMPARE(f.field(u"Aufschlag"_s), surcharge);
}

// Choosing a category sets the surcharge and the duration at once, without leaving a field. A
// category with its own surcharge brings that; one without it brings the surcharge of the weekday.
void TestDatenForm::choosingCategories() {
    EditorFixture f;
    f.wochentagsAufschlag[2] = u"5,00"_s;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(QTime(8, 0), QTime(16, 0));
    TDBLookupComboBox *box = f.form.DBLookupComboBox1;
    QCOMPARE(box->count(), 2); // the active ones: Büro, Nacht
    QCOMPARE(box->currentIndex(), -1);

    // Opens the list, highlights a row and confirms it with Return, as a user would with the
    // keyboard. Rows of the list count from 0 and records from 1, hence row + 1.
    const auto choose = [&](int row) {
        box->showPopup();
        QAbstractItemView *list = box->view();
        list->setCurrentIndex(list->model()->index(row, box->modelColumn()));
        // The highlight moves the category table along.
        QCOMPARE(f.dm.Kategorien.RecNo(), row + 1);
        QTest::keyClick(list, Qt::Key_Return);
        // The closed list hands the activation back to the editor.
        f.form.activateWindow();
        // The next call needs an active editor, so the helper ends only when the activation has
        // come back from the closed list. A QVERIFY inside a lambda leaves only the lambda when it
        // fails, not the test.
        QVERIFY(waitForActiveWindow(&f.form));
    };

    choose(1);
    // Nacht brings 10,00, and 8 hours become 8.8 hours, shown as 08:48. Row, category table and
    // box must all agree on category 5.
    QTRY_COMPARE(f.field(u"Aufschlag"_s), u"10,00"_s);
    QCOMPARE(f.dm.Daten.FieldByName(u"Kategorie"_s)->AsInteger(), 5);
    QCOMPARE(f.dm.Kategorien.FieldByName(u"ID"_s)->AsInteger(), 5);
    QCOMPARE(box->currentText(), u"Nacht"_s);
    QCOMPARE(f.form.Label8->text(), u"08:48"_s);

    choose(0);
    // Büro has no surcharge, so the Monday's 5,00 applies and replaces the 10,00 of the previous
    // choice: 8 * 1.05 = 8.4 hours, or 08:24.
    QTRY_COMPARE(f.field(u"Aufschlag"_s), u"5,00"_s);
    QCOMPARE(f.dm.Daten.FieldByName(u"Kategorie"_s)->AsInteger(), 3);
    QCOMPARE(box->currentText(), u"Büro"_s);
    QCOMPARE(f.form.Label8->text(), u"08:24"_s);

    // A later change of the date keeps the surcharge only for a category that has its own.
    f.form.DateTimePicker1->setDate(QDate(2026, 3, 1));
    f.leave(f.form.DateTimePicker1);
    // 1 March is a Sunday, for which nothing is set here. As Büro has no surcharge of its own, the
    // Monday's 5,00 does not stay on the entry.
    QCOMPARE(f.field(u"Aufschlag"_s), u"0,00"_s);
}

// Moving the highlight already moves the category table, before anything is chosen. Closing the
// list with Escape therefore has to bring that table back to the category of the entry, while the
// entry itself has to stay untouched throughout.
void TestDatenForm::closingTheListWithoutAChoice() {
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(16, 0), u"3,00"_s, 3);
    f.refresh();
    f.form.changeEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    TDBLookupComboBox *box = f.form.DBLookupComboBox1;
    QCOMPARE(box->currentText(), u"Büro"_s);
    box->showPopup();
    QAbstractItemView *list = box->view();
    list->setCurrentIndex(list->model()->index(1, box->modelColumn()));
    QCOMPARE(f.dm.Kategorien.FieldByName(u"ID"_s)->AsInteger(), 5);
    QTest::keyClick(list, Qt::Key_Escape);
    // The way back may happen after the key press has been handled, so the test waits for it. The
    // table goes from 5 back to 3, the category stored with the entry.
    QTRY_COMPARE(f.dm.Kategorien.FieldByName(u"ID"_s)->AsInteger(), 3);
    QCOMPARE(f.field(u"Aufschlag"_s), u"3,00"_s);
    QCOMPARE(f.dm.Daten.FieldByName(u"Kategorie"_s)->AsInteger(), 3);
    QCOMPARE(box->currentText(), u"Büro"_s);
}

// The list offers the active categories and, in addition, the one the edited entry already has.
// Without that addition the box could not show the category of an older entry, here the inactive
// one with ID 8.
void TestDatenForm::deactivatedCategoryStaysOnItsEntry() {
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(16, 0), u"0,00"_s, 8);
    f.refresh();
    f.form.changeEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QCOMPARE(f.dm.Kategorien.Filter(), u"Visible=1 or ID=8"_s);
    QCOMPARE(f.form.DBLookupComboBox1->count(), 3);
    QCOMPARE(f.form.DBLookupComboBox1->currentText(), u"Baustelle"_s);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);
    QCOMPARE(f.db.value(u"SELECT Kategorie FROM Daten"_s).toInt(), 8);
    // The filter belongs to the open editor. It has to be gone after saving, so that everything
    // else using the same table sees all three categories again.
    QVERIFY(!f.dm.Kategorien.Filtered());
    QCOMPARE(f.dm.Kategorien.RecordCount(), 3);

    // A new entry is not offered the inactive category.
    f.form.addEntry();
    QCOMPARE(f.dm.Kategorien.Filter(), u"Visible=1"_s);
    QCOMPARE(f.form.DBLookupComboBox1->count(), 2);
    QCOMPARE(f.form.DBLookupComboBox1->findText(u"Baustelle"_s), -1);
}

// "Eintrag kopieren": the row's times, category and remarks on a new entry of today, with
// today's surcharge; the copied row stays as it was.
void TestDatenForm::copyingAnEntry() {
    EditorFixture f;
    // Index 2 is Monday. The copied row has 12,50, so the 25,00 expected below can only come from
    // the day of the copy.
    f.wochentagsAufschlag[2] = u"25,00"_s; // Monday, today
    f.addStored(QDate(2026, 2, 20), QTime(22, 0), QTime(6, 0), u"12,50"_s, 8);
    // The remarks contain a semicolon and quotation marks, so the comparison at the end also shows
    // that such characters reach the copy unchanged.
    f.db.exec(u"UPDATE Daten SET Bemerkungen = 'Nachtschicht; \"Tor 3\"'"_s);
    f.refresh();
    f.form.copyEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Insert);
    QCOMPARE(f.form.DateTimePicker1->date(), QDate(2026, 3, 2));
    QCOMPARE(f.form.DateTimePicker2->time(), QTime(22, 0));
    QCOMPARE(f.form.DateTimePicker3->time(), QTime(6, 0));
    QCOMPARE(f.field(u"Aufschlag"_s), u"25,00"_s);
    // 22:00 to 6:00 is 8 hours, and 25 % more makes 10.
    QCOMPARE(f.form.Label8->text(), u"10:00"_s);
    // The inactive category of the row stays choosable on its copy.
    QCOMPARE(f.form.DBLookupComboBox1->currentText(), u"Baustelle"_s);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);
    QTRY_VERIFY(!f.form.isVisible());
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten"_s).toInt(), 2);
    QSqlQuery rows(f.dm.ADOConnection1.database());
    QVERIFY(rows.exec(u"SELECT Tag, Monat, Aufschlag, Kategorie, Bemerkungen, Gesamt FROM Daten "
                      "ORDER BY ID"_s));
    // The stored row was written without its surcharge; the copy is computed anew.
    for (const auto &[day, month, surcharge, minutes] :
         {std::tuple(20, 2, u"12,50"_s, 8 * 60), std::tuple(2, 3, u"25,00"_s, 10 * 60)}) {
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), day);
        QCOMPARE(rows.value(1).toInt(), month);
        QCOMPARE(rows.value(2).toString(), surcharge);
        QCOMPARE(rows.value(3).toInt(), 8);
        QCOMPARE(rows.value(4).toString(), u"Nachtschicht; \"Tor 3\""_s);
        QCOMPARE(qRound(rows.value(5).toDouble() * 24 * 60), minutes);
    }
}

// A category name of 200 wide letters must neither stretch the open list across the screen nor
// push it over the edge. The list stays within 320 pixels and ends the name with an ellipsis.
void TestDatenForm::longCategoryNameStaysOnTheScreen() {
    EditorFixture f;
    f.db.exec(
        u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) VALUES (9, ?, '', 1)"_s,
        {QString(200, u'W')});
    // The category was inserted with SQL past the table object, so the table is closed and opened
    // again to read it.
    f.dm.Kategorien.Close();
    f.dm.Kategorien.Open();
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DBLookupComboBox1->showPopup();
    QWidget *popup = f.form.DBLookupComboBox1->view()->window();
    // The popup has its final geometry only once it is shown, so size and position are checked
    // after that.
    QTRY_VERIFY(popup->isVisible());
    QVERIFY2(popup->width() <= 320, qPrintable(QString::number(popup->width())));
    QVERIFY(f.form.screen()->availableGeometry().contains(popup->geometry()));
    QCOMPARE(f.form.DBLookupComboBox1->view()->textElideMode(), Qt::ElideRight);
    f.form.DBLookupComboBox1->hidePopup();
}

// Dates at the turn of the year, where the week belongs to another year than the day. KW is the
// ISO week, Jahr stays the year of the date, and Wochentag counts from Sunday as 1.
void TestDatenForm::savingStoresTheCalendarFields_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("kw");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("monat");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<int>("wochentag");
    // A Friday. The ISO week with most of its days in the old year belongs to that year, so this
    // is still week 53 of 2020, although Jahr is 2021.
    QTest::newRow("1 January 2021") << QDate(2021, 1, 1) << 53 << 1 << 1 << 2021 << 6;
    // The opposite case: this Monday begins week 1 of 2020, while Jahr remains 2019.
    QTest::newRow("30 December 2019") << QDate(2019, 12, 30) << 1 << 30 << 12 << 2019 << 2;
    // A Sunday, the last day of week 53 of 2009. It is 1 as a weekday here, although ISO weeks end
    // with it.
    QTest::newRow("3 January 2010") << QDate(2010, 1, 3) << 53 << 3 << 1 << 2010 << 1;
}

// Follows one save from the date in the picker to the calendar columns in the database, then
// checks that everything the editor had taken hold of is released: main window, category filter
// and edit state.
void TestDatenForm::savingStoresTheCalendarFields() {
    QFETCH(QDate, date);
    QFETCH(int, kw);
    QFETCH(int, tag);
    QFETCH(int, monat);
    QFETCH(int, jahr);
    QFETCH(int, wochentag);
    EditorFixture f;
    // Another year's entry: the period total after saving is the view's, not all entries'.
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(9, 0), u"0,00"_s);
    // The period page is set to the year of the data row before the reload. The stored entry of
    // 2026 is then out of view, and the new one will be in it.
    f.period.Edit1->setText(QString::number(jahr));
    f.refresh();

    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QVERIFY(blockedBy(&f.mainWindow, &f.form));
    f.form.DateTimePicker1->setDate(date);
    f.setTimes(QTime(8, 0), QTime(16, 0));
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);

    // The table object shows just the chosen period, so the columns are read directly from the
    // database. Descending IDs put the new row first.
    QSqlQuery query(f.db.database());
    QVERIFY(query.exec(u"SELECT KW, Tag, Monat, Jahr, Wochentag, Datum, Gesamt FROM Daten "
                       u"ORDER BY ID DESC"_s) &&
            query.next());
    QCOMPARE(query.value(0).toInt(), kw);
    QCOMPARE(query.value(1).toInt(), tag);
    QCOMPARE(query.value(2).toInt(), monat);
    QCOMPARE(query.value(3).toInt(), jahr);
    QCOMPARE(query.value(4).toInt(), wochentag);
    QCOMPARE(query.value(5).toDouble(), valueFromDate(date));
    QCOMPARE(query.value(6).toDouble(), 8 * hour);

    QVERIFY(!f.form.isVisible());
    QVERIFY(unblocked(&f.mainWindow));
    QVERIFY(!f.dm.Kategorien.Filtered());
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Browse);
    // Two rows are stored and one is in view. Hence the total is 08:00; counting the entry of 2026
    // as well would give 09:00.
    QCOMPARE(f.dm.Daten.RecordCount(), 1);
    QCOMPARE(f.period.Label3->text(), u"08:00"_s);
}

// An entry can be out of view because of its year, month, day or category. The rows come in pairs
// around each boundary of the period, such as 31 March and 1 April for the month of March.
void TestDatenForm::savedOutsideThePeriodIsTold_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("filterCategory"); // index in the page's list; 0 for "ALLE"
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("told");
    // The page shows the year 2026 (or March 2026, or 2 March 2026), of every category or of
    // "Nacht"; the entry is one of "Büro".
    QTest::newRow("in the year") << int(TPeriodOverview::Jahr) << 0 << QDate(2026, 12, 1) << false;
    QTest::newRow("another year") << int(TPeriodOverview::Jahr) << 0 << QDate(2025, 12, 1) << true;
    QTest::newRow("another month") << int(TPeriodOverview::Monat) << 0 << QDate(2026, 4, 1) << true;
    QTest::newRow("in the month") << int(TPeriodOverview::Monat) << 0 << QDate(2026, 3, 31)
                                  << false;
    QTest::newRow("another day") << int(TPeriodOverview::Tag) << 0 << QDate(2026, 3, 3) << true;
    QTest::newRow("the day") << int(TPeriodOverview::Tag) << 0 << QDate(2026, 3, 2) << false;
    QTest::newRow("another category")
        << int(TPeriodOverview::Jahr) << 2 << QDate(2026, 3, 2) << true;
}

void TestDatenForm::savedOutsideThePeriodIsTold() {
    QFETCH(int, mode);
    QFETCH(int, filterCategory);
    QFETCH(QDate, date);
    QFETCH(bool, told);
    EditorFixture f;
    // Mode, day, month and category list are all set first, and ComboBox2Change then applies them
    // together. The month list counts from 0, so index 2 is March.
    f.period.ComboBox2->setCurrentIndex(mode);
    f.period.setDay(QDate(2026, 3, 2));
    f.period.ComboBox3->setCurrentIndex(2);
    // The two calls fill the list after its first entry, ALLE, so index 1 is Büro and index 2 is
    // Nacht.
    appendCategory(*f.period.ComboBox4, f.period.ComboBox5, u"Büro"_s, u"3"_s);
    appendCategory(*f.period.ComboBox4, f.period.ComboBox5, u"Nacht"_s, u"5"_s);
    f.period.ComboBox4->setCurrentIndex(filterCategory);
    f.period.ComboBox2Change();

    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DateTimePicker1->setDate(date);
    f.setTimes(QTime(8, 0), QTime(9, 0));
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    // The category is written to the row directly, after the date has been left, so that the save
    // carries category 3 whatever the page filters for.
    f.dm.Daten.FieldByName(u"Kategorie"_s)->setAsInteger(3);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.storedEntries(), 1);
    // The entry is stored in either case; only its visibility differs. The note and the link
    // appear exactly when the page does not show it.
    QCOMPARE(f.dm.Daten.RecordCount(), told ? 0 : 1);
    QCOMPARE(f.period.SavedNote->text(),
             told ? u"Gespeichert: %1 — nicht im angezeigten Zeitraum"_s.arg(
                        date.toString(u"dd.MM.yyyy"_s))
                  : QString());
    QCOMPARE(!f.period.SavedLink->isHidden(), told);
    if (!told)
        return;

    // The link switches the page to the month of the entry and back to all categories, which is
    // enough to show it whatever had kept it out of view.
    f.period.SavedLink->click();
    QCOMPARE(f.period.ComboBox2->currentIndex(), int(TPeriodOverview::Monat));
    QCOMPARE(f.period.ComboBox3->currentIndex(), date.month() - 1);
    QCOMPARE(f.period.Edit1->text(), QString::number(date.year()));
    QCOMPARE(f.period.ComboBox4->currentIndex(), 0);
    QCOMPARE(f.dm.Daten.RecordCount(), 1);
    // The next refresh takes the note away.
    QVERIFY(f.period.SavedNote->text().isEmpty());
    QVERIFY(f.period.SavedLink->isHidden());
}

// Intervals are compared as points in time, with an end before the start moved to the next day.
// The column question is empty where nothing overlaps, and stored counts the rows after the
// attempt, starting from two.
void TestDatenForm::overlapAskedBeforeSaving_data() {
    QTest::addColumn<bool>("changing");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("stored");
    // Stored on 2 March: 08:00–12:00 "Nacht", and 22:00–06:00 without category from 1 March.
    const QString morning = u"Der Eintrag überschneidet sich mit 08:00–12:00 (Nacht). "
                            u"Trotzdem speichern?"_s;
    const QDate second(2026, 3, 2);
    QTest::newRow("overlapping, no")
        << false << second << QTime(11, 0) << QTime(13, 0) << QMessageBox::No << morning << 2;
    QTest::newRow("overlapping, yes")
        << false << second << QTime(11, 0) << QTime(13, 0) << QMessageBox::Yes << morning << 3;
    // Ending at 12:00 and starting at 12:00 share no time. The prepared answer is No, so the third
    // stored row also proves that nothing was asked.
    QTest::newRow("touching the end")
        << false << second << QTime(12, 0) << QTime(13, 0) << QMessageBox::No << QString() << 3;
    // The other entry is of another day: its date is named.
    const QString night = u"Der Eintrag überschneidet sich mit 01.03.2026 22:00–06:00. "
                          u"Trotzdem speichern?"_s;
    QTest::newRow("into the night before")
        << false << second << QTime(5, 0) << QTime(7, 0) << QMessageBox::No << night << 2;
    QTest::newRow("the same times a day earlier")
        << false << QDate(2026, 3, 1) << QTime(8, 0) << QTime(12, 0) << QMessageBox::No << QString()
        << 3;
    // From 23:00 on 28 February to 22:30 on 1 March the entry lasts 23.5 hours. It reaches half an
    // hour into the night that starts at 22:00 on 1 March, so looking only at entries of its own
    // date would miss it.
    QTest::newRow("across midnight into the next day's evening")
        << false << QDate(2026, 2, 28) << QTime(23, 0) << QTime(22, 30) << QMessageBox::No << night
        << 2;
    // The new times overlap the times stored for this very entry. An entry being changed must not
    // be compared with itself, or nearly every change would raise the question.
    QTest::newRow("changed within its own times")
        << true << second << QTime(9, 0) << QTime(12, 30) << QMessageBox::No << QString() << 2;
}

void TestDatenForm::overlapAskedBeforeSaving() {
    QFETCH(bool, changing);
    QFETCH(QDate, date);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, question);
    QFETCH(int, stored);
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(12, 0), u"0,00"_s, 5);
    f.addStored(QDate(2026, 3, 1), QTime(22, 0), QTime(6, 0), u"0,00"_s);
    f.refresh();
    // The table is ordered by date and not by the order of insertion: record 1 is the night of 1
    // March, inserted second. Checking this first makes sure that record 2, which changeEntry
    // opens, is the morning entry.
    f.dm.Daten.setRecNo(1);
    QCOMPARE(f.dm.Daten.FieldByName(u"Von"_s)->AsDateTime(), valueFromTime(QTime(22, 0)));
    f.dm.Daten.setRecNo(2);

    if (changing)
        f.form.changeEntry();
    else
        f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DateTimePicker1->setDate(date);
    f.setTimes(from, to);
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    // The watcher is created just before the save, with the answer for this row, so it records
    // what the save itself asks.
    ModalWatcher watcher(answer);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);

    QCOMPARE(watcher.texts, question.isEmpty() ? QStringList() : QStringList{question});
    if (!question.isEmpty())
        QCOMPARE(watcher.defaults, QStringList{u"Nein"_s});
    QCOMPARE(f.storedEntries(), stored);
    // Only a question answered with No keeps the editor open. The box offers Nein as its default,
    // so pressing Return by habit does not store an overlap.
    const bool refused = !question.isEmpty() && answer == QMessageBox::No;
    // Answered no, the entry stays in the editor to be corrected.
    QCOMPARE(f.form.isVisible(), refused);
    // When an entry is changed the number of rows says nothing, so the stored end is compared with
    // the new one.
    if (changing)
        QCOMPARE(f.db.value(u"SELECT Bis FROM Daten WHERE Kategorie = 5"_s).toDouble(),
                 valueFromTime(to));
}

void TestDatenForm::cancelling_data() {
    QTest::addColumn<bool>("newEntry");
    QTest::newRow("new entry") << true;
    QTest::newRow("changed entry") << false;
}

// Times and surcharge are changed and taken over into the row before cancelling, so there is
// really something to discard. Afterwards both the current row and the database must hold the old
// values; for a new entry, the row that was there before is current again.
void TestDatenForm::cancelling() {
    QFETCH(bool, newEntry);
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(16, 0), u"0,00"_s);
    f.refresh();
    if (newEntry)
        f.form.addEntry();
    else
        f.form.changeEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(QTime(10, 0), QTime(11, 0));
    f.typeSurcharge(u"20"_s);
    QTest::keyClick(f.form.DBEdit1, Qt::Key_Tab);
    QTest::mouseClick(f.form.PVOfficeButton88, Qt::LeftButton);

    QVERIFY(!f.form.isVisible());
    QVERIFY(unblocked(&f.mainWindow));
    // Cancelling has to release the same things as saving does: the block on the main window, the
    // category filter and the edit state.
    QVERIFY(!f.dm.Kategorien.Filtered());
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Browse);
    QCOMPARE(f.dm.Daten.RecordCount(), 1);
    QCOMPARE(f.storedEntries(), 1);
    QCOMPARE(f.field(u"Aufschlag"_s), u"0,00"_s);
    QCOMPARE(f.number(u"Von"_s), 8 * hour);
    QCOMPARE(f.db.value(u"SELECT Von FROM Daten"_s).toDouble(), 8 * hour);
}

void TestDatenForm::deleting_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("yes") << QMessageBox::Yes << 1;
    QTest::newRow("no") << QMessageBox::No << 2;
}

// The question comes before anything is touched, and No leaves both rows. The editor does not open
// for this command, so the result shows only in the table and in the database.
void TestDatenForm::deleting() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, left);
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(16, 0), u"0,00"_s);
    f.addStored(QDate(2026, 3, 3), QTime(8, 0), QTime(9, 0), u"0,00"_s);
    f.refresh();
    // The second record is made current to prove that the current row is deleted, not simply the
    // first.
    f.dm.Daten.setRecNo(2);
    ModalWatcher watcher(answer);
    f.form.deleteEntry();
    QCOMPARE(watcher.texts, QStringList{TDatenForm::deleteQuestion()});
    QCOMPARE(f.storedEntries(), left);
    QCOMPARE(f.dm.Daten.RecordCount(), left);
    // The one of 3 March went, or nothing did.
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten WHERE Tag = 2"_s).toInt(), 1);
    QVERIFY(!f.form.isVisible());
}

void TestDatenForm::noEntrySelected_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("change") << u"change"_s;
    QTest::newRow("copy") << u"copy"_s;
    QTest::newRow("delete") << u"delete"_s;
}

// No row is stored, so the three commands have nothing to work on. They must stop with the note
// before they open the editor, set the category filter or change the state of the table.
void TestDatenForm::noEntrySelected() {
    QFETCH(QString, command);
    EditorFixture f;
    ModalWatcher watcher;
    if (command == u"change"_s)
        f.form.changeEntry();
    else if (command == u"copy"_s)
        f.form.copyEntry();
    else
        f.form.deleteEntry();
    QCOMPARE(watcher.texts, QStringList{TDatenForm::noEntryText()});
    // A note, no error.
    QCOMPARE(watcher.titles, QStringList{u"Information"_s});
    QCOMPARE(watcher.icons, QList{QMessageBox::Information});
    QVERIFY(!f.form.isVisible());
    QVERIFY(unblocked(&f.mainWindow));
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Browse);
    QCOMPARE(f.dm.Daten.RecordCount(), 0);
    QVERIFY(!f.dm.Kategorien.Filtered());
}

// A failed write has to leave everything ready for another attempt: the editor is open, the main
// window blocked, the row still in insert state and its computed duration kept.
void TestDatenForm::databaseErrorWhileSaving() {
    EditorFixture f;
    ModalWatcher watcher;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(QTime(8, 0), QTime(12, 0));
    f.leave(f.form.DateTimePicker3);
    // With this setting SQLite refuses every write on the connection, while reading goes on as
    // usual. It applies to one connection, so it has to be set on the one the editor saves
    // through.
    QSqlQuery(f.dm.ADOConnection1.database()).exec(u"PRAGMA query_only = ON"_s);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);

    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts[0].contains(u"schreibgeschützt"_s), qPrintable(watcher.texts[0]));
    QVERIFY(watcher.texts[0].contains(u"nicht gespeichert"_s));
    QVERIFY(f.form.isVisible());
    QVERIFY(blockedBy(&f.mainWindow, &f.form));
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Insert);
    QCOMPARE(f.number(u"Gesamt"_s), 4 * hour);
    QCOMPARE(f.storedEntries(), 0);

    // Once the database takes writes again, the same row is saved.
    QSqlQuery(f.dm.ADOConnection1.database()).exec(u"PRAGMA query_only = OFF"_s);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);
    // The number of messages is still one, so the second attempt was stored without a complaint.
    // The 4 hours show that the row survived the failure with its values.
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.storedEntries(), 1);
    QCOMPARE(f.db.value(u"SELECT Gesamt FROM Daten"_s).toDouble(), 4 * hour);
}

// Only a failure of the write itself is reported as an entry not saved.
void TestDatenForm::failureAfterTheWriteSaysTheEntryWasSaved() {
    EditorFixture f;
    ModalWatcher watcher;
    // The handler that is installed is kept and called first, so that its work after a write is
    // done as usual. Only then does the exception follow, at a point where the row is already in
    // the database.
    const TDataSet::Event posted = f.dm.Daten.AfterPost;
    const QString failure = u"Daten: Die Datenbank ist gesperrt."_s;
    f.dm.Daten.AfterPost = [posted, failure](TDataSet &daten) {
        posted(daten);
        throw EDatabaseError(failure);
    };
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(QTime(8, 0), QTime(12, 0));
    f.leave(f.form.DateTimePicker3);
    QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);

    // The error still has to be told, with the text of the database first, but followed by the
    // statement that the entry was saved. Told otherwise, a user would enter it a second time.
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts[0].startsWith(failure), qPrintable(watcher.texts[0]));
    QVERIFY2(watcher.texts[0].contains(u"Der Eintrag wurde gespeichert."_s),
             qPrintable(watcher.texts[0]));
    QVERIFY(!watcher.texts[0].contains(u"nicht gespeichert"_s));
    QCOMPARE(f.storedEntries(), 1);
    // Unlike after a failed write, the editor closes here and the table returns to browsing.
    // Leaving it open would invite a second save of a row that is already stored.
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.mainWindow.isEnabled());
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Browse);
    QCOMPARE(f.dm.Daten.RecordCount(), 1);
}

// The settlement page has a grid of its own, but its double click only asks for editing. What
// opens is the current row of Daten, here the second, so the position set before must survive the
// click.
void TestDatenForm::settlementDoubleClickEditsThePeriodEntry() {
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(16, 0), u"0,00"_s);
    f.addStored(QDate(2026, 5, 4), QTime(7, 0), QTime(8, 0), u"0,00"_s);
    f.refresh();
    f.dm.Daten.setRecNo(2);
    // The test makes the connection between page and editor itself, as both are separate objects
    // of the fixture.
    QObject::connect(&f.settlement, &TSettlementOverview::editRequested, &f.form,
                     &TDatenForm::changeEntry);
    f.settlement.resize(700, 300);
    f.settlement.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.settlement));
    f.settlement.PVOfficeButton11Click();
    TPVDBGrid *grid = f.settlement.PVDBGrid2;
    // The call above fills the grid. Without its rows there would be no first row whose place
    // could be clicked.
    QCOMPARE(grid->model()->rowCount(), 2);
    const QRect firstRow = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, firstRow.center());

    QVERIFY(f.form.isVisible());
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Edit);
    QCOMPARE(f.dm.Daten.RecNo(), 2);
    QCOMPARE(f.form.DateTimePicker1->date(), QDate(2026, 5, 4));
    QCOMPARE(f.form.Label8->text(), u"01:00"_s);
}

// The expected values are for a dialog of 233 by 305. Centred: x = 100 + (800 - 233) / 2 = 383 and
// y = 100 + (600 - 305) / 2 = 247, with the halves cut off.
void TestDatenForm::firstShowingIsCentred_data() {
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("centred") << QRect(100, 100, 800, 600) << QPoint(383, 247);
    // Centring on a window smaller than the dialog gives x = 10 - 66 and y = 20 - 102. Both are
    // negative and become 0, so the dialog does not begin outside the screen.
    QTest::newRow("clamped at 0") << QRect(10, 20, 100, 100) << QPoint(0, 0);
    QTest::newRow("odd halves") << QRect(40, 300, 500, 400) << QPoint(173, 347);
}

// Checks the arithmetic on its own first, then with real windows. The data columns hold the result
// without window frames; the second part computes its expectation anew, because frames shift the
// position.
void TestDatenForm::firstShowingIsCentred() {
    QFETCH(QRect, mainWindow);
    QFETCH(QPoint, position);
    QCOMPARE(firstDialogPosition(mainWindow, QSize(233, 305)), position);

    EditorFixture f;
    f.mainWindow.setGeometry(mainWindow);
    // The window system may apply the geometry later, so the test waits for it before the editor
    // reads it.
    QTRY_COMPARE(f.mainWindow.geometry(), mainWindow);
    f.form.addEntry();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // The main window's frame counts, as the user sees it.
    QCOMPARE(f.form.pos(),
             firstDialogPosition(f.mainWindow.frameGeometry(), f.form.frameGeometry().size()));
    QCOMPARE(f.form.size(), QSize(233, 305));
    QVERIFY(f.form.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(f.form.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(f.form.PVOfficeButton86->Caption(), u" Neuer Eintrag"_s);

    // Afterwards it reappears where it was left, wherever the main window is.
    f.form.move(50, 60);
    QTest::mouseClick(f.form.PVOfficeButton88, Qt::LeftButton);
    // The main window moves while the editor is closed. The second opening must ignore that and
    // keep 50, 60, as centring is meant for the first showing only.
    f.mainWindow.move(300, 300);
    f.form.addEntry();
    QCOMPARE(f.form.pos(), QPoint(50, 60));
}

// Tab starts at the date and has to visit the fields in this order. The step from the remarks to
// the categories also shows that the memo passes Tab on instead of inserting it.
void TestDatenForm::keyboardOrder() {
    EditorFixture f;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QCOMPARE(QApplication::focusWidget(), f.form.DateTimePicker1);
    const QList<QWidget *> order{f.form.DateTimePicker2, f.form.DateTimePicker3, f.form.DBEdit1,
                                 f.form.DBMemo1, f.form.DBLookupComboBox1};
    QList<QWidget *> visited;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, order);
}

// The column opening says how many times the editor has been opened when the typing starts. A
// picker remembers its section between openings, so the later ones can fail where the first works.
void TestDatenForm::typedDateAndTime_data() {
    QTest::addColumn<int>("opening");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QDate>("expectedDate");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QTime>("expectedTime");
    QTest::newRow("first opening")
        << 1 << u"04.01.2026"_s << QDate(2026, 1, 4) << u"08:30"_s << QTime(8, 30);
    QTest::newRow("second opening")
        << 2 << u"04.01.2026"_s << QDate(2026, 1, 4) << u"08:30"_s << QTime(8, 30);
    QTest::newRow("third opening")
        << 3 << u"15.11.2025"_s << QDate(2025, 11, 15) << u"23:05"_s << QTime(23, 5);
    QTest::newRow("short sections")
        << 2 << u"4.1.2026"_s << QDate(2026, 1, 4) << u"8:30"_s << QTime(8, 30);
}

void TestDatenForm::typedDateAndTime() {
    QFETCH(int, opening);
    QFETCH(QString, date);
    QFETCH(QString, time);
    EditorFixture f;
    ModalWatcher watcher;
    // The earlier openings are cancelled after the picker has been put on the year. If that
    // section were kept, the digits meant for the day would go into the year on the next opening.
    for (int before = 1; before < opening; ++before) {
        f.form.addEntry();
        QVERIFY(waitForActiveWindow(&f.form));
        // The user left the picker in its year.
        f.form.DateTimePicker1->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::mouseClick(f.form.PVOfficeButton88, Qt::LeftButton);
        QVERIFY(waitForActiveWindow(&f.mainWindow));
    }
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QCOMPARE(QApplication::focusWidget(), f.form.DateTimePicker1);
    QCOMPARE(f.form.DateTimePicker1->currentSection(), QDateTimeEdit::DaySection);
    QTest::keyClicks(f.form.DateTimePicker1, date);
    // QTEST compares with the data column of that name directly, which is why the expected values
    // are not fetched above.
    QTEST(f.form.DateTimePicker1->date(), "expectedDate");
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.form.DateTimePicker2);
    QTest::keyClicks(f.form.DateTimePicker2, time);
    QTEST(f.form.DateTimePicker2->time(), "expectedTime");
    QCOMPARE(watcher.texts, QStringList());
}

void TestDatenForm::calendarFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << true;
    QTest::newRow("Down steps the day") << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
}

// Alt+Down and F4 open the calendar and leave the date alone. Plain Down remains the key of the
// day section and steps from 2 to 1 March.
void TestDatenForm::calendarFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    EditorFixture f;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.form.DateTimePicker1->calendarWidget()->isVisible(), opens);
    QCOMPARE(f.form.DateTimePicker1->date(), opens ? QDate(2026, 3, 2) : QDate(2026, 3, 1));
    if (opens) {
        // The calendar's own keys choose the day.
        QWidget *calendar = f.form.DateTimePicker1->calendarWidget();
        // The focus must lie inside the calendar, or the arrow keys would go on changing the
        // field. From there Right moves from 2 to 3 March and Return takes that day and closes the
        // calendar.
        QVERIFY(calendar->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(f.form.DateTimePicker1->date(), QDate(2026, 3, 3));
    }
}

// The editor is a dialog of the main window, so the window system keeps it above the main
// window and gives it no taskbar entry; while it is open the main window refuses input.
void TestDatenForm::secondaryWindowOfTheMainWindow() {
    EditorFixture f;
    QCOMPARE(f.form.windowType(), Qt::Dialog);
    QCOMPARE(f.form.parentWidget(), &f.mainWindow);
    QCOMPARE(f.form.windowModality(), Qt::ApplicationModal);
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    // The widget parent alone does not show what the window system was told. The native window
    // must name the main window as its transient parent, which is what governs stacking.
    QCOMPARE(f.form.windowHandle()->transientParent(), f.mainWindow.windowHandle());
    QVERIFY(blockedBy(&f.mainWindow, &f.form));
    QTest::mouseClick(f.form.PVOfficeButton88, Qt::LeftButton);
    QVERIFY(unblocked(&f.mainWindow));
}

// A click puts the cursor into one section, yet the typed text is a whole value. The rows vary the
// place of the click, leave out leading zeros or the colon, and include values that do not exist.
void TestDatenForm::wholeValueAfterAClick_data() {
    QTest::addColumn<int>("picker"); // 1 Datum, 2 Von, 3 Bis
    QTest::addColumn<int>("clickX"); // where in the field
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // once the field is left
    QTest::addColumn<QString>("message"); // on saving; empty: saved
    QTest::newRow("Datum, on the day") << 1 << 8 << u"04.01.2027"_s << u"04.01.2027"_s << QString();
    QTest::newRow("Datum, on the year") << 1 << 55 << u"4.1.2027"_s << u"04.01.2027"_s << QString();
    QTest::newRow("Von, on the hour") << 2 << 8 << u"9:15"_s << u"09:15"_s << QString();
    QTest::newRow("Bis, right of the text") << 3 << 80 << u"1700"_s << u"17:00"_s << QString();
    // Each digit pair looks plausible, but February has no 31st day. The text stays visible as
    // typed, instead of being bent into a neighbouring date.
    QTest::newRow("31 February") << 1 << 8 << u"31.02.2027"_s << u"31.02.2027"_s
                                 << u"„31.02.2027“ ist kein gültiges Datum (Feld „Datum“)."_s;
    QTest::newRow("25:70") << 2 << 30 << u"25:70"_s << u"25:70"_s
                           << u"„25:70“ ist keine gültige Uhrzeit (Feld „Von“)."_s;
    QTest::newRow("half a date") << 1 << 8 << u"4.1."_s << u"4.1."_s
                                 << u"„4.1.“ ist kein gültiges Datum (Feld „Datum“)."_s;
}

// A click anywhere into a field, then a whole value: that value, or a refusal naming the
// field; never another value.
void TestDatenForm::wholeValueAfterAClick() {
    QFETCH(int, picker);
    QFETCH(int, clickX);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    EditorFixture f;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(QTime(8, 0), QTime(12, 0));
    // The column picker counts from 1 and the array from 0.
    QDateTimeEdit *field = std::array<QDateTimeEdit *, 3>{
        f.form.DateTimePicker1, f.form.DateTimePicker2, f.form.DateTimePicker3}[size_t(picker - 1)];
    const QDateTime before = field->dateTime();
    // On the text, as a click does.
    auto *text = field->findChild<QLineEdit *>();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(clickX, text->height() / 2));
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    // The field may settle its text shortly after losing the focus, so the comparison waits. For a
    // refused value the typed text has to remain.
    QTRY_COMPARE(field->text(), shown);
    ModalWatcher watcher;
    f.form.PVOfficeButton1Click();
    QCOMPARE(watcher.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.storedEntries(), message.isEmpty() ? 1 : 0);
    QCOMPARE(f.form.isVisible(), !message.isEmpty());
    if (!message.isEmpty()) {
        // An error: the warning and the program's name.
        QCOMPARE(watcher.icons, QList{QMessageBox::Warning});
        QCOMPARE(watcher.titles, QStringList{QApplication::applicationDisplayName()});
        // The refused text has not touched the value behind it, and the focus is back in the field
        // at fault, ready for the correction.
        QCOMPARE(field->dateTime(), before);
        QCOMPARE(f.form.focusWidget(), field);
    }
}

// Equal times give a duration of zero, which is usually a slip, so saving asks first. The last two
// rows answer No in advance: they are saved, which proves that no question came.
void TestDatenForm::entryOfNoLengthAsked_data() {
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::newRow("00:00-00:00, Nein")
        << QTime(0, 0) << QTime(0, 0) << int(QMessageBox::No) << true << false;
    QTest::newRow("08:00-08:00, Ja")
        << QTime(8, 0) << QTime(8, 0) << int(QMessageBox::Yes) << true << true;
    QTest::newRow("across midnight")
        << QTime(22, 0) << QTime(2, 0) << int(QMessageBox::No) << false << true;
    QTest::newRow("one minute") << QTime(8, 0) << QTime(8, 1) << int(QMessageBox::No) << false
                                << true;
}

// Only the times are set, so the default answer of the watcher decides the equal rows alone. After
// No the editor stays open with the entry unsaved; after Yes the entry of no length is stored.
void TestDatenForm::entryOfNoLengthAsked() {
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    EditorFixture f;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(from, to);
    ModalWatcher watcher{QMessageBox::StandardButton(answer)};
    f.form.PVOfficeButton1Click();
    QCOMPARE(watcher.texts,
             asked ? QStringList{u"Die Dauer ist 0:00. Trotzdem speichern?"_s} : QStringList());
    QCOMPARE(f.storedEntries(), saved ? 1 : 0);
    QCOMPARE(f.form.isVisible(), !saved);
}

// The note looks at the whole day and at its neighbours, not just at the entry being typed. The
// times are typed as four digits without a colon.
void TestDatenForm::lawNoteAsTheTimesAreTyped_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("note");
    // Stored: Monday, 2 March 2026, 7:00-12:00 and 12:45-17:00 (9:15, with 45 minutes of breaks),
    // Wednesday 4 March, 6:00-10:00.
    QTest::newRow("10:15 on the day") << QDate(2026, 3, 2) << u"1715"_s << u"1815"_s
                                      << u"10:15 Stunden am Tag — mehr als 10 (§ 3)"_s;
    // Work ended on Monday at 17:00. Starting on Tuesday at 3:30 leaves 7 hours before and 3.5
    // after midnight, 10:30 in all and half an hour too little.
    QTest::newRow("rest before the day") << QDate(2026, 3, 3) << u"0330"_s << u"0500"_s
                                         << u"Ruhezeit 10:30 — weniger als 11 Stunden (§ 5)"_s;
    // The rest after the entry counts as well: from 22:00 to 6:00 on Wednesday is 8 hours. The
    // note names that day, because the finding concerns the next day's entry.
    QTest::newRow("rest before the next day")
        << QDate(2026, 3, 3) << u"1800"_s << u"2200"_s
        << u"Ruhezeit 8:00 vor dem 04.03. — weniger als 11 Stunden (§ 5)"_s;
    // From 17:00 to 4:00 is exactly 11 hours, so the limit itself is allowed. The 7 hours of work
    // without a break then bring two findings, joined by a line break.
    QTest::newRow("11 hours of rest are enough; two findings, one a line")
        << QDate(2026, 3, 3) << u"0400"_s << u"1100"_s
        << u"Pausen 0:00 — weniger als 30 Minuten (§ 4)\n7:00 Stunden ohne Pause — mehr als 6 "
           u"(§ 4)"_s;
    QTest::newRow("nothing to note") << QDate(2026, 3, 3) << u"0800"_s << u"1200"_s << QString();
}

// The note follows each typed time before the field is left; saving is never refused for it.
void TestDatenForm::lawNoteAsTheTimesAreTyped() {
    QFETCH(QDate, day);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, note);
    EditorFixture f;
    // Setting a beginning for the account switches the checks on. This has to happen before the
    // editor opens, because without an account or the separate setting no note appears.
    QVERIFY(
        f.db.exec(u"UPDATE Arbeitszeitkonto SET Beginn = ?"_s, {valueFromDate(QDate(2026, 1, 1))}));
    f.addStored(QDate(2026, 3, 2), QTime(7, 0), QTime(12, 0), u"0,00"_s);
    f.addStored(QDate(2026, 3, 2), QTime(12, 45), QTime(17, 0), u"0,00"_s);
    f.addStored(QDate(2026, 3, 4), QTime(6, 0), QTime(10, 0), u"0,00"_s);
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    // The new entry opens on the Monday with equal times. It adds no work yet, so the note is
    // empty although the 9:15 stored for that day are close to the limit.
    QCOMPARE(f.form.LawLabel->text(), QString());
    f.form.DateTimePicker1->setDate(day);
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QTest::keyClicks(f.form.DateTimePicker2, from);
    QTest::keyClick(f.form.DateTimePicker2, Qt::Key_Tab);
    QTest::keyClicks(f.form.DateTimePicker3, to);
    QCOMPARE(f.form.LawLabel->text(), note);
    QVERIFY(f.form.rect().contains(f.form.LawLabel->geometry()));
    // The label must be wide enough for its longest line. Measuring the whole text at once would
    // not do, as it may hold two findings.
    for (const QString &line : note.split(u'\n'))
        QVERIFY(f.form.LawLabel->width() >= f.form.LawLabel->fontMetrics().horizontalAdvance(line));
    {
        ModalWatcher watcher;
        // The watcher lives just for this click and must stay empty: the findings are a note
        // beside the times and do not turn into a question on saving.
        QTest::mouseClick(f.form.PVOfficeButton1, Qt::LeftButton);
        QCOMPARE(watcher.texts, QStringList());
    }
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.storedEntries(), 4);
}

// Opens the same entry twice, first with the checks off and then on. It runs from 6:00 to 17:00
// without a pause, so once checked it breaks three rules: more than 10 hours, less than 45 minutes
// of breaks, more than 6 hours at a stretch.
void TestDatenForm::lawNoteOnlyWhenChecked() {
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(6, 0), QTime(17, 0), u"0,00"_s);
    f.dm.Daten.Refresh();
    f.refresh();
    // No account kept: nothing checked.
    f.form.changeEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QCOMPARE(f.form.LawLabel->text(), QString());
    QTest::keyClick(&f.form, Qt::Key_Escape);
    QVERIFY(f.db.exec(u"UPDATE Arbeitszeitkonto SET ArbZGPruefen = 1"_s));
    // The setting was changed with SQL, past the account object. invalidate() comes before the
    // next opening so that the editor sees the new setting.
    f.dm.Account.invalidate();
    f.form.changeEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QCOMPARE(f.form.LawLabel->text(),
             u"11:00 Stunden am Tag — mehr als 10 (§ 3)\nPausen 0:00 — weniger als 45 Minuten "
             u"(§ 4)\n11:00 Stunden ohne Pause — mehr als 6 (§ 4)"_s);
    // Cancelled, nothing is stored.
    QTest::keyClick(&f.form, Qt::Key_Escape);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.db.value(u"SELECT Bis FROM Daten"_s).toDouble(), valueFromTime(QTime(17, 0)));
}

// All rows start from 30.06.2026 and 23:30. These values are chosen so that a section applied on
// its own goes wrong: 31 is no day in June, and a digit typed into 23:30 easily yields an hour
// that does not exist.
void TestDatenForm::wholeValueAfterKeys_data() {
    QTest::addColumn<int>("picker");   // 1 Datum, 2 Von, 3 Bis
    QTest::addColumn<QString>("keys"); // before typing; "focus" is the accessibility action
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // once the field is left
    // Keeps each row to the order name, picker, keys, typed, shown. The keys are key names
    // separated by commas, which the test sends one after the other.
    const auto row = [](const char *name, int picker, const QString &keys, const QString &typed,
                        const QString &shown) {
        QTest::newRow(name) << picker << keys << typed << shown;
    };
    // The day would be cut to June's 30 before the month arrives.
    row("Datum, Home, Shift+Right twice", 1, u"Home,Shift+Right,Shift+Right"_s, u"31.05.2026"_s,
        u"31.05.2026"_s);
    row("Datum, End, Shift+Home", 1, u"End,Shift+Home"_s, u"31.05.2026"_s, u"31.05.2026"_s);
    row("Datum, after the arrows", 1, u"Right,Right"_s, u"31.05.2026"_s, u"31.05.2026"_s);
    row("Datum, focused by the accessibility action", 1, u"Tab,focus"_s, u"31.05.2026"_s,
        u"31.05.2026"_s);
    // Here the field already has the focus and a selected character when the action comes. The
    // action must prepare it for a whole value all the same.
    row("Datum, accessibility action on the focused field", 1, u"Home,Shift+Right,focus"_s,
        u"31.05.2026"_s, u"31.05.2026"_s);
    row("Datum, short sections after a selection", 1, u"Home,Shift+Right"_s, u"4.1.2027"_s,
        u"04.01.2027"_s);
    row("Datum, 31 February after a selection", 1, u"Home,Shift+Right"_s, u"31.02.2027"_s,
        u"31.02.2027"_s);
    // A complete value and another: the second is the value, also without leaving the field.
    row("Datum, a second whole value", 1, u"Home"_s, u"04.01.202731.05.2026"_s, u"31.05.2026"_s);
    // After 16:45 the time is complete, so the next digit begins a new value instead of being
    // appended or dropped.
    row("Bis, a second whole value", 3, u"Home"_s, u"16:4517:30"_s, u"17:30"_s);
    // A digit over a selection changes what is selected, as before.
    row("Datum, one digit over a selection", 1, u"Home,Shift+Right"_s, u"1"_s, u"10.06.2026"_s);
    row("Bis, Home, Shift+Right", 3, u"Home,Shift+Right"_s, u"16:45"_s, u"16:45"_s);
    row("Von, after the arrows", 2, u"Right"_s, u"0915"_s, u"09:15"_s);
    // Home and Shift+Right select just the first digit. Typing 1 replaces the 2 of 23:30 and gives
    // 13:30, so a single digit is not mistaken for the start of a whole value.
    row("Von, one digit over a selection", 2, u"Home,Shift+Right"_s, u"1"_s, u"13:30"_s);
}

// However the field was entered, a whole value typed the German way is the value taken.
void TestDatenForm::wholeValueAfterKeys() {
    QFETCH(int, picker);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    EditorFixture f;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.DateTimePicker1->setDate(QDate(2026, 6, 30));
    f.setTimes(QTime(23, 30), QTime(23, 30));
    QDateTimeEdit *field = std::array<QDateTimeEdit *, 3>{
        f.form.DateTimePicker1, f.form.DateTimePicker2, f.form.DateTimePicker3}[size_t(picker - 1)];
    // Focus by Tab is the starting point for all rows; the keys of the row then change cursor,
    // selection or focus from there.
    field->setFocus(Qt::TabFocusReason);
    for (const QString &key : keys.split(u',')) {
        if (key == u"focus") {
            // Screen readers set the focus through this interface and not through a key or a
            // click, so the field has to cope with being entered this way too.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
            QVERIFY(accessible->actionInterface());
            accessible->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
            QCOMPARE(QApplication::focusWidget(), field);
        } else {
            // The keys go to whatever has the focus, not to the field: Tab moves away from it, and
            // a following focus action has to bring the field back.
            const QKeyCombination combination = QKeySequence::fromString(key)[0];
            QTest::keyClick(QApplication::focusWidget(), combination.key(),
                            combination.keyboardModifiers());
        }
    }
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_COMPARE(field->text(), shown);
}

// 24:00 is accepted for the end and shown as 00:00. The label then counts up to midnight: 18:00
// gives 6 hours, 22:30 gives 1:30 and 8:00 gives 16.
void TestDatenForm::endOfDay_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("shownTo");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message"); // on saving; empty: saved
    QTest::newRow("24:00 ends the day")
        << u"18:00"_s << u"24:00"_s << u"00:00"_s << u"06:00"_s << QString();
    QTest::newRow("2400") << u"22:30"_s << u"2400"_s << u"00:00"_s << u"01:30"_s << QString();
    QTest::newRow("24 as a full hour")
        << u"08:00"_s << u"24"_s << u"00:00"_s << u"16:00"_s << QString();
    // One minute past 24:00 is no longer the end of the day. The text stays as typed, no duration
    // is shown, and saving names the field.
    QTest::newRow("24:01 is no time") << u"18:00"_s << u"24:01"_s << u"24:01"_s << QString()
                                      << u"„24:01“ ist keine gültige Uhrzeit (Feld „Bis“)."_s;
    QTest::newRow("no start at 24:00") << u"24:00"_s << u"08:00"_s << u"08:00"_s << QString()
                                       << u"„24:00“ ist keine gültige Uhrzeit (Feld „Von“)."_s;
}

// "24:00" as the end, as many time sheets write it: 0:00 of the next day.
void TestDatenForm::endOfDay() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, shownTo);
    QFETCH(QString, label);
    QFETCH(QString, message);
    EditorFixture f;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QTest::keyClicks(f.form.DateTimePicker2, from);
    QTest::keyClick(f.form.DateTimePicker2, Qt::Key_Tab);
    QTest::keyClicks(f.form.DateTimePicker3, to);
    QTest::keyClick(f.form.DateTimePicker3, Qt::Key_Tab);
    QTRY_COMPARE(f.form.DateTimePicker3->text(), shownTo);
    QCOMPARE(f.form.Label8->text(), label);
    ModalWatcher watcher;
    f.form.PVOfficeButton1Click();
    QCOMPARE(watcher.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.storedEntries(), message.isEmpty() ? 1 : 0);
    if (message.isEmpty()) {
        // The expected duration is read from the label, so 01:30 becomes 1 * 60 + 30 = 90 minutes.
        // Without a surcharge the stored duration must be the same.
        const int minutes = label.left(2).toInt() * 60 + label.right(2).toInt();
        // The end is stored as plain 0:00, not as 1.0 for a full day. Being smaller than the
        // start, it is taken as midnight of the next day.
        QCOMPARE(f.db.value(u"SELECT Bis FROM Daten"_s).toDouble(), 0.0);
        QVERIFY(qAbs(f.db.value(u"SELECT Gesamt FROM Daten"_s).toDouble() - minutes * minute) <
                1e-9);
    }
}

// "Gesamt" shows the duration of what the fields show, key by key, and no number while a field
// shows a text that is no value.
void TestDatenForm::durationFollowsEveryKey() {
    EditorFixture f;
    ModalWatcher watcher;
    f.form.addEntry();
    QVERIFY(waitForActiveWindow(&f.form));
    f.setTimes(QTime(8, 0), QTime(12, 0));
    f.leave(f.form.DateTimePicker2);
    QCOMPARE(f.form.Label8->text(), u"04:00"_s);
    QDateTimeEdit *bis = f.form.DateTimePicker3;
    // Each step is a key and the label right after it. An unfinished time shows no number; 16:45
    // gives 8:45 and 16:40 gives 8:40. Escape ends the typing but neither discards 16:40 nor
    // closes the editor.
    const QList<std::pair<QString, QString>> steps{
        {u"1"_s, QString()},  {u"6"_s, QString()},      {u":"_s, QString()},
        {u"4"_s, QString()},  {u"5"_s, u"08:45"_s},     {u"Backspace"_s, QString()},
        {u"0"_s, u"08:40"_s}, {u"Escape"_s, u"08:40"_s}};
    for (const auto &[key, label] : steps) {
        // Single characters are typed as text, while longer entries are names of keys such as
        // Backspace and have to be translated first.
        if (key.size() == 1)
            QTest::keyClicks(bis, key);
        else
            QTest::keyClick(bis, QKeySequence::fromString(key)[0].key());
        QVERIFY(bis->hasFocus());
        QCOMPARE(f.form.Label8->text(), label);
        QCOMPARE(f.form.Label8->isVisible(), !label.isEmpty());
    }
    // The surcharge, key by key.
    f.typeSurcharge(u"1"_s);
    // The duration without surcharge is now 8:40, or 520 minutes. 1 % makes 525.2 minutes, shown
    // as 08:45.
    QCOMPARE(f.form.Label8->text(), u"08:45"_s);
    QTest::keyClicks(f.form.DBEdit1, u"0"_s);
    // The second digit makes it 10 %: 572 minutes, or 09:32. The x that follows empties the label
    // at once, and removing it brings the same number back, without a message in between.
    QCOMPARE(f.form.Label8->text(), u"09:32"_s);
    QTest::keyClicks(f.form.DBEdit1, u"x"_s);
    QCOMPARE(f.form.Label8->text(), QString());
    QTest::keyClick(f.form.DBEdit1, Qt::Key_Backspace);
    QCOMPARE(f.form.Label8->text(), u"09:32"_s);
    // A red field: no number, until it holds a value again.
    bis->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(bis, u"25:70"_s);
    QTest::keyClick(bis, Qt::Key_Tab);
    QVERIFY(!invalidTypingText(bis).isEmpty());
    // The field has been left with a text that is no time. The label stays empty rather than going
    // on showing the duration of the last valid end.
    QCOMPARE(f.form.Label8->text(), QString());
    bis->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(bis, u"17:00"_s);
    // 8:00 to 17:00 is 9 hours, and the 10 % typed before still applies: 9.9 hours, or 09:54.
    QCOMPARE(f.form.Label8->text(), u"09:54"_s);
    QCOMPARE(watcher.texts, QStringList());
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The class is
// declared in a source file and not in a header, so its meta-object code is included below, after
// the declaration.
QTEST_MAIN(TestDatenForm)
#include "tst_datenform.moc"
