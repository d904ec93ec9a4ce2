#pragma once

#include "../ActiveWindow.h"
#include "../TempDataModule.h"
#include "editors/TDBEdit.h"
#include "editors/TDatenForm.h"
#include "editors/TForm8.h"
#include "editors/TForm9.h"
#include "editors/TMovedDatabase.h"
#include "editors/TWTAForm.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/ViewControls.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include <array>

// A temp database with three categories (3 "Büro" and 5 "Nacht" active, 8 "Baustelle" not),
// the data module open on it, a stand-in main window with the two overview pages, and the
// editor windows wired as the program wires them. "Now" is Monday, 2 March 2026, 09:30.
struct EditorFixture : TempDataModule {
    QWidget mainWindow;
    TPeriodOverview period{dm};
    TSettlementOverview settlement{dm};
    std::array<QString, 8> wochentagsAufschlag;
    TMovedDatabase moved{dm.ADOConnection1, &mainWindow, dm.clock()};
    TDatenForm form{dm, &mainWindow, moved, period, wochentagsAufschlag};
    TWTAForm wtaForm{dm, &mainWindow, moved};
    TForm8 form8{dm, &mainWindow, moved, period, settlement};
    TForm9 form9{dm, &mainWindow, moved, form8};

    EditorFixture() {
        wochentagsAufschlag.fill(QStringLiteral("0,00"));
        db.exec(QStringLiteral("INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) "
                               "VALUES (3, 'Büro', '', 1), (5, 'Nacht', '10,00', 1), "
                               "(8, 'Baustelle', '', 0)"));
        dm.Kategorien.Open();
        resetCategories(*period.ComboBox4, period.ComboBox5);
        resetCategories(*settlement.ComboBox6, settlement.ComboBox7);
        period.ComboBox2->setCurrentIndex(TPeriodOverview::Jahr);
        period.Edit1->setText(QStringLiteral("2026"));
        settlement.Edit2->setText(QStringLiteral("2026"));
        form.Form8 = &form8;
        mainWindow.setGeometry(100, 100, 800, 600);
        mainWindow.show();
        mainWindow.activateWindow();
        // Each window the tests open is waited for in its own right.
        (void)waitForActiveWindow(&mainWindow);
        refresh();
    }

    void refresh() { period.PVOfficeButton13Click(); }

    // An entry as the editor stores it, from..to on the day; kategorie 0 for none.
    void addStored(QDate day, QTime from, QTime to, const QString &aufschlag, int kategorie = 0,
                   double timeOfDay = 0) {
        const double datum = valueFromDate(day) + timeOfDay;
        const TDatumsteile teile = Datumsteile(datum);
        const double von = valueFromTime(from);
        const double bis = valueFromTime(to);
        db.exec(QStringLiteral("INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, "
                               "Jahr, Wochentag, Aufschlag, Kategorie) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {datum, von, bis, DauerVonBis(von, bis), KalenderWoche(datum), teile.Tag,
                 teile.Monat, teile.Jahr, teile.Wochentag, aufschlag,
                 kategorie ? QVariant(kategorie) : QVariant()});
    }

    void setCategorySurcharge(int id, const QString &aufschlag) {
        db.exec(QStringLiteral("UPDATE Kategorien SET Aufschlag = ? WHERE ID = ?"),
                {aufschlag, id});
        dm.Kategorien.Refresh();
    }

    int storedEntries() { return db.value(QStringLiteral("SELECT COUNT(*) FROM Daten")).toInt(); }

    QString field(const QString &name) const { return dm.Daten.FieldByName(name)->AsString(); }
    double number(const QString &name) const { return dm.Daten.FieldByName(name)->AsFloat(); }

    // Gives field the focus and moves it on with the tab key, as the user leaves a field.
    static void leave(QWidget *field) {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    void typeSurcharge(const QString &text) {
        form.DBEdit1->setFocus(Qt::TabFocusReason);
        form.DBEdit1->selectAll();
        QTest::keyClick(form.DBEdit1, Qt::Key_Backspace);
        QTest::keyClicks(form.DBEdit1, text);
    }

    void setTimes(QTime from, QTime to) {
        form.DateTimePicker2->setTime(from);
        form.DateTimePicker3->setTime(to);
    }
};
