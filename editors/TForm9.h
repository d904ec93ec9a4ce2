#pragma once

#include "editors/TEditorWindow.h"

class TDM;
class TMovedDatabase;
class TForm8;
class TPVDBGrid;
class TPVOfficeButton;

// The category list: every category of Kategorien, edited in place, with commands to add one
// and to switch the current one between active and inactive.
class TForm9 : public TEditorWindow {
    Q_OBJECT

public:
    // The references must outlive the dialog.
    TForm9(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved, TForm8 &form8);

    TPVOfficeButton *PVOfficeButton86; // title
    TPVDBGrid *PVDBGrid1;
    TPVOfficeButton *PVOfficeButton2;  // "Hinzufügen"
    TPVOfficeButton *PVOfficeButton3;  // "deaktivieren" / "aktivieren"
    TPVOfficeButton *DeleteButton;     // "Löschen", also Entf and the grid's context menu
    TPVOfficeButton *PVOfficeButton88; // "Schließen"

    // Disables the main window and shows the list.
    void open();

    void PVOfficeButton2Click();  // "Hinzufügen"
    void PVOfficeButton3Click();  // toggles the current category
    void DeleteButtonClick();     // deletes the current category, asking as Ctrl+Delete does
    void PVOfficeButton88Click(); // "Schließen": writes what is being typed, then closes

    static QString noCategoryText();
    // The question of Ctrl+Delete on a category that count entries use.
    static QString usedCategoryQuestion(const QString &name, int count);

    // Ctrl+Delete on the grid: a category that entries use is offered to be deactivated
    // instead; true when it dealt with the row (false: unused, the grid asks as for any row).
    bool deleteCategory();

protected:
    void cancelByClose() override;

private:
    bool hasCategory() const;

    TDM &mDM;
    TMovedDatabase &mMoved; // asked before every write
    QWidget *mMainWindow;
    TForm8 &mForm8;
};
