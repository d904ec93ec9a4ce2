/*
 * Drives the dialogs for categories and weekday surcharges with simulated clicks and keys, then
 * compares windows, dataset states and stored rows with what a user should get. Each test builds
 * an EditorFixture, opens a dialog from it, acts on its widgets and reads the result back with
 * SQL, so that a value which is shown but not written is noticed. The helpers in the unnamed
 * namespace hold the steps several tests share: opening the dialog for a new category, deleting in
 * four ways and typing into a grid cell. A ModalWatcher has to exist before the action that raises
 * a message, because it collects the texts while that action runs.
 */
#include "../ModalWatcher.h"
#include "EditorFixture.h"
#include "editors/TDBEdit.h"
#include "editors/TDBLookupComboBox.h"
#include "editors/TEditorWindow.h"
#include "rules/SurchargeInput.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QDateEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Has no fields and no init or cleanup slot. Whatever a test changes lives in the fixture on its
// own stack, which is built anew for every data row.
class TestMasterData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it
    // fills the table for the slot of the same name, which then runs once per row.
    void newCategory_data();
    void newCategory();
    void cancellingTheNewCategoryLeavesNoRow_data();
    void cancellingTheNewCategoryLeavesNoRow();
    void categoryListShowsAllCategories();
    void toggleFollowsTheCurrentCategory();
    void checkBoxSavesWithoutTheCaption();
    void toggleWithoutCategories();
    void newCategoryShowsItselfActive();
    void deletingAUsedCategoryAsks_data();
    void deletingAUsedCategoryAsks();
    void typedKeysDoNotRename();
    void renamingIsWrittenAtOnce_data();
    void renamingIsWrittenAtOnce();
    void gridRefusesASurchargeItCannotTake_data();
    void gridRefusesASurchargeItCannotTake();
    void surchargeFieldsTakeOnlyNumbers_data();
    void surchargeFieldsTakeOnlyNumbers();
    void weekdaySurcharges();
    void surchargesShownWithTwoDecimals();
    void cancellingWeekdaySurcharges();
};

