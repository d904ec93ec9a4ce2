/*
 * Drives the working time account's page and its two dialogs, one for the settings and one for
 * days off, with real clicks and keys on a temporary database. Input goes through a dialog into
 * the account of the data module, and the results are read back from the database, from the
 * account's sums and from the rows and labels of the page. Each test builds its own fixture, so
 * none depends on another. The clock is pinned because balances run up to today; the expected
 * figures change with it. Apart from the tests of automatic updating, the page shows new values
 * after refresh() is called.
 */
#include "../ActiveWindow.h"
#include "../FixedClock.h"
#include "../ModalWatcher.h"
#include "../TempDataModule.h"
#include "../TimeUnits.h"
#include "editors/TAccountSettingsForm.h"
#include "editors/TDaysOffForm.h"
#include "editors/TMovedDatabase.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "views/BalanceLabel.h"
#include "views/TAccountOverview.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A temp database, the data module on it with "today" pinned to Wednesday, 5 March 2025, a
// stand-in main window with the account page, and the two dialogs.
struct Fixture : TempDataModule {
    // Declared before the page and the dialogs, which get its address. Members are destroyed in
    // reverse order, so the page, its child, is gone before the parent would delete it.
    QWidget mainWindow;
    TAccountOverview page{dm, &mainWindow};
    // Comes before both dialogs because they are constructed with it.
    TMovedDatabase moved{dm.ADOConnection1, &mainWindow, dm.clock()};
    TAccountSettingsForm settings{dm, &mainWindow, moved};
    TDaysOffForm daysOff{dm, &mainWindow, moved};

    // The clock goes to the base class, whose data module is built before the members here that
    // use it.
    Fixture() : TempDataModule(fixedClock(QDateTime(QDate(2025, 3, 5), QTime(12, 0)))) {
        page.YearEdit->setText(u"2025"_s);
        mainWindow.setGeometry(100, 100, 900, 600);
        // No layout holds the page, so it gets its size by hand; its fields and buttons need room
        // to be clicked.
        page.setGeometry(mainWindow.rect());
        mainWindow.show();
        (void)waitForActiveWindow(&mainWindow);
    }

    void click(TPVOfficeButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // "Arbeitszeit" opened, "Konto führen ab:" ticked and left with Tab for its day.
    void openSettingsOnTheFirstDay() {
        settings.open();
        // Keys and focus are dependable once the window is active, so the wait comes before the
        // first key.
        QVERIFY(waitForActiveWindow(&settings));
        QTest::keyClick(settings.KeptBox, Qt::Key_Space);
        QTest::keyClick(settings.KeptBox, Qt::Key_Tab);
    }

    // Reads the settings, changes one value and stores the whole, which leaves targets and days
    // off as they were. The local name hides the dialog member of the same name. No dialog is
    // involved, for tests in which the account is merely a precondition.
    void keepAccountFrom(QDate firstDay) {
        AccountSettings settings = dm.Account.settings();
        settings.firstDay = firstDay;
        dm.Account.store(settings);
    }

    // Typed; the keys of letters beyond ASCII are set as text.
    void setText(QLineEdit *edit, const QString &text) {
        edit->selectAll();
        // The two encodings agree for pure ASCII and differ otherwise: "ö" is one byte in Latin-1
        // and two in UTF-8. So "25:00" is typed key by key and "zwölf" is set as text.
        if (QStringView(text).toLatin1() == text.toUtf8())
            QTest::keyClicks(edit, text);
        else
            edit->setText(text);
    }

    QString cell(int row, const QString &field) {
        // Record numbers start at 1, the rows of the tests at 0: in a monthly list from January,
        // row 2 is March. The call moves the cursor of the page's own data set.
        page.Periods.setRecNo(row + 1);
        return page.Periods.FieldByName(field)->AsString();
    }
};

} // namespace

class TestAccountForms : public QObject {
    Q_OBJECT

private slots:
    void settingsAreSavedThroughTheDialog();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void targetsChangeFromADay();
    void cancelStoresNothing();
    void lawSettingsFollowTheAccountUntilChosen();
    void daysOffAreEnteredAndDeleted();
    void overlappingDaysOffAreRefused();
    void daysOffOverWorkAreAsked();
    void typedYearApplies_data();
    void typedYearApplies();
    void pageFollowsChangedEntries();
    void pageWithoutAccount();
    void plannedDaysOffAndToday();
    void opensOnTheWeekOfToday_data();
    void opensOnTheWeekOfToday();
    void typedDates_data();
    void typedDates();
    void oneTabPerDateField();
    void illnessDuringVacation();
    void vacationOverTheTurnOfTheYear();
};

