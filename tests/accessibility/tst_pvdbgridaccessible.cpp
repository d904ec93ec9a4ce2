/*
 * Checks what assistive technology is told about the grid: its table, headers, cells, selection,
 * focus and check box action. The tests build their own Grid, reach the interface through Qt's
 * accessibility lookup and compare its answers with the grid, the dataset or the database. The
 * expected values rest on five categories K1 to K5 and three columns, Bezeichnung, Aktiv and
 * Aufschlag. Rows and positions count from 0, record numbers and IDs from 1, so row 2 is record 3
 * with the name K3.
 */
#include "widgets/PVDBGrid.h"

#include "../widgets/CategoryGrid.h"
#include "widgets/PVDBGridAccessible.h"

#include "store/TDM.h"
#include "tests/TempDatabase.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The category grid with short ways to its accessible interface. The interfaces are looked up anew
// at each call and belong to Qt, so nothing here deletes them.
struct Grid : CategoryGrid {
    using CategoryGrid::CategoryGrid;

    QAccessibleInterface *accessible() { return QAccessible::queryAccessibleInterface(&grid); }
    QAccessibleTableInterface *table() { return accessible()->tableInterface(); }

    QAccessible::State cellState(int row, int pos) { return table()->cellAt(row, pos)->state(); }

    // Asks the database rather than the grid, so a test can tell a stored change from one that is
    // merely displayed.
    QVariant stored(int id) {
        return db.value(u"SELECT Visible FROM Kategorien WHERE ID = %1"_s.arg(id));
    }

    // Focus arrives only after the window system has shown and activated the window, so each stage
    // is waited for before the next check.
    void focus() {
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.activateWindow();
        grid.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QTRY_VERIFY(grid.hasFocus());
    }
};

// Gives a readable word for a missing interface, so a comparison fails with a clear text instead
// of a crash on null.
QString name(QAccessibleInterface *accessible) {
    return accessible ? accessible->text(QAccessible::Name) : u"<none>"_s;
}

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data supplies
// the rows for the test of the same name.
class TestPVDBGridAccessible : public QObject {
    Q_OBJECT

private slots:
    void interfaceComesFromTheFactory();
    void columnHeaders_data();
    void columnHeaders();
    void headersFollowMovedColumns();
    void cells_data();
    void cells();
    void currentRowIsSelected_data();
    void currentRowIsSelected();
    void selectRowMovesTheRecord_data();
    void selectRowMovesTheRecord();
    void toggleAction_data();
    void toggleAction();
    void childrenNumberedAsTheViewsEvents_data();
    void childrenNumberedAsTheViewsEvents();
    void focusChildIsTheCurrentCell();
    void rowsFollowTheDataSet();
};

void TestPVDBGridAccessible::interfaceComesFromTheFactory() {
    Grid g;
    QAccessibleInterface *accessible = g.accessible();
    QVERIFY(accessible);
    // A table role alone would not tell this interface from the one Qt supplies for table views,
    // so the type itself is checked.
    QVERIFY(dynamic_cast<TPVDBGridAccessible *>(accessible));
    QCOMPARE(accessible->role(), QAccessible::Table);
    QVERIFY(g.table());
    QCOMPARE(g.table()->rowCount(), 5);
    QCOMPARE(g.table()->columnCount(), 3);
    // Corner and title row, then a row header and three cells per row.
    QCOMPARE(accessible->childCount(), 6 * 4);
}

void TestPVDBGridAccessible::columnHeaders_data() {
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("sorted"); // the position the list is sorted by, -1 for none
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("name");

    // An empty title makes the header fall back to the name of the field.
    QTest::newRow("field name when no title is set")
        << 0 << QString() << -1 << false << u"Bezeichnung"_s;
    QTest::newRow("own title") << 1 << u"Aktiv"_s << -1 << false << u"Aktiv"_s;
    QTest::newRow("duration column with its total")
        << 2 << u"Gesamt: 127:45"_s << -1 << false << u"Gesamt: 127:45"_s;
    // The title row shows only the first line of a wrapped title; the name is all of it.
    QTest::newRow("wrapped title in full")
        << 2 << u"Aufschlag in Prozent"_s << -1 << false << u"Aufschlag in Prozent"_s;
    // The mark ▲ or ▼ in words.
    QTest::newRow("sorted upwards")
        << 2 << u"Gesamt: 127:45"_s << 2 << false << u"Gesamt: 127:45, aufsteigend sortiert"_s;
    QTest::newRow("sorted downwards")
        << 0 << u"Bezeichnung"_s << 0 << true << u"Bezeichnung, absteigend sortiert"_s;
    // The mark belongs to the sorted column alone: sorting by position 0 must leave the name at
    // position 1 as it is.
    QTest::newRow("another column sorted") << 1 << u"Aktiv"_s << 0 << true << u"Aktiv"_s;
}