namespace {

// Travels through the data tables as int and is cast back in the test, so a new value needs a
// branch in both openNewCategory and openerOf.
enum Opener { CategoryList, EntryEditor };

// Returns with form8 open and its opener still open behind it. The way through the entry editor
// also leaves a new entry pending in Daten and the category filter switched on, which is why the
// tests expect different record counts for the two openers.
void openNewCategory(EditorFixture &f, Opener opener) {
    if (opener == CategoryList) {
        f.form9.open();
        QTest::mouseClick(f.form9.PVOfficeButton2, Qt::LeftButton);
    } else {
        f.form.addEntry();
        QTest::mouseClick(f.form.SpeedButton6, Qt::LeftButton);
    }
}

enum DeleteWay { CtrlDelete, Delete, Button, ContextMenu };

// Deletes the current category as a person does it the given way; a context menu is answered
// by choosing its "Löschen".
void deleteCategoryBy(EditorFixture &f, DeleteWay way) {
    TPVDBGrid *grid = f.form9.PVDBGrid1;
    switch (way) {
    case CtrlDelete:
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        break;
    case Delete:
        QTest::keyClick(grid, Qt::Key_Delete);
        break;
    case Button:
        QTest::mouseClick(f.form9.DeleteButton, Qt::LeftButton);
        break;
    case ContextMenu: {
        QStringList offered;
        // Queued before the event is sent, because the menu keeps control until it is closed: the
        // timer fires while the menu is open. The list is captured by reference and is read only
        // after sendEvent has returned.
        QTimer::singleShot(0, [&offered] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // Inside the lambda a failed QVERIFY marks the test as failed but leaves only the
            // lambda, not the test function.
            QVERIFY(menu);
            for (QAction *action : menu->actions()) {
                offered << action->text();
                if (action->text() == u"Löschen"_s) {
                    // Choosing the action by key closes the menu and triggers it as a user would.
                    // The return then skips the close below.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            // Reached only if "Löschen" is not offered. Closing the menu lets sendEvent return, so
            // the test fails at the comparison instead of hanging.
            menu->close();
        });
        // visualRect is in viewport coordinates, so the event goes to the viewport and the global
        // position is mapped from there, not from the grid.
        const QPoint at = grid->visualRect(grid->currentIndex()).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QCOMPARE(offered, QStringList{u"Löschen"_s});
        break;
    }
    }
}

// The grid's cell of row and column, opened for editing with F2 and its text replaced.
QLineEdit *typeIntoCell(TPVDBGrid *grid, int row, int column, const QString &text) {
    // The cell must be the current one before F2 is sent, since F2 opens the editor of the current
    // index.
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    // Null means that F2 opened no line edit in this cell. Callers have to check for it before
    // they use the result.
    if (!editor)
        return nullptr;
    // Without the selection the typed text would be added to the old value instead of replacing
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // The editor is still open and nothing is committed yet. The caller decides how the cell is
    // left: Return, Tab, Escape or a click elsewhere.
    return editor;
}

QWidget *openerOf(EditorFixture &f, Opener opener) {
    // The cast gives both branches a common type, as the two forms are of different classes.
    return opener == CategoryList ? static_cast<QWidget *>(&f.form9) : &f.form;
}

} // namespace

void TestMasterData::newCategory_data() {
    QTest::addColumn<int>("opener");
    QTest::newRow("from the category list") << int(CategoryList);
    QTest::newRow("from the entry editor") << int(EntryEditor);
}

// Saves a category from either opener and follows it to each place that has to know it: the table,
// the combo boxes of the period and settlement pages, the current record and, where the entry
// editor is open, its lookup box.
void TestMasterData::newCategory() {
    QFETCH(int, opener);
    EditorFixture f;
    openNewCategory(f, Opener(opener));
    QWidget *back = openerOf(f, Opener(opener));
    QVERIFY(f.form8.isVisible());
    // The dialog has to block its direct opener as well as the main window, otherwise the list or
    // the entry could be changed behind it.
    QVERIFY(blockedBy(back, &f.form8));
    QVERIFY(blockedBy(&f.mainWindow, &f.form8));
    QVERIFY(waitForActiveWindow(&f.form8));
    // The hint under the surcharge, whole, between the field and the buttons.
    QLabel &hint = *f.form8.Label2;
    // The hint may contain no-break spaces to control where it wraps. They are turned into plain
    // spaces so that only the wording is compared.
    QCOMPARE(hint.text().replace(QChar(0xA0), u' '),
             u"leer = Aufschlag des Wochentags, 0 = kein Aufschlag"_s);
    QVERIFY(hint.isVisible());
    QVERIFY(hint.geometry().top() >= f.form8.DBEdit2->geometry().bottom());
    QVERIFY(hint.geometry().bottom() < f.form8.PVOfficeButton1->geometry().top());
    // A wrapped label cuts off what does not fit. The height its text needs at the current width
    // must therefore not exceed the height it has.
    QVERIFY(hint.heightForWidth(hint.width()) <= hint.height());
    QTest::keyClicks(f.form8.DBEdit1, u"Messe"_s);
    QTest::keyClicks(f.form8.DBEdit2, u"10,00"_s);
    QTest::mouseClick(f.form8.PVOfficeButton1, Qt::LeftButton);

    QVERIFY(!f.form8.isVisible());
    QVERIFY(back->isVisible());
    // Closing form8 must give control back to the opener only; the main window stays blocked as
    // long as the opener is open.
    QVERIFY(blockedBy(&f.mainWindow, back));
    QSqlQuery query(f.db.database());
    QVERIFY(query.exec(u"SELECT ID, Aufschlag, Visible FROM Kategorien "
                       u"WHERE Bezeichnung = 'Messe'"_s) &&
            query.next());
    const QString id = query.value(0).toString();
    QCOMPARE(query.value(1).toString(), u"10,00"_s);
    QCOMPARE(query.value(2).toBool(), true);
    // The box holds the names and a separate list the IDs, matched by position. The new category
    // must be last in both and the lengths equal, or a choice in the box would lead to the wrong
    // ID.
    QCOMPARE(f.period.ComboBox4->itemText(f.period.ComboBox4->count() - 1), u"Messe"_s);
    QCOMPARE(f.period.ComboBox5.last(), id);
    QCOMPARE(f.period.ComboBox4->count(), f.period.ComboBox5.size());
    QCOMPARE(f.settlement.ComboBox6->itemText(f.settlement.ComboBox6->count() - 1), u"Messe"_s);
    QCOMPARE(f.settlement.ComboBox7.last(), id);
    // The dataset must stand on the new record, since the category list acts on the current one.
    QCOMPARE(f.dm.Kategorien.FieldByName(u"ID"_s)->AsString(), id);

    if (opener == EntryEditor) {
        // Offered at once, but not chosen for the entry by itself.
        QVERIFY(f.form.DBLookupComboBox1->findText(u"Messe"_s) >= 0);
        QVERIFY(f.dm.Daten.FieldByName(u"Kategorie"_s)->IsNull());
        // The entry begun before the category was added is still waiting to be saved.
        QCOMPARE(f.dm.Daten.state(), TDataSet::State::Insert);
    }
}

void TestMasterData::cancellingTheNewCategoryLeavesNoRow_data() {
    // Uses the same two openers, so an opener added there is tested for cancelling too.
    newCategory_data();
}

void TestMasterData::cancellingTheNewCategoryLeavesNoRow() {
    QFETCH(int, opener);
    EditorFixture f;
    // The entry editor's filter admits the two active categories only.
    const int shown = opener == EntryEditor ? 2 : 3;
    openNewCategory(f, Opener(opener));
    // The row is already begun when the dialog opens, so cancelling has to take it back rather
    // than merely close the window.
    QCOMPARE(f.dm.Kategorien.state(), TDataSet::State::Insert);
    QTest::keyClicks(f.form8.DBEdit1, u"Messe"_s);
    QTest::mouseClick(f.form8.PVOfficeButton88, Qt::LeftButton);

    QVERIFY(!f.form8.isVisible());
    QWidget *back = openerOf(f, Opener(opener));
    QVERIFY(back->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), back);
    QCOMPARE(f.dm.Kategorien.state(), TDataSet::State::Browse);
    QCOMPARE(f.dm.Kategorien.RecordCount(), shown);
    // Counted in the table itself, where the filter has no effect. The number is therefore 3 for
    // both openers, while RecordCount above gives 2 or 3.
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Kategorien"_s).toInt(), 3);
    QCOMPARE(f.period.ComboBox4->count(), 1);
    QCOMPARE(f.settlement.ComboBox6->count(), 1);
}