// Follows one set of values from the fields through the database and back into the reopened
// dialog.
void TestAccountForms::settingsAreSavedThroughTheDialog() {
    Fixture f;
    f.settings.open();
    QVERIFY(waitForActiveWindow(&f.settings));
    QVERIFY(blockedBy(&f.mainWindow, &f.settings));
    QVERIFY(!f.settings.KeptBox->isChecked());
    // Index 0 of the target fields is Monday and 6 is Sunday; a new account expects 8 hours on a
    // Monday and none on a Sunday.
    QCOMPARE(f.settings.TargetEdits[0]->text(), u"08:00"_s);
    QCOMPARE(f.settings.TargetEdits[6]->text(), u"00:00"_s);
    f.settings.KeptBox->setChecked(true);
    f.settings.FirstDayEdit->setDate(QDate(2025, 3, 3));
    f.setText(f.settings.OpeningEdit, u"-1:30"_s);
    f.settings.StateBox->setCurrentIndex(f.settings.StateBox->findText(u"Thüringen"_s));
    f.setText(f.settings.HolidaySurchargeEdit, u"50"_s);
    f.settings.VacationBox->setValue(27);
    f.setText(f.settings.TargetEdits[4], u"6:30"_s);
    // The spy and the connection below must be in place before the click, as both signals come
    // while it is handled.
    QSignalSpy saved(&f.settings, &TAccountSettingsForm::saved);
    QString balance;
    QObject::connect(&f.dm, &TDM::balanceChanged,
                     [&balance](std::optional<double> told) { balance = balanceCaption(told); });
    f.click(f.settings.SaveButton);
    QCOMPARE(saved.size(), 1);
    QVERIFY(!f.settings.isVisible());
    QVERIFY(unblocked(&f.mainWindow));
    // Monday 3 to Wednesday 5 March are three days of 8 hours with nothing worked, -24:00, and the
    // opening balance adds -1:30. Friday's new 6:30 hasn't come due yet.
    QCOMPARE(balance, u"Saldo: -25:30"_s);

    // The box shows the state's name while the column holds its short code; likewise the "50"
    // typed is stored with two decimals.
    QCOMPARE(f.db.value(u"SELECT Bundesland FROM Arbeitszeitkonto"_s).toString(), u"TH"_s);
    QCOMPARE(f.db.value(u"SELECT FeiertagAufschlag FROM Arbeitszeitkonto"_s).toString(),
             u"50,00"_s);
    QCOMPARE(f.db.value(u"SELECT Urlaubstage FROM Arbeitszeitkonto"_s).toInt(), 27);
    QCOMPARE(f.db.value(u"SELECT Anfangssaldo FROM Arbeitszeitkonto"_s).toDouble(), -1.5 * hour);
    QCOMPARE(f.db.value(u"SELECT Beginn FROM Arbeitszeitkonto"_s).toDouble(),
             valueFromDate(QDate(2025, 3, 3)));
    // Index 4 of the fields is column WT5. Rounding to whole minutes, 6.5 * 60 = 390, keeps the
    // comparison clear of the fraction's last digits.
    QCOMPARE(qRound(f.db.value(u"SELECT WT5 FROM Sollzeiten"_s).toDouble() / hour * 60), 390);

    // Opened again, the dialog shows what is stored.
    f.settings.open();
    // The durations come back in their full form: "-1:30" was typed and "-01:30" is shown.
    QVERIFY(f.settings.KeptBox->isChecked());
    QCOMPARE(f.settings.OpeningEdit->text(), u"-01:30"_s);
    QCOMPARE(f.settings.StateBox->currentText(), u"Thüringen"_s);
    QCOMPARE(f.settings.TargetEdits[4]->text(), u"06:30"_s);
    f.click(f.settings.CancelButton);
}

void TestAccountForms::badInputIsRefused_data() {
    // The number is the index into the array of fields in the test below, so both orders must stay
    // the same.
    QTest::addColumn<int>("field"); // 0 opening balance, 1 holiday surcharge, 2 Monday
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("opening balance no duration") << 0 << u"zwölf"_s << u"kein Übertrag"_s;
    QTest::newRow("surcharge no number") << 1 << u"viel"_s << u"kein Aufschlag"_s;
    QTest::newRow("negative surcharge") << 1 << u"-5"_s << u"MinusAufschlag"_s;
    QTest::newRow("target over a day") << 2 << u"25:00"_s << u"keine Sollzeit für Montag"_s;
    // 7:75 stays under 24 hours and is refused for its minutes alone; 25:00 has valid minutes and
    // is refused for its hours.
    QTest::newRow("target minutes") << 2 << u"7:75"_s << u"keine Sollzeit für Montag"_s;
}

void TestAccountForms::badInputIsRefused() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture f;
    f.settings.open();
    QLineEdit *edits[] = {f.settings.OpeningEdit, f.settings.HolidaySurchargeEdit,
                          f.settings.TargetEdits[0]};
    f.setText(edits[field], text);
    {
        ModalWatcher watcher;
        f.click(f.settings.SaveButton);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(message), qPrintable(watcher.texts[0]));
        // The durations are refused as errors; the surcharge's messages are its field's own.
        if (field != 1)
            QCOMPARE(watcher.icons, QList{QMessageBox::Warning});
    }
    // A refusal leaves the dialog open with the typed text untouched, so the user can correct it
    // instead of starting over.
    QVERIFY(f.settings.isVisible());
    QCOMPARE(edits[field]->text(), text);
    QCOMPARE(f.db.value(u"SELECT FeiertagAufschlag FROM Arbeitszeitkonto"_s).toString(), u"0,00"_s);
    f.click(f.settings.CancelButton);
}

void TestAccountForms::targetsChangeFromADay() {
    Fixture f;
    f.settings.open();
    f.settings.KeptBox->setChecked(true);
    f.settings.FirstDayEdit->setDate(QDate(2025, 3, 3));
    // The new targets start on today's Wednesday, so both sets of targets count in the balance and
    // a mix-up of the two would show in the sum.
    f.settings.NewTargetsEdit->setDate(QDate(2025, 3, 5));
    for (int i = 0; i < 5; ++i)
        f.setText(f.settings.TargetEdits[size_t(i)], u"4:00"_s);
    f.click(f.settings.AddTargetsButton);
    QCOMPARE(f.settings.TargetsBox->count(), 2);
    QCOMPARE(f.settings.TargetsBox->currentText(), u"ab 05.03.2025"_s);
    // The hours typed went to both: those shown before and the new ones copied from them.
    f.settings.TargetsBox->setCurrentIndex(0);
    // Setting the index from code doesn't emit activated(), which a combo box keeps for a choice
    // by the user, so the test emits it to have the dialog load the hours of the first set.
    emit f.settings.TargetsBox->activated(0);
    QCOMPARE(f.settings.TargetEdits[0]->text(), u"04:00"_s);
    for (int i = 0; i < 5; ++i)
        f.setText(f.settings.TargetEdits[size_t(i)], u"8:00"_s);
    f.click(f.settings.SaveButton);
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Sollzeiten"_s).toInt(), 2);
    // Monday and Tuesday 8 hours, Wednesday 4.
    QCOMPARE(qRound(f.dm.Account.balance() / hour), -20);

    f.settings.open();
    QCOMPARE(f.settings.TargetsBox->currentText(), u"ab 05.03.2025"_s);
    // Removes the set shown, the later one. The first then covers Wednesday as well: three days of
    // 8 hours give -24 where it was -20.
    f.click(f.settings.RemoveTargetsButton);
    QCOMPARE(f.settings.TargetsBox->count(), 1);
    // One set of targets has to remain, so the last can't be removed.
    QVERIFY(!f.settings.RemoveTargetsButton->isEnabled());
    f.click(f.settings.SaveButton);
    QCOMPARE(qRound(f.dm.Account.balance() / hour), -24);
}

