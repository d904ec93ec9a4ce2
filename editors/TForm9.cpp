/*
 * Runs the list in which the rows of Kategorien are renamed, given a surcharge, switched on or
 * off, and deleted. The grid works directly on the shared dataset behind KategorienDS, and its
 * callbacks bring in this window's rules: deletion goes through deleteCategory, a post first
 * checks that the database file is in reach, and a typed surcharge is tested. The buttons act on
 * the dataset's current row, so they check for one first or commit the cell being typed. New rows
 * are left to mForm8, which opens above this window and returns to it.
 */
#include "editors/TForm9.h"

#include "editors/EditorBoxes.h"
#include "editors/TForm8.h"
#include "editors/TMovedDatabase.h"
#include "rules/SurchargeInput.h"
#include "store/CategoryUsage.h"
#include "store/TDM.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

TForm9::TForm9(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved, TForm8 &form8)
    : TEditorWindow(mainWindow, QSize(423, 157)), mDM(dm), mMoved(moved), mMainWindow(mainWindow),
      mForm8(form8) {
    setWindowTitle(u"Kategorien"_s);
    QWidget *panel = background();
    PVOfficeButton86 = makeTitle(u" Kategorien:"_s, QRect(5, 5, 413, 20), false);

    PVDBGrid1 = new TPVDBGrid(panel);
    applyPVDBGridScheme(*PVDBGrid1);
    PVDBGrid1->setOptions(dgEditing | dgTitles | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                          dgConfirmDelete | dgCancelOnExit);
    PVDBGrid1->setDataSource(&dm.KategorienDS);
    PVDBGrid1->setColumns({{u"Bezeichnung"_s, u"Bezeichnung"_s, 193},
                           {u"Visible"_s, u"Aktiv"_s, -1, Qt::AlignHCenter, Qt::AlignHCenter},
                           {u"Aufschlag"_s, u"Aufschlag"_s, 60}});
    PVDBGrid1->setWheelLinesMode(true);
    PVDBGrid1->setWheelLinesMany(1);
    PVDBGrid1->setGeometry(8, 32, 321, 120);
    PVDBGrid1->setAccessibleName(u"Kategorien"_s);
    // A true result tells the grid that the row has been dealt with here, which includes the user
    // cancelling; with false the grid puts its own question.
    PVDBGrid1->deleteRequested = [this] {
        return deleteCategory();
    };
    // ensureInReach throws when the moved file was not saved again, so the post is not reached and
    // the typed row stays unsaved.
    PVDBGrid1->aboutToPost = [this] {
        mMoved.ensureInReach();
    };
    // Only the surcharge column has a rule of its own; for the others the empty text means there
    // is no objection.
    PVDBGrid1->editProblem = [this](int pos, const QString &text) {
        return PVDBGrid1->columnField(pos) == u"Aufschlag"_s
                   ? surchargeProblem(text, u"Aufschlag"_s)
                   : QString();
    };
    // Entf and the context menu delete, as Ctrl+Entf does; while a cell is edited Entf is the
    // editor's.
    auto *deleteAction = new QAction(u"Löschen"_s, PVDBGrid1);
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteAction, &QAction::triggered, this, guarded([this] { DeleteButtonClick(); }));
    PVDBGrid1->addAction(deleteAction);
    PVDBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    PVOfficeButton2 = makeCommandButton(u"Hinzufügen"_s, QRect(336, 32, 81, 20),
                                        [this] { PVOfficeButton2Click(); });
    PVOfficeButton3 = makeCommandButton(u"deaktivieren"_s, QRect(336, 56, 81, 20),
                                        [this] { PVOfficeButton3Click(); });
    DeleteButton =
        makeCommandButton(u"Löschen"_s, QRect(336, 80, 81, 20), [this] { DeleteButtonClick(); });
    PVOfficeButton88 = makeCommandButton(u"Schließen"_s, QRect(336, 128, 81, 20),
                                         [this] { PVOfficeButton88Click(); });
    setCancelButton(PVOfficeButton88);

    // The caption names what a click will do, not the present state: a visible category shows
    // "deaktivieren".
    connect(&dm, &TDM::categoryVisibleChanged, PVOfficeButton3, [this](bool visible) {
        PVOfficeButton3->setCaption(visible ? u"deaktivieren"_s : u"aktivieren"_s);
    });
}

QString TForm9::noCategoryText() {
    return u"Es ist keine Kategorie ausgewählt."_s;
}