void TestPVDBGridAccessible::columnHeaders() {
    QFETCH(int, pos);
    QFETCH(QString, title);
    QFETCH(int, sorted);
    QFETCH(bool, descending);
    QFETCH(QString, name);

    Grid g;
    g.grid.setColumnTitle(pos, title);
    // Position -1 takes the sort mark away, so the rows without sorting do not depend on how the
    // grid starts.
    g.grid.setSortIndicator(sorted, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    const QList<QAccessibleInterface *> headers =
        g.table()->cellAt(0, pos)->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.first()->role(), QAccessible::ColumnHeader);
    // The local name hides the helper of that name here, so the text is asked for directly.
    QCOMPARE(headers.first()->text(QAccessible::Name), name);
    QCOMPARE(headers.first()->parent()->object(), &g.grid);
    // The table's own description of the column must agree with its header cell, since a reader
    // may use either.
    QCOMPARE(g.table()->columnDescription(pos), name);
}

void TestPVDBGridAccessible::headersFollowMovedColumns() {
    Grid g;
    // Moves the third column to the front, so the logical columns 0, 1, 2 now stand in the order
    // 2, 0, 1.
    g.grid.horizontalHeader()->moveSection(2, 0);
    QCOMPARE(g.grid.columnTitle(0), u"Aufschlag"_s);

    QStringList headers, cells;
    for (int pos = 0; pos < 3; ++pos) {
        QAccessibleTableCellInterface *cell = g.table()->cellAt(0, pos)->tableCellInterface();
        QCOMPARE(cell->columnIndex(), pos);
        headers << name(cell->columnHeaderCells().value(0));
        cells << name(g.table()->cellAt(0, pos));
    }
    // Headers and cells must move together; otherwise a value would be read out under the wrong
    // title. The check box cell again carries its column's title, hence Aktiv in both lists.
    QCOMPARE(headers, (QStringList{u"Aufschlag"_s, u"Bezeichnung"_s, u"Aktiv"_s}));
    QCOMPARE(cells, (QStringList{u"1,00"_s, u"K1"_s, u"Aktiv"_s}));
}

void TestPVDBGridAccessible::cells_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");

    QTest::newRow("text cell") << 0 << 0 << u"K1"_s << false << false;
    QTest::newRow("surcharge cell") << 2 << 2 << u"3,00"_s << false << false;
    // A check box cell is named after its column; its state tells ticked or not.
    QTest::newRow("ticked check box") << 0 << 1 << u"Aktiv"_s << true << true;
    QTest::newRow("empty check box") << 1 << 1 << u"Aktiv"_s << true << false;
    QTest::newRow("last row") << 4 << 0 << u"K5"_s << false << false;
}

void TestPVDBGridAccessible::cells() {
    QFETCH(int, row);
    QFETCH(int, pos);
    QFETCH(QString, text);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);

    Grid g;
    QAccessibleInterface *cell = g.table()->cellAt(row, pos);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), text);
    QCOMPARE(bool(cell->state().checkable), checkable);
    QCOMPARE(bool(cell->state().checked), checked);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), pos);
    QCOMPARE(cell->parent(), g.accessible());
    // The way down and the way up must agree: the index a cell reports has to lead back to that
    // same cell.
    QCOMPARE(g.accessible()->child(g.accessible()->indexOfChild(cell)), cell);
    // The same cell each time it is asked for.
    QCOMPARE(g.table()->cellAt(row, pos), cell);
}