void TestAccountForms::cancelStoresNothing() {
    Fixture f;
    f.settings.open();
    f.settings.KeptBox->setChecked(true);
    f.setText(f.settings.TargetEdits[0], u"2:00"_s);
    // Escape counts as cancelling: the tick and the changed Monday are both dropped, the start
    // stays NULL and Monday keeps its 8 hours.
    QTest::keyClick(&f.settings, Qt::Key_Escape);
    QVERIFY(!f.settings.isVisible());
    QVERIFY(f.db.value(u"SELECT Beginn FROM Arbeitszeitkonto"_s).isNull());
    QCOMPARE(f.db.value(u"SELECT WT1 FROM Sollzeiten"_s).toDouble(), 8 * hour);
}

// The setting has three states in the database: NULL follows the account, 0 and 1 are the user's
// choice. The test goes through all three, reopening the dialog between the steps so that each
// starts from what was stored.
void TestAccountForms::lawSettingsFollowTheAccountUntilChosen() {
    Fixture f;
    f.settings.open();
    QVERIFY(!f.settings.LawCheckBox->isChecked());
    QVERIFY(!f.settings.ShortRestBox->isEnabled());
    // Clicked like a user would, since setChecked() doesn't emit clicked().
    QTest::mouseClick(f.settings.KeptBox, Qt::LeftButton);
    QVERIFY(f.settings.LawCheckBox->isChecked());
    QVERIFY(f.settings.ShortRestBox->isEnabled());
    f.click(f.settings.SaveButton);
    // Not chosen: it goes on following the account.
    QVERIFY(f.db.value(u"SELECT ArbZGPruefen FROM Arbeitszeitkonto"_s).isNull());
    QVERIFY(f.dm.Account.settings().checksLaw());

    f.settings.open();
    QVERIFY(f.settings.LawCheckBox->isChecked());
    // This click makes it a choice: switching the account off and on again below must not bring
    // the tick back, as it would while the setting followed the account.
    QTest::mouseClick(f.settings.LawCheckBox, Qt::LeftButton);
    QVERIFY(!f.settings.ShortRestBox->isEnabled());
    QTest::mouseClick(f.settings.KeptBox, Qt::LeftButton);
    QTest::mouseClick(f.settings.KeptBox, Qt::LeftButton);
    QVERIFY(!f.settings.LawCheckBox->isChecked());
    f.click(f.settings.SaveButton);
    QCOMPARE(f.db.value(u"SELECT ArbZGPruefen FROM Arbeitszeitkonto"_s).toInt(), 0);
    QVERIFY(!f.dm.Account.settings().checksLaw());

    f.settings.open();
    // Both boxes are changed and then cancelled; the two zeros read from the database show that
    // neither got through.
    QTest::mouseClick(f.settings.LawCheckBox, Qt::LeftButton);
    QTest::mouseClick(f.settings.ShortRestBox, Qt::LeftButton);
    QTest::keyClick(&f.settings, Qt::Key_Escape);
    QCOMPARE(f.db.value(u"SELECT ArbZGPruefen FROM Arbeitszeitkonto"_s).toInt(), 0);
    QCOMPARE(f.db.value(u"SELECT RuhezeitVerkuerzt FROM Arbeitszeitkonto"_s).toInt(), 0);

    f.settings.open();
    QVERIFY(!f.settings.LawCheckBox->isChecked());
    // Must come before the click on the short rest: that box is disabled until the law is checked,
    // and a disabled widget ignores clicks.
    QTest::mouseClick(f.settings.LawCheckBox, Qt::LeftButton);
    QTest::mouseClick(f.settings.ShortRestBox, Qt::LeftButton);
    f.click(f.settings.SaveButton);
    QCOMPARE(f.db.value(u"SELECT ArbZGPruefen FROM Arbeitszeitkonto"_s).toInt(), 1);
    QCOMPARE(f.db.value(u"SELECT RuhezeitVerkuerzt FROM Arbeitszeitkonto"_s).toInt(), 1);
    QVERIFY(f.dm.Account.settings().shortRest);
}

void TestAccountForms::daysOffAreEnteredAndDeleted() {
    Fixture f;
    f.keepAccountFrom(QDate(2025, 1, 1));
    QSignalSpy changed(&f.daysOff, &TDaysOffForm::changed);
    f.daysOff.open();
    QVERIFY(waitForActiveWindow(&f.daysOff));
    QVERIFY(blockedBy(&f.mainWindow, &f.daysOff));
    // The dialog starts on the clock's today, and with an empty list there is nothing to delete.
    QCOMPARE(f.daysOff.FromEdit->date(), QDate(2025, 3, 5));
    QVERIFY(!f.daysOff.DeleteButton->isEnabled());
    f.daysOff.FromEdit->setDate(QDate(2025, 3, 14));
    // Setting the first day later takes the last day along. The second entry below relies on it:
    // without that its last day would still be 24 March, before its first.
    QCOMPARE(f.daysOff.ToEdit->date(), QDate(2025, 3, 14));
    f.daysOff.ToEdit->setDate(QDate(2025, 3, 24));
    f.click(f.daysOff.AddButton);
    f.daysOff.FromEdit->setDate(QDate(2025, 3, 25));
    f.daysOff.KindBox->setCurrentIndex(1);
    f.click(f.daysOff.AddButton);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(f.daysOff.Liste.RecordCount(), 2);
    // Newest first; the working days of 14 to 24 March.
    QCOMPARE(f.daysOff.Liste.FieldByName(u"Art"_s)->AsString(), u"Krank"_s);
    // Deleting acts on the current row, so the cursor has to be moved from the sick day to the
    // vacation; the question naming 14.03.2025 confirms which one is meant.
    f.daysOff.Liste.Next();
    // Friday 14, Monday to Friday 17 to 21 and Monday 24 March are 7 days, the weekends being left
    // out; 30 - 7 leaves 23.
    QCOMPARE(f.daysOff.Liste.FieldByName(u"Tage"_s)->AsString(), u"7"_s);
    QCOMPARE(f.dm.Account.remainingVacation(2025), 23);
    {
        ModalWatcher watcher(QMessageBox::Yes);
        f.click(f.daysOff.DeleteButton);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"14.03.2025"_s), qPrintable(watcher.texts[0]));
    }
    QCOMPARE(f.daysOff.Liste.RecordCount(), 1);
    // The 7 days come back in full. The sick day that remains, stored as kind 2, takes nothing
    // from the vacation.
    QCOMPARE(f.dm.Account.remainingVacation(2025), 30);
    QCOMPARE(f.db.value(u"SELECT Art FROM Abwesenheiten"_s).toInt(), 2);
    f.click(f.daysOff.CloseButton);
    QVERIFY(unblocked(&f.mainWindow));
}