// A count of 1 gives "einem Eintrag", a count of 3 gives "3 Einträgen". The three texts go in by
// one arg call, so a category name that itself contains "%2" is not filled in a second time.
QString TForm9::usedCategoryQuestion(const QString &name, int count) {
    const QString used = count == 1 ? u"einem Eintrag"_s : u"%1 Einträgen"_s.arg(count);
    return u"Die Kategorie \u201E%1\u201C wird von %2 verwendet.\n\n"
           u"Deaktivieren: Sie wird für neue Einträge nicht mehr angeboten; die Einträge "
           u"behalten sie.\n"
           u"Trotzdem löschen: Die Einträge bleiben erhalten, haben dann aber keine Kategorie "
           u"mehr (sie zeigen \u201E%3\u201C)."_s.arg(name, used, TDM::deletedCategoryText());
}

// Returns false only for a category without entries. After the box it returns true whichever
// button was clicked, or the grid would ask a second time about a row already handled or
// deliberately kept.
bool TForm9::deleteCategory() {
    TDataSet &kategorien = mDM.Kategorien;
    const QString name = kategorien.FieldByName(u"Bezeichnung"_s)->AsString();
    const int count =
        CategoryUsage::entries(mDM.ADOConnection1, kategorien.FieldByName(u"ID"_s)->AsInteger());
    if (count == 0)
        return false;
    QMessageBox box(QMessageBox::Question, u"Kategorie wird verwendet"_s,
                    usedCategoryQuestion(name, count), QMessageBox::NoButton, this);
    QPushButton *deactivate = box.addButton(u"&Deaktivieren"_s, QMessageBox::AcceptRole);
    QPushButton *remove = box.addButton(u"&Trotzdem löschen"_s, QMessageBox::DestructiveRole);
    box.addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box.setDefaultButton(deactivate);
    box.exec();
    if (box.clickedButton() == remove) {
        // Delete is called directly here, so the reach check has to come first; when it throws,
        // the row is still there.
        mMoved.ensureInReach();
        kategorien.Delete();
    } else if (box.clickedButton() == deactivate &&
               kategorien.FieldByName(u"Visible"_s)->AsBoolean())
        PVOfficeButton3Click();
    return true;
}

void TForm9::open() {
    openOver(mMainWindow);
    PVDBGrid1->setFocus(Qt::OtherFocusReason);
}

void TForm9::PVOfficeButton2Click() {
    mForm8.open(this);
}

// The order matters: the count is read only from an open dataset, and a current row of -1 means
// that no row is selected.
bool TForm9::hasCategory() const {
    const TDataSet &kategorien = mDM.Kategorien;
    return kategorien.Active() && kategorien.RecordCount() > 0 && kategorien.currentRow() >= 0;
}

void TForm9::PVOfficeButton3Click() {
    TDataSet &kategorien = mDM.Kategorien;
    // Putting an empty table into edit state would start a new row instead.
    if (!hasCategory()) {
        informationBox(noCategoryText());
        return;
    }
    TField *visible = kategorien.FieldByName(u"Visible"_s);
    kategorien.Edit();
    // The old value is kept both for the way back after a failed post and for the caption
    // afterwards.
    const bool wasVisible = visible->AsBoolean();
    visible->setAsBoolean(!wasVisible);
    try {
        // Either call may throw, and both must lie inside the try so that the flag is put back.
        mMoved.ensureInReach();
        kategorien.Post();
    } catch (...) {
        // The row keeps what else was typed into it, but not the unsaved flag.
        visible->setAsBoolean(wasVisible);
        throw;
    }
    PVOfficeButton3->setCaption(wasVisible ? u"aktivieren"_s : u"deaktivieren"_s);
}

void TForm9::DeleteButtonClick() {
    if (!hasCategory()) {
        informationBox(noCategoryText());
        return;
    }
    // A rename being typed is written (or refused) before its row can go.
    if (!PVDBGrid1->commitEdit())
        return;
    PVDBGrid1->deleteCurrent();
}

void TForm9::PVOfficeButton88Click() {
    // What was typed last reaches the file now, not at the next row change.
    if (!PVDBGrid1->commitEdit())
        return;
    closeBack();
}

// Closing by the window takes the button's path, so a refused edit keeps the list open here too.
void TForm9::cancelByClose() {
    PVOfficeButton88Click();
}
