/*
 * Starts the program on a temporary database and checks that a new entry's surcharge follows the
 * weekday surcharges last saved. Run holds one program instance with references to its forms, and
 * newEntrySurcharge drives the entry editor by keyboard and mouse to read what it fills in. The
 * test does this at the start, after a saved change, after a cancelled one and in a second run on
 * the same database.
 */
#include "../ActiveWindow.h"
#include "../FixedClock.h"
#include "../ModalWatcher.h"
#include "../SettingsScopes.h"
#include "../TempDatabase.h"
#include "app/TMainForm.h"
#include "app/TProgram.h"
#include "store/TSettings.h"
#include "editors/TDBEdit.h"
#include "editors/TDatenForm.h"
#include "editors/TWTAForm.h"
#include "store/TDM.h"
#include "widgets/PVOfficeButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One run of the program on the database, on a Sunday.
struct Run {
    // Must stay the first member: the references below are initialised from it in declaration
    // order.
    TProgram program{fixedClock(QDateTime(QDate(2026, 3, 1), QTime(10, 0)))};
    TDM &dm = program.dm();
    TMainForm &mainForm = program.mainForm();
    TDatenForm &datenForm = program.datenForm();
    TWTAForm &wtaForm = program.wtaForm();

    Run() {
        program.show();
        QCoreApplication::processEvents();
    }

    // A new entry for today, its date left once: the surcharge it receives.
    QString newEntrySurcharge() {
        // The window that a dialog handed the activation back to has it before the next command.
        if (!waitForActiveWindow(&mainForm))
            return u"(Hauptfenster nicht aktiv)"_s;
        emit mainForm.addEntryRequested();
        if (!waitForActiveWindow(&datenForm) || QApplication::focusWidget() == nullptr)
            return u"(Editor ohne Fokus)"_s;
        // Tab takes the focus out of the date field; the surcharge is read from the record before
        // the button is clicked.
        QTest::keyClick(datenForm.DateTimePicker1, Qt::Key_Tab);
        const QString surcharge = dm.Daten.FieldByName(u"Aufschlag"_s)->AsString();
        QTest::mouseClick(datenForm.PVOfficeButton88, Qt::LeftButton);
        return surcharge;
    }
};

} // namespace

class TestEditorStart : public QObject {
    Q_OBJECT

private slots:
    void weekdaySurchargesApplyOnceSaved();
};

void TestEditorStart::weekdaySurchargesApplyOnceSaved() {
    const SettingsScopes settings;
    TempDatabase db;
    QVERIFY(TSettings::setDbPath(db.folder()));
    QVERIFY(db.exec(u"UPDATE Aufschlaege SET WT0 = '25,00'"_s));
    {
        Run first;
        // Sunday has three positions here: column WT0, index 1 in this array and index 6 among the
        // edits.
        QCOMPARE(first.mainForm.WochentagsAufschlag[1], u"25,00"_s);
        QCOMPARE(first.newEntrySurcharge(), u"25,00"_s);

        emit first.mainForm.surchargesRequested();
        TDBEdit *sunday = first.wtaForm.DBEdits[6];
        sunday->selectAll();
        QTest::keyClicks(sunday, u"15,00"_s);
        QTest::mouseClick(first.wtaForm.PVOfficeButton1, Qt::LeftButton);
        QCOMPARE(db.value(u"SELECT WT0 FROM Aufschlaege"_s).toString(), u"15,00"_s);
        QCOMPARE(first.newEntrySurcharge(), u"15,00"_s);

        // Cancelled changes do not apply.
        emit first.mainForm.surchargesRequested();
        sunday->selectAll();
        QTest::keyClicks(sunday, u"99,00"_s);
        QTest::mouseClick(first.wtaForm.PVOfficeButton88, Qt::LeftButton);
        QCOMPARE(first.newEntrySurcharge(), u"15,00"_s);
        first.mainForm.close();
    }
    // Built after the block has destroyed the first run, so 15,00 must come from what was stored.
    Run next;
    QCOMPARE(next.newEntrySurcharge(), u"15,00"_s);
}

QTEST_MAIN(TestEditorStart)
#include "tst_editorstart.moc"