void TestAccountForms::overlappingDaysOffAreRefused() {
    Fixture f;
    f.dm.Account.addDayOff({0, QDate(2025, 3, 10), QDate(2025, 3, 12), DayOffKind::Vacation});
    f.daysOff.open();
    // Shares a single day, 12 March, with the stored vacation; that is enough to be refused.
    f.daysOff.FromEdit->setDate(QDate(2025, 3, 12));
    {
        ModalWatcher watcher;
        f.click(f.daysOff.AddButton);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"schon Urlaub"_s), qPrintable(watcher.texts[0]));
    }
    f.daysOff.FromEdit->setDate(QDate(2025, 3, 20));
    // Set after the first day, which would otherwise move it along and undo the reversed range.
    f.daysOff.ToEdit->setDate(QDate(2025, 3, 19));
    {
        ModalWatcher watcher;
        f.click(f.daysOff.AddButton);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"vor dem ersten"_s), qPrintable(watcher.texts[0]));
    }
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Abwesenheiten"_s).toInt(), 1);
    f.click(f.daysOff.CloseButton);
}

// Urlaub over days that hold work: the days are named and asked about, "Nein" (the default,
// also Escape) stores nothing; "Ja" stores it, and the week is credited only what the work
// leaves of its target.
void TestAccountForms::daysOffOverWorkAreAsked() {
    Fixture f;
    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2025, 1, 1);
    f.dm.Account.store(settings);
    // Both days begin at 08:00: Monday ends at 16:00 after 8 hours, Tuesday at 11:30 after 3.5.
    for (const auto &[day, hours] : {std::pair(3, 8.0), std::pair(4, 3.5)})
        QVERIFY(f.db.exec(
            u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, Aufschlag) "
            u"VALUES (?, ?, ?, ?, '0,00')"_s,
            {valueFromDate(QDate(2025, 3, day)), 8 * hour, (8 + hours) * hour, hours * hour}));
    // The rows were written straight into the database, past the data module, so the account has
    // to be told to drop the worked hours it keeps.
    f.dm.Account.worked().invalidate();
    f.daysOff.open();
    f.daysOff.FromEdit->setDate(QDate(2025, 3, 3));
    f.daysOff.ToEdit->setDate(QDate(2025, 3, 7));
    // The expected question comes from the program's own function; the literal check below pins
    // its wording, with the days in order and their hours.
    const QString question = TDaysOffForm::workedDaysQuestion(
        DayOffKind::Vacation, {{QDate(2025, 3, 3), 8 * hour}, {QDate(2025, 3, 4), 3.5 * hour}});
    QVERIFY2(question.startsWith(u"An 2 dieser Tage ist schon Arbeit eingetragen: 03.03.2025 "
                                 u"(08:00), 04.03.2025 (03:30)."_s),
             qPrintable(question));
    {
        ModalWatcher watcher(QMessageBox::No);
        f.click(f.daysOff.AddButton);
        QCOMPARE(watcher.texts, QStringList{question});
        QCOMPARE(watcher.defaults, QStringList{u"Nein"_s});
    }
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        ModalWatcher watcher;
        // Presses the key in the box itself and returns false, so the watcher gives no answer of
        // its own. That way the box's default button and its Escape handling are what is tested.
        watcher.ready = [key](const QMessageBox &box) {
            QTest::keyClick(const_cast<QMessageBox *>(&box), key);
            return false;
        };
        f.click(f.daysOff.AddButton);
        QCoreApplication::processEvents();
    }
    // Three refusals so far, by "Nein", Return and Escape, and still no row.
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Abwesenheiten"_s).toInt(), 0);
    {
        ModalWatcher watcher(QMessageBox::Yes);
        f.click(f.daysOff.AddButton);
        QCOMPARE(watcher.texts.size(), 1);
    }
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Abwesenheiten"_s).toInt(), 1);
    f.click(f.daysOff.CloseButton);
    // Monday's 8 hours leave nothing to credit, Tuesday's 3:30 leave 4:30, and Wednesday to Friday
    // count 8 each: 28:30, which with 11:30 worked makes 40:00. Crediting full days would show a
    // surplus here.
    f.page.ModeBox->setCurrentIndex(TAccountOverview::Woechentlich);
    f.page.YearEdit->setText(u"2025"_s);
    f.page.refresh();
    // Week 10: 11:30 worked, 28:30 credited, the target of 40:00 met, not exceeded.
    for (int row = 0; row < f.page.Periods.RecordCount(); ++row) {
        f.page.Periods.setRecNo(row + 1);
        // The row is searched for by its text, so the test doesn't depend on where the list puts
        // it. The blank after the 10 ends the number.
        if (f.page.Periods.FieldByName(u"Zeitraum"_s)
                ->AsString()
                .startsWith(u"Kalenderwoche: 10 "_s)) {
            QCOMPARE(f.page.Periods.FieldByName(u"Ist"_s)->AsString(), u"11:30"_s);
            QCOMPARE(f.page.Periods.FieldByName(u"Differenz"_s)->AsString(), u"00:00"_s);
            // Finding the week ends the test as passed; running out of rows reaches the failure
            // below.
            return;
        }
    }
    QFAIL("Woche 10 fehlt");
}

// Tab and Return finish the editing by key. The other two rows click a button while the typed year
// is still unconfirmed in the field.
void TestAccountForms::typedYearApplies_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab") << u"tab"_s;
    QTest::newRow("Return") << u"return"_s;
    QTest::newRow("print right after typing") << u"print"_s;
    QTest::newRow("export right after typing") << u"export"_s;
}