void TestMasterData::categoryListShowsAllCategories() {
    EditorFixture f;
    // The entry editor's filter is off again once it is closed.
    f.form.addEntry();
    // Shows that the filter really was on; without this the later count of 3 would prove nothing
    // about its removal.
    QCOMPARE(f.dm.Kategorien.RecordCount(), 2);
    QTest::mouseClick(f.form.PVOfficeButton88, Qt::LeftButton);

    f.form9.open();
    QVERIFY(blockedBy(&f.mainWindow, &f.form9));
    QCOMPARE(f.form9.PVDBGrid1->model()->rowCount(), 3);
    QCOMPARE(f.form9.PVDBGrid1->columnTitle(1), u"Aktiv"_s);
    QCOMPARE(f.form9.size(), QSize(423, 157));
    QTest::mouseClick(f.form9.PVOfficeButton88, Qt::LeftButton);
    QVERIFY(!f.form9.isVisible());
    QVERIFY(unblocked(&f.mainWindow));
}

void TestMasterData::toggleFollowsTheCurrentCategory() {
    EditorFixture f;
    f.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung) VALUES (9, 'Ohne Angabe')"_s);
    // The row was inserted past the dataset, which sees it only after a refresh.
    f.dm.Kategorien.Refresh();
    f.form9.open();
    TPVOfficeButton *toggle = f.form9.PVOfficeButton3;
    // Reads the stored flag, not the dataset's. A missing flag also comes out as 0 here, so the
    // caption is what the test checks before the click on category 9.
    const auto visible = [&f](int id) {
        return f.db.value(u"SELECT Visible FROM Kategorien WHERE ID = %1"_s.arg(id)).toInt();
    };

    // Record numbers start at 1: record 1 is category 3, record 3 an inactive one and record 4 the
    // category 9 inserted above. The caption names what a click will do, not the present state, so
    // an active category reads "deaktivieren".
    f.dm.Kategorien.setRecNo(1);
    QCOMPARE(toggle->Caption(), u"deaktivieren"_s);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->Caption(), u"aktivieren"_s);
    QCOMPARE(visible(3), 0);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->Caption(), u"deaktivieren"_s);
    QCOMPARE(visible(3), 1);

    f.dm.Kategorien.setRecNo(3);
    QCOMPARE(toggle->Caption(), u"aktivieren"_s);
    f.dm.Kategorien.setRecNo(4); // no flag at all
    QCOMPARE(toggle->Caption(), u"aktivieren"_s);
    // A missing flag counts as inactive, so the first click activates the category and writes 1.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(visible(9), 1);
    QCOMPARE(toggle->Caption(), u"deaktivieren"_s);
}

