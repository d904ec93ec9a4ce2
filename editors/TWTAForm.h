#pragma once

#include "editors/TEditorWindow.h"

#include <array>

class QLabel;
class TDBEdit;
class TDM;
class TMovedDatabase;
class TPVOfficeButton;

// The weekday surcharge dialog: the seven surcharge texts of the first row of Aufschlaege,
// Monday to Sunday. The table is open only while the dialog is. Saving posts the row, and
// whoever listens to the table's AfterPost (the main window) takes the new texts at once.
class TWTAForm : public TEditorWindow {
    Q_OBJECT

public:
    TWTAForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved);

    TPVOfficeButton *PVOfficeButton86; // title
    // Monday to Sunday: DBEdit1 … DBEdit6 on WT1 … WT6, DBEdit7 on WT0.
    std::array<TDBEdit *, 7> DBEdits{};
    TPVOfficeButton *PVOfficeButton1;  // "Speichern"
    TPVOfficeButton *PVOfficeButton88; // "Abbrechen"

    // Opens Aufschlaege on its first row in edit state and shows above the main window.
    void open();

    void PVOfficeButton1Click();  // "Speichern"
    void PVOfficeButton88Click(); // "Abbrechen"

protected:
    void cancelByClose() override;

private:
    TDM &mDM;
    TMovedDatabase &mMoved; // asked before every write
    QWidget *mMainWindow;
};