// A year typed into the page's field is the year of its rows, its vacation and its printout.
void TestAccountForms::typedYearApplies() {
    QFETCH(QString, how);
    Fixture f;
    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2024, 1, 1);
    f.dm.Account.store(settings);
    f.page.ModeBox->setCurrentIndex(TAccountOverview::Monatlich);
    f.page.refresh();
    QCOMPARE(f.page.title(), u"Arbeitszeitkonto: 2025 (monatlich)"_s);
    QString titleAsked;
    // Keeps the title as it is at the moment of the signal, when a printout or export would be
    // made. A year taken over after the signal would pass the later check of the title but not
    // this one.
    const auto asked = [&] {
        titleAsked = f.page.title();
    };
    connect(&f.page, &TAccountOverview::printRequested, asked);
    connect(&f.page, &TAccountOverview::exportRequested, asked);
    // The field needs the focus first, so that leaving it by a key or a click can complete the
    // editing.
    f.page.YearEdit->setFocus();
    f.setText(f.page.YearEdit, u"2024"_s);
    if (how == u"tab"_s)
        QTest::keyClick(f.page.YearEdit, Qt::Key_Tab);
    else if (how == u"return"_s)
        QTest::keyClick(f.page.YearEdit, Qt::Key_Return);
    else
        f.click(how == u"print"_s ? f.page.PrintButton : f.page.ExportButton);
    QCOMPARE(f.page.title(), u"Arbeitszeitkonto: 2024 (monatlich)"_s);
    // 2024 lies wholly in the past and the account covers it from its first day, so it has twelve
    // months and the full 30 days; 2025 would end at March.
    QCOMPARE(f.page.Periods.RecordCount(), 12);
    QCOMPARE(f.page.VacationLabel->text(), u"Resturlaub 2024: 30 Tage"_s);
    if (how == u"print"_s || how == u"export"_s)
        QCOMPARE(titleAsked, u"Arbeitszeitkonto: 2024 (monatlich)"_s);
}

// A saved entry (the clock's "Gehen", the editor from another page's shortcut) shows on the
// page at once, as on the balance of the sum bar; a hidden page waits for its next showing.
void TestAccountForms::pageFollowsChangedEntries() {
    Fixture f;
    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2025, 1, 1);
    f.dm.Account.store(settings);
    f.page.ModeBox->setCurrentIndex(TAccountOverview::Monatlich);
    f.page.refresh();
    QCOMPARE(f.cell(2, u"Ist"_s), u"00:00"_s);
    // Opens the entries without a filter so that records can be appended through the data module.
    // The page hears of entries made that way, unlike rows written straight into the database.
    f.dm.Daten.SQL = {u"Select * from Daten"_s};
    f.dm.Daten.Open();
    const auto add = [&](QDate date, double hours) {
        f.dm.Daten.Append();
        f.dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(date));
        f.dm.Daten.FieldByName(u"Von"_s)->setAsDateTime(8 * hour);
        f.dm.Daten.FieldByName(u"Bis"_s)->setAsDateTime((8 + hours) * hour);
        f.dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(hours * hour);
        f.dm.Daten.Post();
    };
    add(QDate(2025, 3, 3), 6);
    // The page refreshes from the event loop after the entry is posted, so the comparison waits
    // for it.
    QTRY_COMPARE(f.cell(2, u"Ist"_s), u"06:00"_s);
    QCOMPARE(f.page.BalanceLabel->text().isEmpty(), false);

    f.page.hide();
    add(QDate(2025, 3, 4), 2);
    QCoreApplication::processEvents();         // where a refresh would run
    QCOMPARE(f.cell(2, u"Ist"_s), u"06:00"_s); // hidden: no work for nothing
    f.page.show();
    f.page.refresh(); // what showing the page's tab does
    // 6 hours from before and the 2 added while the page was hidden.
    QCOMPARE(f.cell(2, u"Ist"_s), u"08:00"_s);
}

void TestAccountForms::pageWithoutAccount() {
    Fixture f;
    f.page.refresh();
    // A new database has no first day, and that is what makes it one without an account: no rows,
    // and a text in place of the balance.
    QCOMPARE(f.page.Periods.RecordCount(), 0);
    QVERIFY(f.page.BalanceLabel->text().startsWith(u"Kein Arbeitszeitkonto"_s));
    // The page says so itself, and offers no days off and no remaining vacation.
    QVERIFY(f.page.VacationNote->isVisible());
    QCOMPARE(f.page.VacationNote->text(), TAccountOverview::noAccountText());
    QVERIFY(f.page.TodayLabel->isHidden());
    QVERIFY(!f.page.DaysOffButton->isVisible());
    QVERIFY(!f.page.VacationLabel->isVisible());
    QVERIFY(f.page.VacationLabel->text().isEmpty());

    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2025, 1, 1);
    // Bavaria has Epiphany as a holiday, which the January target below depends on.
    settings.state = u"BY"_s;
    f.dm.Account.store(settings);
    f.page.ModeBox->setCurrentIndex(TAccountOverview::Monatlich);
    f.page.refresh();
    // January to March: the list ends with the month of today, not with the year.
    QCOMPARE(f.page.Periods.RecordCount(), 3);
    QCOMPARE(f.cell(0, u"Zeitraum"_s), u"Januar 2025"_s);
    // 23 weekdays less New Year and Epiphany.
    QCOMPARE(f.cell(0, u"Soll"_s), u"168:00"_s);
    QCOMPARE(f.cell(2, u"Soll"_s), u"24:00"_s);
    // January's 21 days make 168 hours, February's 20 make 160 and the three days to 5 March 24:
    // 352 in all, none of them worked.
    QCOMPARE(f.cell(2, u"Saldo"_s), u"-352:00"_s);
    QCOMPARE(f.page.BalanceLabel->text(), u"Saldo: -352:00"_s);
    QCOMPARE(f.page.VacationLabel->text(), u"Resturlaub 2025: 30 Tage"_s);
    QVERIFY(f.page.VacationLabel->isVisible());
    QVERIFY(f.page.DaysOffButton->isVisible());
    QVERIFY(f.page.TodayLabel->text().startsWith(u"Stand heute"_s));
    QCOMPARE(f.page.title(), u"Arbeitszeitkonto: 2025 (monatlich)"_s);
}