void TestMasterData::checkBoxSavesWithoutTheCaption() {
    EditorFixture f;
    f.form9.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form9));
    TPVDBGrid *grid = f.form9.PVDBGrid1;
    QCOMPARE(f.form9.PVOfficeButton3->Caption(), u"deaktivieren"_s);
    // Column 1 is "Aktiv". One click on its cell switches the flag and stores it, without an
    // editor being opened.
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(f.db.value(u"SELECT Visible FROM Kategorien WHERE ID = 3"_s).toInt(), 0);
    // The flag is already 0 in the table, yet the caption keeps its old text: it is not renewed by
    // the check box.
    QCOMPARE(f.form9.PVOfficeButton3->Caption(), u"deaktivieren"_s);
    // Leaving the record and coming back renews the caption, which then fits the stored 0.
    f.dm.Kategorien.setRecNo(2);
    f.dm.Kategorien.setRecNo(1);
    QCOMPARE(f.form9.PVOfficeButton3->Caption(), u"aktivieren"_s);
}

// With no current record the button must answer with a message. It must neither begin a row nor
// leave one behind.
void TestMasterData::toggleWithoutCategories() {
    EditorFixture f;
    f.db.exec(u"DELETE FROM Kategorien"_s);
    f.dm.Kategorien.Refresh();
    f.form9.open();
    ModalWatcher watcher;
    QTest::mouseClick(f.form9.PVOfficeButton3, Qt::LeftButton);
    QCOMPARE(watcher.texts, QStringList{TForm9::noCategoryText()});
    QCOMPARE(f.dm.Kategorien.state(), TDataSet::State::Browse);
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Kategorien"_s).toInt(), 0);
}

void TestMasterData::deletingAUsedCategoryAsks_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("visible");
    // Four ways with five rows each make 20 runs. The 0, 1 and 12 entries cover the plain
    // question, the singular wording and the plural wording.
    const std::pair<DeleteWay, const char *> ways[] = {
        {CtrlDelete, "Ctrl+Entf"}, {Delete, "Entf"}, {Button, "button"}, {ContextMenu, "menu"}};
    for (const auto &[way, name] : ways) {
        // The last value is the expected flag and counts only for rows that keep the category; for
        // deleted ones it is not looked at.
        QTest::addRow("%s, unused", name) << int(way) << 0 << u"OK"_s << false << 1;
        QTest::addRow("%s, unused, cancelled", name)
            << int(way) << 0 << u"Abbrechen"_s << true << 1;
        QTest::addRow("%s, used, deactivated", name)
            << int(way) << 12 << u"Deaktivieren"_s << true << 0;
        QTest::addRow("%s, used by one, deleted", name)
            << int(way) << 1 << u"Trotzdem löschen"_s << false << 1;
        QTest::addRow("%s, used, cancelled", name) << int(way) << 12 << u"Abbrechen"_s << true << 1;
    }
}

// An unused category gets the grid's general question, a used one the form's own question with its
// name and the number of entries. Deleting a used category removes only the category: its entries
// keep the number 3 in Kategorie.
void TestMasterData::deletingAUsedCategoryAsks() {
    QFETCH(int, way);
    QFETCH(int, entries);
    QFETCH(QString, answer);
    QFETCH(bool, kept);
    QFETCH(int, visible);
    EditorFixture f;
    for (int i = 0; i < entries; ++i)
        f.db.exec(u"INSERT INTO Daten (Datum, Kategorie, Bemerkungen) VALUES (46037, 3, 'x')"_s);
    f.form9.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form9));
    // The deletion acts on the current record, so the test first makes sure that this is "Büro",
    // the category 3 which the entries above refer to.
    f.dm.Kategorien.setRecNo(1);
    QCOMPARE(f.dm.Kategorien.FieldByName(u"Bezeichnung"_s)->AsString(), u"Büro"_s);
    QStringList texts;
    {
        // The watcher is given the answer to choose and lives only for the deletion. Its texts are
        // copied out because they go with it at the end of the block.
        ModalWatcher watcher(answer);
        deleteCategoryBy(f, DeleteWay(way));
        texts = watcher.texts;
    }
    if (entries == 0) {
        QCOMPARE(texts, QStringList{TPVDBGrid::deleteQuestion()});
    } else {
        QCOMPARE(texts, QStringList{TForm9::usedCategoryQuestion(u"Büro"_s, entries)});
        // The comparison above takes its wording from the form itself and would follow any change
        // there. The beginning is therefore also spelled out here, for one entry and for twelve.
        QVERIFY2(texts[0].startsWith(entries == 1
                                         ? u"Die Kategorie \u201EBüro\u201C wird von einem "
                                           u"Eintrag verwendet."_s
                                         : u"Die Kategorie \u201EBüro\u201C wird von 12 "
                                           u"Einträgen verwendet."_s),
                 qPrintable(texts[0]));
    }
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Kategorien WHERE ID = 3"_s).toInt(), kept ? 1 : 0);
    if (kept)
        QCOMPARE(f.db.value(u"SELECT Visible FROM Kategorien WHERE ID = 3"_s).toInt(), visible);
    // The entries stay whatever the answer.
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten WHERE Kategorie = 3"_s).toInt(), entries);
}