void TestPVDBGridAccessible::currentRowIsSelected_data() {
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("rowSelect");
    QTest::addColumn<QList<int>>("selectedPositions");

    QTest::newRow("first record, whole row") << 1 << true << QList<int>{0, 1, 2};
    QTest::newRow("fourth record, whole row") << 4 << true << QList<int>{0, 1, 2};
    // Without row selection only the current cell counts as selected, yet the row is still
    // reported as the selected one.
    QTest::newRow("fourth record, current cell only") << 4 << false << QList<int>{0};
}

void TestPVDBGridAccessible::currentRowIsSelected() {
    QFETCH(int, record);
    QFETCH(bool, rowSelect);
    QFETCH(QList<int>, selectedPositions);

    Grid g;
    // Adds the one option and keeps the others the grid already has.
    if (rowSelect)
        g.grid.setOptions(g.grid.Options() | dgRowSelect);
    g.dm.Kategorien.setRecNo(record);
    // Record numbers start at 1 and table rows at 0, so record 4 is row 3.
    const int row = record - 1;

    QCOMPARE(g.table()->selectedRows(), QList<int>{row});
    QCOMPARE(g.table()->selectedRowCount(), 1);
    for (int other = 0; other < 5; ++other)
        QCOMPARE(g.table()->isRowSelected(other), other == row);

    QList<int> selected;
    for (QAccessibleInterface *cell : g.table()->selectedCells()) {
        QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        QVERIFY(cell->state().selected);
        selected << cell->tableCellInterface()->columnIndex();
    }
    QCOMPARE(selected, selectedPositions);
    QCOMPARE(g.table()->selectedCellCount(), int(selectedPositions.size()));
    // Looks at a row that is not current: row 1 when the current one is row 0, otherwise row 0.
    QCOMPARE(bool(g.cellState(row == 0 ? 1 : 0, 0).selected), false);
}

void TestPVDBGridAccessible::selectRowMovesTheRecord_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("currentRow");

    QTest::newRow("third row") << 2 << true << 2;
    QTest::newRow("last row") << 4 << true << 4;
    // With five rows the last valid one is 4; a refused call must leave the record on row 0, where
    // it began.
    QTest::newRow("past the last row") << 5 << false << 0;
    QTest::newRow("negative") << -1 << false << 0;
}

void TestPVDBGridAccessible::selectRowMovesTheRecord() {
    QFETCH(int, row);
    QFETCH(bool, done);
    QFETCH(int, currentRow);

    Grid g;
    QCOMPARE(g.table()->selectRow(row), done);
    QCOMPARE(g.dm.Kategorien.currentRow(), currentRow);
    QCOMPARE(g.table()->selectedRows(), QList<int>{currentRow});
    // The selection is the dataset's current record, so it can be moved but not taken away.
    QCOMPARE(g.table()->unselectRow(currentRow), false);
}

void TestPVDBGridAccessible::toggleAction_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QVariant>("stored");

    const QStringList toggle{QAccessibleActionInterface::toggleAction()};
    // Row 1 starts with an empty box and row 2 with a ticked one, so both directions are covered.
    // The last two rows expect row 1 to stay empty.
    QTest::newRow("empty box is ticked") << false << 1 << 1 << toggle << QVariant(true);
    QTest::newRow("ticked box is cleared") << false << 2 << 1 << toggle << QVariant(false);
    QTest::newRow("read-only grid") << true << 1 << 1 << QStringList() << QVariant(false);
    QTest::newRow("text cell") << false << 1 << 0 << QStringList() << QVariant(false);
}

void TestPVDBGridAccessible::toggleAction() {
    QFETCH(bool, readOnly);
    QFETCH(int, row);
    QFETCH(int, pos);
    QFETCH(QStringList, actions);
    QFETCH(QVariant, stored);

    Grid g;
    g.grid.setReadOnly(readOnly);
    QAccessibleInterface *cell = g.table()->cellAt(row, pos);
    QCOMPARE(cell->actionInterface()->actionNames(), actions);
    // Called even where no action is offered, to show that a read-only grid and a text cell ignore
    // it.
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Lets pending events run first, so a change that is finished from the event loop is counted
    // too.
    QCoreApplication::processEvents();
    // The IDs run from 1 in row order, so row 1 belongs to ID 2.
    QCOMPARE(g.stored(row + 1).toBool(), stored.toBool());
    // Reads the check box at position 1 whatever cell was acted on, so the text cell's row also
    // proves that its neighbour kept its state.
    QCOMPARE(bool(g.table()->cellAt(row, 1)->state().checked), stored.toBool());
}