void TestAccountForms::plannedDaysOffAndToday() {
    Fixture f;
    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2025, 1, 1);
    settings.state = u"BY"_s;
    f.dm.Account.store(settings);
    // Monday 3 March has come, Monday to Wednesday next week are to come.
    f.dm.Account.addDayOff({0, QDate(2025, 3, 3), QDate(2025, 3, 3), DayOffKind::Vacation});
    // Three days still to come in a month that has partly passed, so March has to show both kinds
    // of credit in one cell.
    f.dm.Account.addDayOff({0, QDate(2025, 3, 10), QDate(2025, 3, 12), DayOffKind::Vacation});
    f.dm.Account.addDayOff({0, QDate(2025, 4, 7), QDate(2025, 4, 7), DayOffKind::Sickness});
    f.page.ModeBox->setCurrentIndex(TAccountOverview::Monatlich);
    f.page.refresh();
    // One row more than without planned days: the sick day on 7 April brings its month into the
    // list, though with no target yet.
    QCOMPARE(f.page.Periods.RecordCount(), 4);
    QCOMPARE(f.cell(2, u"Gutschrift"_s), u"08:00 + 24:00 (geplant)"_s);
    QCOMPARE(f.cell(3, u"Zeitraum"_s), u"April 2025"_s);
    QCOMPARE(f.cell(3, u"Soll"_s), u"00:00"_s);
    QCOMPARE(f.cell(3, u"Gutschrift"_s), u"08:00 (geplant)"_s);
    // Planned days count in no difference or balance yet.
    QCOMPARE(f.cell(3, u"Differenz"_s), u"00:00"_s);
    // The -352:00 of the account without days off plus the 8 hours of 3 March. The planned 24 and
    // 8 hours would make it -312:00.
    QCOMPARE(f.cell(3, u"Saldo"_s), u"-344:00"_s);
    QCOMPARE(f.page.Totals[2], u"08:00"_s);
    QCOMPARE(f.page.TodayLabel->text(), u"Stand heute (05.03.2025): Saldo -344:00"_s);
    QVERIFY(f.page.TodayLabel->isVisible());
    // A screen reader reads the line as shown, date and balance with it.
    QCOMPARE(QAccessible::queryAccessibleInterface(f.page.TodayLabel)->text(QAccessible::Name),
             f.page.TodayLabel->text());

    // A past year ends before today; the line keeps today's balance.
    f.page.YearEdit->setText(u"2024"_s);
    f.page.refresh();
    QCOMPARE(f.page.Periods.RecordCount(), 0);
    QCOMPARE(f.page.TodayLabel->text(), u"Stand heute (05.03.2025): Saldo -344:00"_s);
}

// Tab leaves a date field at once, whichever part of it the cursor is in, so three Tabs from
// "Von" reach "Eintragen" and Space enters the day off there.
void TestAccountForms::oneTabPerDateField() {
    Fixture f;
    f.daysOff.open();
    QVERIFY(waitForActiveWindow(&f.daysOff));
    QCOMPARE(QApplication::focusWidget(), f.daysOff.FromEdit);
    // Looks up the focused widget for each key, so the presses follow the focus the way a real
    // keyboard does.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.daysOff.ToEdit);
    // A date field can use Tab to step from one part to the next, so the test moves into a middle
    // part to show that this one is left directly.
    press(Qt::Key_Right); // into the month
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.daysOff.KindBox);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.daysOff.ToEdit);
    // Going backwards can arrive as Tab with Shift or as a key of its own; both have to leave the
    // field.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.daysOff.FromEdit);
    // A typed day is taken, and Tab leaves the field at once.
    QTest::keyClicks(f.daysOff.FromEdit, u"7.3.2025"_s);
    press(Qt::Key_Tab);
    QCOMPARE(f.daysOff.FromEdit->date(), QDate(2025, 3, 7));
    QCOMPARE(QApplication::focusWidget(), f.daysOff.ToEdit);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.daysOff.AddButton);
    // The dialog must survive the key: Space enters the day and leaves the window open for more.
    press(Qt::Key_Space);
    QVERIFY(f.daysOff.isVisible());
    QCOMPARE(f.daysOff.Liste.RecordCount(), 1);
    QCOMPARE(f.daysOff.Liste.FieldByName(u"Von"_s)->AsString(), u"07.03.2025"_s);
    // Closed before the other dialog opens, since each blocks the windows behind it.
    f.click(f.daysOff.CloseButton);

    f.openSettingsOnTheFirstDay();
    QCOMPARE(QApplication::focusWidget(), f.settings.FirstDayEdit);
    press(Qt::Key_Right);
    press(Qt::Key_Right); // into the year
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.settings.OpeningEdit);
    // Placed by hand; the walk from the opening balance to here isn't part of the test.
    f.settings.NewTargetsEdit->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.settings.AddTargetsButton);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.settings.NewTargetsEdit);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    // Just asks that the field was left, without fixing which widget comes before it.
    QVERIFY(QApplication::focusWidget() != f.settings.NewTargetsEdit);
    f.click(f.settings.CancelButton);
}

void TestAccountForms::opensOnTheWeekOfToday_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("week");
    // A week belongs to the year that holds its Thursday. So 1 January 2027, a Friday, is in week
    // 53 of 2026, while 29 December 2025, a Monday, is already in week 1 of 2026.
    QTest::newRow("an ordinary Wednesday")
        << QDate(2026, 6, 17) << u"2026"_s << u"Kalenderwoche: 25 (15.06.2026 – 21.06.2026)"_s;
    QTest::newRow("New Year in the old year's week 53")
        << QDate(2027, 1, 1) << u"2026"_s << u"Kalenderwoche: 53 (28.12.2026 – 03.01.2027)"_s;
    QTest::newRow("the Sunday that ends week 53")
        << QDate(2027, 1, 3) << u"2026"_s << u"Kalenderwoche: 53 (28.12.2026 – 03.01.2027)"_s;
    QTest::newRow("December in the new year's week 1")
        << QDate(2025, 12, 29) << u"2026"_s << u"Kalenderwoche: 1 (29.12.2025 – 04.01.2026)"_s;
    QTest::newRow("a leap day") << QDate(2028, 2, 29) << u"2028"_s
                                << u"Kalenderwoche: 9 (28.02.2028 – 05.03.2028)"_s;
}