// The toggle button follows the saved category, which is active.
// A key typed on a row moves nothing and renames nothing: "2026" aimed at the period page
// once replaced "Büro" in every office entry.
void TestMasterData::typedKeysDoNotRename() {
    EditorFixture f;
    f.form9.open();
    QVERIFY(waitForActiveWindow(&f.form9));
    TPVDBGrid *grid = f.form9.PVDBGrid1;
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClicks(grid, u"2026"_s);
    // Item views can be set to open an editor on any key. None being open shows that the digits
    // did not start one.
    QVERIFY(!grid->indexWidget(grid->currentIndex()));
    QCOMPARE(f.dm.Kategorien.state(), TDataSet::State::Browse);
    QTest::mouseClick(f.form9.PVOfficeButton88, Qt::LeftButton);
    QCOMPARE(f.db.value(u"SELECT Bezeichnung FROM Kategorien WHERE ID = 3"_s).toString(),
             u"Büro"_s);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), u"Büro"_s);
}

void TestMasterData::renamingIsWrittenAtOnce_data() {
    // The test compares these words one by one. "return" and "double-click" have no branch of
    // their own when the cell is left and end in the final else, which presses Return.
    QTest::addColumn<QString>("how");
    QTest::newRow("F2, Return") << u"return"_s;
    QTest::newRow("F2, Tab to the next cell") << u"tab"_s;
    QTest::newRow("F2, then Schließen") << u"close"_s;
    QTest::newRow("F2, then a click on another row") << u"other-row"_s;
    QTest::newRow("double-click, Return") << u"double-click"_s;
    QTest::newRow("F2, Escape keeps the name") << u"escape"_s;
}

// Written when the cell is left, not at the next row change or at the program's end, which a
// logout never reaches.
void TestMasterData::renamingIsWrittenAtOnce() {
    QFETCH(QString, how);
    EditorFixture f;
    f.form9.open();
    QVERIFY(waitForActiveWindow(&f.form9));
    TPVDBGrid *grid = f.form9.PVDBGrid1;
    QLineEdit *editor = nullptr;
    if (how == u"double-click"_s) {
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        // A user's double-click begins with a single click that makes the row current, so both are
        // sent. The editor is then looked up at the cell itself, as typeIntoCell with its F2 is
        // not used here.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(0, 0)));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, u"Werk"_s);
    } else {
        editor = typeIntoCell(grid, 0, 0, u"Werk"_s);
    }
    QVERIFY(editor);
    if (how == u"tab"_s)
        QTest::keyClick(editor, Qt::Key_Tab);
    else if (how == u"close"_s)
        QTest::mouseClick(f.form9.PVOfficeButton88, Qt::LeftButton);
    else if (how == u"escape"_s)
        QTest::keyClick(editor, Qt::Key_Escape);
    else if (how == u"other-row"_s)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
    else
        QTest::keyClick(editor, Qt::Key_Return);
    const QString expected = how == u"escape"_s ? u"Büro"_s : u"Werk"_s;
    // Return closes the cell's editor once the key is handled.
    QTRY_VERIFY(!grid->indexWidget(grid->model()->index(0, 0)));
    // Asked right after the cell is left, with no row change in between except in the "other-row"
    // case. That is what shows the name was written at once.
    QCOMPARE(f.db.value(u"SELECT Bezeichnung FROM Kategorien WHERE ID = 3"_s).toString(), expected);
    QCOMPARE(f.dm.Kategorien.state(), TDataSet::State::Browse);
    // Only "Schließen" ends the dialog, and the name typed into the open cell must be saved on the
    // way out.
    QCOMPARE(f.form9.isVisible(), how != u"close"_s);
}

void TestMasterData::gridRefusesASurchargeItCannotTake_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closing"); // "Schließen" instead of Return
    // "1e9" is a number to common conversion routines, which accept an exponent, but not a
    // surcharge. The last row leaves the cell through the closing button, which must then not
    // close the dialog.
    QTest::newRow("above 999,99") << u"99999999"_s << false;
    QTest::newRow("no number") << u"1e9"_s << false;
    QTest::newRow("no number, then Schließen") << u"abc"_s << true;
}

