// The period grid and the category grid over a temporary database with a few rows, to judge
// the look by eye. Not a test.

#include "../FixedClock.h"
#include "store/TDM.h"
#include "tests/TempDatabase.h"
#include "widgets/PVDBGrid.h"

#include <QApplication>

using namespace Qt::StringLiterals;

// Fills the database, then opens the data sets, then builds the grids on them. The grids belong to
// the window, which is declared last and so is destroyed before the data module and the database.
int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    TempDatabase db;
    db.exec(u"INSERT INTO Kategorien (Bezeichnung, Aufschlag, Visible) VALUES "
            u"('Büro', '0,00', 1), ('Baustelle', '25,00', 0), ('Reise', '10,00', 1), "
            u"('Bereitschaft', '50,00', 0), ('Schulung', '0,00', 1)"_s);
    // Gesamt is Bis minus Von: 0.6875 - 0.3333 = 0.3542. The categories run from 1 to 5 and start
    // again, so day 4 gets category 5 and day 5 gets category 1.
    for (int day = 0; day < 12; ++day)
        db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, Aufschlag, Kategorie) "
                u"VALUES (?, 0.3333333333, 0.6875, 0.3541666667, '0,00', ?)"_s,
                {46023.0 + day, 1 + day % 5});

    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Kategorien.Open();
    dm.Daten.Open();

    QWidget window;
    window.setWindowTitle(u"Grids"_s);
    window.resize(1000, 700);

    auto *period = new TPVDBGrid(&window);
    applyPVDBGridScheme(*period);
    period->setGeometry(8, 8, 640, 220);
    // This replaces the whole option set, whereas the wrapped grid below adds row selection to
    // what the scheme left.
    period->setOptions(dgTitles | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect |
                       dgConfirmDelete | dgCancelOnExit);
    // With the desktop setting off and a count of 0, the wheel does not move the record.
    period->setWheelLinesMode(false);
    period->setWheelLinesMany(0);
    period->setDataSource(&dm.DatenDS);
    period->setColumns({{u"Datum"_s, {}, 100},
                        {u"Von"_s, {}, 100},
                        {u"Bis"_s, {}, 100},
                        {u"Aufschlag"_s, {}, 100},
                        {u"KatBez"_s, u"Kategorie"_s, 117},
                        {u"GesBez"_s, u"Gesamt"_s, 100}});
    dm.Daten.setRecNo(3);

    auto *categories = new TPVDBGrid(&window);
    applyPVDBGridScheme(*categories);
    categories->setGeometry(8, 240, 321, 120);
    categories->setDataSource(&dm.KategorienDS);
    categories->setColumns({{u"Bezeichnung"_s, {}, 193},
                            {u"Visible"_s, u"Aktiv"_s, -1, Qt::AlignHCenter, Qt::AlignHCenter},
                            {u"Aufschlag"_s, {}, 60}});
    // The four category grids share one data set and so one current record; moving in one of them
    // moves the mark in the others.
    dm.Kategorien.setRecNo(2);

    // A tall title row to show the word wrap, with a frame and an active column.
    auto *wrapped = new TPVDBGrid(&window);
    applyPVDBGridScheme(*wrapped);
    wrapped->setGeometry(340, 240, 400, 150);
    wrapped->setTitleHeight(45);
    wrapped->setShowBorderColor(true);
    // The active column counts from 0, so the middle title is marked.
    wrapped->setActiveColumn(1);
    wrapped->setOptions(wrapped->Options() | dgRowSelect);
    wrapped->setDataSource(&dm.KategorienDS);
    wrapped->setColumns({{u"Bezeichnung"_s, u"Name der Kategorie"_s, 80},
                         {u"Aufschlag"_s, u"Aufschlag in Prozent"_s, 70, Qt::AlignRight},
                         {u"Visible"_s, u"Aktiv (sichtbar)"_s, 60, Qt::AlignHCenter}});

    // This grid is enabled and merely has its row colours off; the one that is really disabled is
    // named off.
    auto *disabled = new TPVDBGrid(&window);
    applyPVDBGridScheme(*disabled);
    disabled->setGeometry(8, 400, 321, 80);
    disabled->setRowColors(false);
    disabled->setDataSource(&dm.KategorienDS);
    disabled->setColumns({{u"Bezeichnung"_s, u"Ohne Zeilenfarben"_s, 193}});
    auto *off = new TPVDBGrid(&window);
    applyPVDBGridScheme(*off);
    off->setGeometry(340, 400, 321, 80);
    off->setEnabled(false);
    off->setDataSource(&dm.KategorienDS);
    off->setColumns({{u"Bezeichnung"_s, u"Gesperrt"_s, 193}});

    window.show();
    window.activateWindow();
    // One grid gets the focus, so its current cell can be compared with those of the grids without
    // it.
    categories->setFocus();
    return application.exec();
}