// The page a person opens shows the week that holds today, also at the turn of a year.
void TestAccountForms::opensOnTheWeekOfToday() {
    QFETCH(QDate, today);
    QFETCH(QString, year);
    QFETCH(QString, week);
    // Built without the fixture, which pins its own day and fills in the year; here the page has
    // to find the year from the clock.
    TempDataModule module(fixedClock(QDateTime(today, QTime(10, 0))));
    AccountSettings settings = module.dm.Account.settings();
    settings.firstDay = QDate(2025, 1, 1);
    module.dm.Account.store(settings);
    TAccountOverview page{module.dm};
    page.refresh();
    QCOMPARE(page.YearEdit->text(), year);
    QStringList periods;
    // Walks the list with the page's own cursor and gathers the texts, so that a failure can print
    // what was there.
    for (page.Periods.First(); !page.Periods.Eof(); page.Periods.Next())
        periods << page.Periods.FieldByName(u"Zeitraum"_s)->AsString();
    QVERIFY2(periods.contains(week), qPrintable(periods.join(u", "_s)));
}

// Sick on Wednesday of a week of vacation: that day is "Krank", the vacation keeps the other
// four, and one day of vacation comes back; other overlaps are still refused.
void TestAccountForms::illnessDuringVacation() {
    Fixture f;
    f.keepAccountFrom(QDate(2025, 1, 1));
    f.dm.Account.addDayOff({0, QDate(2025, 3, 10), QDate(2025, 3, 14), DayOffKind::Vacation});
    // Time off in lieu takes no vacation: 30 less the five days of the week before leaves 25. It
    // serves as the other kind of absence for the refusal at the end.
    f.dm.Account.addDayOff({0, QDate(2025, 3, 24), QDate(2025, 3, 24), DayOffKind::TimeOffInLieu});
    QCOMPARE(f.dm.Account.remainingVacation(2025), 25);
    QSignalSpy changed(&f.daysOff, &TDaysOffForm::changed);
    f.daysOff.open();
    QVERIFY(waitForActiveWindow(&f.daysOff));
    f.daysOff.FromEdit->setDate(QDate(2025, 3, 12));
    f.daysOff.ToEdit->setDate(QDate(2025, 3, 12));
    // Chosen by its value and not by position, so the order in the box doesn't matter.
    f.daysOff.KindBox->setCurrentIndex(f.daysOff.KindBox->findData(int(DayOffKind::Sickness)));
    {
        ModalWatcher watcher;
        f.click(f.daysOff.AddButton);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"§ 9 BUrlG"_s) &&
                     watcher.texts[0].contains(u"wächst um einen Tag"_s),
                 qPrintable(watcher.texts[0]));
    }
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.dm.Account.remainingVacation(2025), 26);
    const QList<DayOff> &stored = f.dm.Account.settings().daysOff;
    QStringList ranges;
    for (const DayOff &off : stored)
        ranges << off.first.toString(u"dd.MM."_s) + u'-' + off.last.toString(u"dd.MM."_s) + u' ' +
                      dayOffKindName(off.kind);
    // The five days were split around the sick Wednesday into two ranges of two days, leaving the
    // time off in lieu alone.
    QCOMPARE(ranges,
             (QStringList{u"10.03.-11.03. Urlaub"_s, u"12.03.-12.03. Krank"_s,
                          u"13.03.-14.03. Urlaub"_s, u"24.03.-24.03. Freizeitausgleich"_s}));
    QCOMPARE(f.daysOff.Liste.RecordCount(), 4);

    // Over the whole rest of the vacation and beyond: it goes, the sick days stay whole.
    f.daysOff.FromEdit->setDate(QDate(2025, 3, 13));
    // The box still says "Krank". Thursday 13 and Friday 14 March were vacation and come back, 26
    // + 2 = 28; the weekend and Monday 17 hold none.
    f.daysOff.ToEdit->setDate(QDate(2025, 3, 17));
    {
        ModalWatcher watcher;
        f.click(f.daysOff.AddButton);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"wächst um 2 Tage"_s), qPrintable(watcher.texts[0]));
    }
    QCOMPARE(f.dm.Account.remainingVacation(2025), 28);
    // Again four rows: the vacation of 10 and 11 March, the sick day, the new sick range and the
    // time off in lieu. The second part of the vacation is gone.
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Abwesenheiten"_s).toInt(), 4);

    // Krank over Freizeitausgleich, and Urlaub over Krank, are refused as before.
    for (const auto &[day, kind] : {std::pair{QDate(2025, 3, 24), DayOffKind::Sickness},
                                    std::pair{QDate(2025, 3, 12), DayOffKind::Vacation}}) {
        f.daysOff.FromEdit->setDate(day);
        f.daysOff.ToEdit->setDate(day);
        f.daysOff.KindBox->setCurrentIndex(f.daysOff.KindBox->findData(int(kind)));
        ModalWatcher watcher;
        f.click(f.daysOff.AddButton);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"nur einmal abwesend"_s), qPrintable(watcher.texts[0]));
    }
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Abwesenheiten"_s).toInt(), 4);
    // Two entries were accepted, and the refused ones gave no signal.
    QCOMPARE(changed.size(), 2);
    f.click(f.daysOff.CloseButton);
}