// The cell opens again with what was typed, nothing is written, the dialog stays; Escape then
// leaves the stored surcharge.
void TestMasterData::gridRefusesASurchargeItCannotTake() {
    QFETCH(QString, typed);
    QFETCH(bool, closing);
    EditorFixture f;
    f.form9.open();
    QVERIFY(waitForActiveWindow(&f.form9));
    TPVDBGrid *grid = f.form9.PVDBGrid1;
    // Row 1, column 2 is the surcharge of category 5, stored as "10,00".
    QLineEdit *editor = typeIntoCell(grid, 1, 2, typed);
    QVERIFY(editor);
    ModalWatcher watcher;
    if (closing)
        QTest::mouseClick(f.form9.PVOfficeButton88, Qt::LeftButton);
    else
        QTest::keyClick(editor, Qt::Key_Return);
    // Waits for the message, which need not have come by the time the key or click returns.
    QTRY_COMPARE(watcher.texts, QStringList{surchargeProblem(typed, u"Aufschlag"_s)});
    QVERIFY(f.form9.isVisible());
    QCOMPARE(f.db.value(u"SELECT Aufschlag FROM Kategorien WHERE ID = 5"_s).toString(), u"10,00"_s);
    QTRY_VERIFY(grid->indexWidget(grid->model()->index(1, 2)));
    // Looked up again because the reopened cell may have a new editor; the old pointer must not be
    // used any more.
    editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(1, 2)));
    QVERIFY(editor);
    QCOMPARE(editor->text(), typed);

    // Mended, it is written.
    editor->selectAll();
    QTest::keyClicks(editor, u"999,99"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.db.value(u"SELECT Aufschlag FROM Kategorien WHERE ID = 5"_s).toString(),
                 u"999,99"_s);
    // The same watcher serves the whole test, so its count adds up: still 1 after the accepted
    // value, 2 after the second refusal.
    QCOMPARE(watcher.texts.size(), 1);

    // Refused again, then given up with Escape: the stored value stays.
    editor = typeIntoCell(grid, 1, 2, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(watcher.texts.size(), 2);
    QTRY_VERIFY(grid->indexWidget(grid->model()->index(1, 2)));
    // Escape must end the editing without another check of the text, or the user could not get out
    // of the cell. From here on the stored value is "999,99", no longer "10,00".
    QTest::keyClick(grid->indexWidget(grid->model()->index(1, 2)), Qt::Key_Escape);
    QVERIFY(!grid->indexWidget(grid->model()->index(1, 2)));
    QCOMPARE(f.db.value(u"SELECT Aufschlag FROM Kategorien WHERE ID = 5"_s).toString(),
             u"999,99"_s);
    QCOMPARE(watcher.texts.size(), 2);
}

// The button is used straight after saving, without moving to another record. Its caption must
// therefore be renewed by the saving itself and the click must reach the new category.
void TestMasterData::newCategoryShowsItselfActive() {
    EditorFixture f;
    openNewCategory(f, CategoryList);
    QVERIFY(waitForActiveWindow(&f.form8));
    QTest::keyClicks(f.form8.DBEdit1, u"Messe"_s);
    QTest::mouseClick(f.form8.PVOfficeButton1, Qt::LeftButton);
    QVERIFY(!f.form8.isVisible());
    TPVOfficeButton *toggle = f.form9.PVOfficeButton3;
    QCOMPARE(toggle->Caption(), u"deaktivieren"_s);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(f.db.value(u"SELECT Visible FROM Kategorien WHERE Bezeichnung = 'Messe'"_s).toInt(),
             0);
    QCOMPARE(toggle->Caption(), u"aktivieren"_s);
}

void TestMasterData::surchargeFieldsTakeOnlyNumbers_data() {
    QTest::addColumn<bool>("weekday");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message"); // empty: saved without one

    // Both dialogs get the same inputs and must judge them alike; only the field name in the
    // message differs.
    for (const bool weekday : {false, true}) {
        const char *dialog = weekday ? "weekday" : "category";
        QTest::addRow("%s, point typed", dialog)
            << weekday << u"25.00"_s << u"25,00"_s << QString();
        QTest::addRow("%s, comma", dialog) << weekday << u"7,5"_s << u"7,5"_s << QString();
        // The field's name as the dialog shows it.
        const QString name = weekday ? u"Montag"_s : u"Aufschlag"_s;
        QTest::addRow("%s, no number", dialog)
            << weekday << u"abc"_s << QString() << surchargeProblem(u"abc"_s, name);
        // Each typed point becomes a comma, so the message quotes "1,2,3" although "1.2.3" was
        // typed.
        QTest::addRow("%s, two commas", dialog)
            << weekday << u"1.2.3"_s << QString() << surchargeProblem(u"1,2,3"_s, name);
        // Accepted before, and cut to 999999 in every entry of the day.
        QTest::addRow("%s, above 999,99", dialog)
            << weekday << u"99999999"_s << QString() << surchargeProblem(u"99999999"_s, name);
        QTest::addRow("%s, the largest", dialog)
            << weekday << u"999,99"_s << u"999,99"_s << QString();
        // Longer than the column: typed whole, refused whole.
        const QString sixty(60, u'9');
        QTest::addRow("%s, longer than the column", dialog)
            << weekday << sixty << QString() << surchargeProblem(sixty, name);
    }
    // Only for the category, where an empty surcharge has a meaning: the weekday's surcharge
    // applies. The query gives an empty text for NULL as well, so the row accepts either form of
    // storage.
    QTest::addRow("category, empty") << false << QString() << QString() << QString();
}