void TestPVDBGridAccessible::childrenNumberedAsTheViewsEvents_data() {
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("logical");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pos");

    // Qt's table view points its focus and selection events at child
    // (row + 1) × (columns + 1) + column + 1, counting the title row and a row header.
    QTest::newRow("corner") << false << -1 << -1 << QAccessible::Pane << QString() << -1;
    QTest::newRow("title") << false << -1 << 1 << QAccessible::ColumnHeader << u"Aktiv"_s << -1;
    QTest::newRow("row header") << false << 2 << -1 << QAccessible::RowHeader << u"3"_s << -1;
    QTest::newRow("cell") << false << 2 << 0 << QAccessible::Cell << u"K3"_s << 0;
    QTest::newRow("cell of a moved column")
        << true << 3 << 2 << QAccessible::Cell << u"4,00"_s << 0;
    QTest::newRow("title of a moved column")
        << true << -1 << 2 << QAccessible::ColumnHeader << u"Aufschlag"_s << -1;
}

void TestPVDBGridAccessible::childrenNumberedAsTheViewsEvents() {
    QFETCH(bool, moved);
    QFETCH(int, row);
    QFETCH(int, logical);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(int, pos);

    Grid g;
    if (moved)
        g.grid.horizontalHeader()->moveSection(2, 0);
    // Four children per row, the header first, and the title row as row -1. The corner is 0, the
    // title of column 1 is 2, the header of row 2 is 12 and its first cell 13. The logical column
    // counts, not the position: the moved cell in row 3 with column 2 is 16 + 2 + 1 = 19, although
    // it stands at position 0.
    const int index = (row + 1) * (3 + 1) + logical + 1;
    QAccessibleInterface *child = g.accessible()->child(index);
    QVERIFY(child);
    QCOMPARE(child->role(), role);
    QCOMPARE(child->text(QAccessible::Name), name);
    QCOMPARE(g.accessible()->indexOfChild(child), index);
    // The corner and the row headers exist only to keep the numbering and are always reported
    // invisible; titles and cells are so only while the grid is hidden.
    QCOMPARE(bool(child->state().invisible),
             role == QAccessible::Pane || role == QAccessible::RowHeader || !g.grid.isVisible());
    // Only cells have a position to compare; the other rows carry -1 as a filler.
    if (role == QAccessible::Cell)
        QCOMPARE(child->tableCellInterface()->columnIndex(), pos);
}

void TestPVDBGridAccessible::focusChildIsTheCurrentCell() {
    Grid g;
    g.focus();
    // Moved through the dataset, not the keyboard, so the focused cell has to follow the record.
    g.dm.Kategorien.setRecNo(2);
    QAccessibleInterface *focused = g.accessible()->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), u"K2"_s);
    QVERIFY(focused->state().focused);
    QCOMPARE(bool(g.cellState(0, 0).focused), false);
}

void TestPVDBGridAccessible::rowsFollowTheDataSet() {
    Grid g;
    QAccessibleInterface *last = g.table()->cellAt(4, 0);
    QCOMPARE(last->text(QAccessible::Name), u"K5"_s);
    // The last record is deleted, so the names of the remaining rows keep their places and only
    // the end of the table changes.
    g.dm.Kategorien.setRecNo(5);
    g.dm.Kategorien.Delete();
    QCOMPARE(g.table()->rowCount(), 4);
    // A row that no longer exists gives null, not a cell without content.
    QCOMPARE(g.table()->cellAt(4, 0), nullptr);
    QCOMPARE(g.table()->cellAt(3, 0)->text(QAccessible::Name), u"K4"_s);
}

// The test class is declared in this source file, so the moc output has to be included below for
// its slots to be found.
QTEST_MAIN(TestPVDBGridAccessible)
#include "tst_pvdbgridaccessible.moc"