// The account began on 1 June 2024: seven twelfths of 30 days that year; what is left of them
// is said in 2025, and a carry-over entered in "Abwesenheiten" counts there.
void TestAccountForms::vacationOverTheTurnOfTheYear() {
    Fixture f;
    f.keepAccountFrom(QDate(2024, 6, 1));
    // Monday to Friday, five working days. Seven twelfths of 30 are 17.5, counted as 18, and 18 -
    // 5 leaves the 13 expected below.
    f.dm.Account.addDayOff({0, QDate(2024, 8, 5), QDate(2024, 8, 9), DayOffKind::Vacation});
    f.page.ModeBox->setCurrentIndex(TAccountOverview::Monatlich);
    f.page.YearEdit->setText(u"2024"_s);
    f.page.refresh();
    QCOMPARE(f.page.VacationLabel->text(), u"Resturlaub 2024: 13 Tage"_s);
    QVERIFY2(f.page.VacationNote->text().contains(
                 u"Urlaub 2024 ab dem 01.06.2024: 18 der 30 Urlaubstage"_s) &&
                 f.page.VacationNote->text().contains(u"§ 5 BUrlG"_s),
             qPrintable(f.page.VacationNote->text()));
    f.page.YearEdit->setText(u"2025"_s);
    f.page.refresh();
    // The 13 days are named in the note but not added: a carry-over counts once it has been
    // entered.
    QCOMPARE(f.page.VacationLabel->text(), u"Resturlaub 2025: 30 Tage"_s);
    QCOMPARE(f.page.VacationNote->text(),
             u"Der Resturlaub 2024 (13 Tage) ist nicht übertragen; einen Übertrag tragen Sie unter "
             u"„Abwesenheiten“ ein."_s);
    QVERIFY(!f.page.VacationNote->isHidden());

    QSignalSpy changed(&f.daysOff, &TDaysOffForm::changed);
    f.daysOff.open();
    QVERIFY(waitForActiveWindow(&f.daysOff));
    QCOMPARE(f.daysOff.YearBox->value(), 2025);
    // The box shows this text in place of a number as long as no days are set by hand; its value
    // is then -1, which the end of the test uses to go back.
    QCOMPARE(f.daysOff.YearDaysBox->text(), u"wie berechnet"_s);
    QVERIFY2(f.daysOff.YearHint->text().contains(u"Resturlaub 2024: 13 Tage"_s),
             qPrintable(f.daysOff.YearHint->text()));
    // Typed, and Return in the field takes the year's values, not the days off.
    f.daysOff.CarryOverBox->setFocus(Qt::TabFocusReason);
    f.daysOff.CarryOverBox->selectAll();
    QTest::keyClicks(f.daysOff.CarryOverBox, u"13"_s);
    QTest::keyClick(f.daysOff.CarryOverBox, Qt::Key_Return);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.db.value(u"SELECT Uebertrag FROM Urlaubsjahre WHERE Jahr = 2025"_s).toInt(), 13);
    // NULL keeps the year's days computed. Storing a carry-over must not turn the computed 30 into
    // a fixed number.
    QVERIFY(f.db.value(u"SELECT Anspruch FROM Urlaubsjahre WHERE Jahr = 2025"_s).isNull());
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Abwesenheiten"_s).toInt(), 1);
    f.page.refresh();
    // 30 days of its own and the 13 carried over.
    QCOMPARE(f.page.VacationLabel->text(), u"Resturlaub 2025: 43 Tage"_s);
    QCOMPARE(f.page.VacationNote->text(), u"Aus 2024 übertragen: 13 Tage (Rest 2024: 13 Tage)."_s);

    // The first year's days set by hand: the whole 30.
    f.daysOff.YearBox->setValue(2024);
    // Changing the year loads that year's values, so the 13 of 2025 must not stay in the box and
    // be stored for 2024.
    QCOMPARE(f.daysOff.CarryOverBox->value(), 0);
    f.daysOff.YearDaysBox->setValue(30);
    f.click(f.daysOff.StoreYearButton);
    // The full 30 replace the 18 computed; less the five taken, 25 are left.
    QCOMPARE(f.dm.Account.remainingVacation(2024), 25);
    f.page.YearEdit->setText(u"2024"_s);
    f.page.refresh();
    QCOMPARE(f.page.VacationNote->text(), u"Urlaub 2024: 30 Tage, eingetragen."_s);
    // Back to the computed days and no carry-over: the year's row goes.
    f.daysOff.YearDaysBox->setValue(-1);
    f.click(f.daysOff.StoreYearButton);
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Urlaubsjahre WHERE Jahr = 2024"_s).toInt(), 0);
    // With the row gone the calculation applies again: 18 - 5.
    QCOMPARE(f.dm.Account.remainingVacation(2024), 13);
    f.click(f.daysOff.CloseButton);
}

QTEST_MAIN(TestAccountForms)
#include "tst_accountforms.moc"

void TestAccountForms::typedDates_data() {
    // Counts how often the dialog has been opened when the typing starts. The second opening
    // reuses the same dialog object, with whatever the first left in its fields.
    QTest::addColumn<int>("opening");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("first opening") << 1 << u"09.01.2025"_s << QDate(2025, 1, 9);
    QTest::newRow("second opening") << 2 << u"09.01.2025"_s << QDate(2025, 1, 9);
    // Without leading zeros the dots have to end the day and the month, as one digit doesn't fill
    // a part.
    QTest::newRow("short sections") << 2 << u"9.1.2025"_s << QDate(2025, 1, 9);
}

// Typed the German way key by key into each date field of the two dialogs, whether the field
// was reached by Tab or focused by the opening; each field starts on another date.
void TestAccountForms::typedDates() {
    QFETCH(int, opening);
    QFETCH(QString, typed);
    Fixture f;
    // Runs not at all for a first opening and once for a second.
    for (int before = 1; before < opening; ++before) {
        f.daysOff.open();
        QVERIFY(waitForActiveWindow(&f.daysOff));
        // The user left the field in its year.
        f.daysOff.FromEdit->setCurrentSection(QDateTimeEdit::YearSection);
        f.click(f.daysOff.CloseButton);
        // The main window must be active again before the dialog reopens, so the focus is given
        // anew.
        QVERIFY(waitForActiveWindow(&f.mainWindow));
    }
    f.daysOff.open();
    QVERIFY(waitForActiveWindow(&f.daysOff));
    QCOMPARE(QApplication::focusWidget(), f.daysOff.FromEdit);
    // Typed without selecting anything first, so the field itself must start at the day and move
    // on from part to part.
    QTest::keyClicks(f.daysOff.FromEdit, typed);
    QTEST(f.daysOff.FromEdit->date(), "expected");
    QTest::keyClick(f.daysOff.FromEdit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.daysOff.ToEdit);
    // Reached by Tab, where the field above was focused by the opening; both ways must begin at
    // the day.
    QTest::keyClicks(f.daysOff.ToEdit, typed);
    QTEST(f.daysOff.ToEdit->date(), "expected");
    f.click(f.daysOff.CloseButton);

    f.openSettingsOnTheFirstDay();
    QCOMPARE(QApplication::focusWidget(), f.settings.FirstDayEdit);
    QTest::keyClicks(f.settings.FirstDayEdit, typed);
    QTEST(f.settings.FirstDayEdit->date(), "expected");
    f.click(f.settings.CancelButton);
}