// The point types a comma, as in the entry editor; a surcharge that an entry could not read
// is refused with the conversion message before anything is stored.
void TestMasterData::surchargeFieldsTakeOnlyNumbers() {
    QFETCH(bool, weekday);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);

    EditorFixture f;
    ModalWatcher watcher;
    TEditorWindow *dialog = weekday ? static_cast<TEditorWindow *>(&f.wtaForm) : &f.form8;
    TDBEdit *field = nullptr;
    if (weekday) {
        f.wtaForm.open();
        field = f.wtaForm.DBEdits[0];
        // The weekday field opens with its stored value, which has to go before typing. The field
        // of a new category is empty already.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        openNewCategory(f, CategoryList);
        // The name is needed for the query below, which finds the saved row by it.
        QTest::keyClicks(f.form8.DBEdit1, u"Messe"_s);
        field = f.form8.DBEdit2;
    }
    QVERIFY(waitForActiveWindow(dialog));
    QTest::keyClicks(field, typed);
    QTest::mouseClick(weekday ? f.wtaForm.PVOfficeButton1 : f.form8.PVOfficeButton1,
                      Qt::LeftButton);

    const QString query = weekday
                              ? u"SELECT WT1 FROM Aufschlaege"_s
                              : u"SELECT Aufschlag FROM Kategorien WHERE Bezeichnung = 'Messe'"_s;
    if (message.isEmpty()) {
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(f.db.value(query).toString(), stored);
        return;
    }
    QCOMPARE(watcher.texts, QStringList{message});
    QVERIFY(dialog->isVisible());
    // The cursor must be back in the refused field, so that the user can correct it at once.
    QCOMPARE(dialog->focusWidget(), field);
    // Both tables are checked whichever dialog was used: no category was added to the three and
    // Monday's surcharge is unchanged.
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Kategorien"_s).toInt(), 3);
    QCOMPARE(f.db.value(u"SELECT WT1 FROM Aufschlaege"_s).toString(), u"0,00"_s);
}

void TestMasterData::weekdaySurcharges() {
    EditorFixture f;
    f.db.exec(u"UPDATE Aufschlaege SET WT0 = '7,00', WT1 = '1,00', WT2 = '2,00', WT3 = '3,00', "
              u"WT4 = '4,00', WT5 = '5,00', WT6 = '6,00'"_s);
    // Set differently from the table on purpose: the last check can then tell whether an entry
    // takes its surcharge from this array or from the table.
    f.wochentagsAufschlag[1] = u"25,00"_s;
    f.wtaForm.open();
    QVERIFY(f.dm.Aufschlaege.Active());
    QCOMPARE(f.dm.Aufschlaege.state(), TDataSet::State::Edit);
    QVERIFY(blockedBy(&f.mainWindow, &f.wtaForm));
    QStringList shown;
    for (TDBEdit *edit : f.wtaForm.DBEdits)
        shown << edit->text();
    // The fields run from Monday to Sunday, but the columns begin with Sunday as WT0. The first
    // field thus shows WT1 with "1,00" and the last one WT0 with "7,00".
    QCOMPARE(shown, (QStringList{u"1,00"_s, u"2,00"_s, u"3,00"_s, u"4,00"_s, u"5,00"_s, u"6,00"_s,
                                 u"7,00"_s}));

    TDBEdit *sunday = f.wtaForm.DBEdits[6];
    sunday->selectAll();
    QTest::keyClicks(sunday, u"15,00"_s);
    QTest::mouseClick(f.wtaForm.PVOfficeButton1, Qt::LeftButton);
    QCOMPARE(f.db.value(u"SELECT WT0 FROM Aufschlaege"_s).toString(), u"15,00"_s);
    QCOMPARE(f.db.value(u"SELECT WT1 FROM Aufschlaege"_s).toString(), u"1,00"_s);
    // The dataset is open only while the dialog is, and must be closed again after saving.
    QVERIFY(!f.dm.Aufschlaege.Active());
    QVERIFY(!f.wtaForm.isVisible());
    QVERIFY(unblocked(&f.mainWindow));

    // The editor keeps the surcharges of the start until the next one.
    f.form.addEntry();
    // 1 March 2026 is a Sunday, which is index 1 in wochentagsAufschlag but WT0 in the table. The
    // entry must get "25,00" from the array, not the "15,00" just saved.
    f.form.DateTimePicker1->setDate(QDate(2026, 3, 1));
    QVERIFY(waitForActiveWindow(&f.form));
    // Leaving the date field completes the input, after which the entry's surcharge is checked.
    QTest::keyClick(f.form.DateTimePicker1, Qt::Key_Tab);
    QCOMPARE(f.dm.Daten.FieldByName(u"Aufschlag"_s)->AsString(), u"25,00"_s);
}

// Whatever was typed or an older program stored, every list and field shows the program's form;
// what is stored stays as it was until it is changed.
void TestMasterData::surchargesShownWithTwoDecimals() {
    EditorFixture f;
    f.setCategorySurcharge(3, u"25"_s);
    f.setCategorySurcharge(5, u"7,5"_s);
    // Covers a whole number, a missing leading zero, the full form and a text that is no number.
    // They should appear as "0,00", "0,50", "12,50" and, unchanged, "abc".
    f.db.exec(u"UPDATE Aufschlaege SET WT1 = '0', WT2 = ',5', WT3 = '12,50', WT4 = 'abc'"_s);
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(9, 0), u"7"_s);
    f.refresh();

    f.form9.open();
    QAbstractItemModel *categories = f.form9.PVDBGrid1->model();
    QStringList shown;
    for (int row = 0; row < categories->rowCount(); ++row)
        shown << categories->index(row, 2).data().toString();
    // The third category has no surcharge and must stay empty: "0,00" would mean no surcharge at
    // all instead of the weekday's.
    QCOMPARE(shown, (QStringList{u"25,00"_s, u"7,50"_s, QString()}));
    QTest::mouseClick(f.form9.PVOfficeButton88, Qt::LeftButton);

    f.wtaForm.open();
    shown.clear();
    for (int day = 0; day < 4; ++day)
        shown << f.wtaForm.DBEdits[size_t(day)]->text();
    // A text no entry can take is shown as it is, to be mended.
    QCOMPARE(shown, (QStringList{u"0,00"_s, u"0,50"_s, u"12,50"_s, u"abc"_s}));
    {
        ModalWatcher watcher;
        // Nothing was typed, yet saving checks the stored texts too. The message names Thursday,
        // the fourth field, which holds "abc".
        QTest::mouseClick(f.wtaForm.PVOfficeButton1, Qt::LeftButton);
        QCOMPARE(watcher.texts, QStringList{surchargeProblem(u"abc"_s, u"Donnerstag"_s)});
    }
    QVERIFY(f.wtaForm.isVisible());
    QTest::mouseClick(f.wtaForm.PVOfficeButton88, Qt::LeftButton);
    // The field showed "0,00", but the table still holds "0": showing a value must not rewrite it.
    QCOMPARE(f.db.value(u"SELECT WT1 FROM Aufschlaege"_s).toString(), u"0"_s);

    // Looked up by name, so the check does not depend on the order of the columns.
    const int column = f.dm.DatenDS.columnOf(u"Aufschlag"_s);
    QCOMPARE(f.dm.DatenDS.index(0, column).data().toString(), u"7,00"_s);
    QCOMPARE(f.db.value(u"SELECT Aufschlag FROM Kategorien WHERE ID = 3"_s).toString(), u"25"_s);
}

void TestMasterData::cancellingWeekdaySurcharges() {
    EditorFixture f;
    f.wtaForm.open();
    TDBEdit *monday = f.wtaForm.DBEdits[0];
    monday->selectAll();
    QTest::keyClicks(monday, u"9"_s);
    QTest::mouseClick(f.wtaForm.PVOfficeButton88, Qt::LeftButton);
    QCOMPARE(f.db.value(u"SELECT WT1 FROM Aufschlaege"_s).toString(), u"0,00"_s);
    // The dialog edits the one existing row, so cancelling must neither add a second nor remove
    // it.
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Aufschlaege"_s).toInt(), 1);
    QVERIFY(!f.dm.Aufschlaege.Active());
    QVERIFY(!f.wtaForm.isVisible());
    QVERIFY(unblocked(&f.mainWindow));
}

// Supplies main with the application object the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMasterData)
#include "tst_masterdata.moc"
