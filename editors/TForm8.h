#pragma once

#include "editors/TEditorWindow.h"

class QLabel;
class TDBEdit;
class TDM;
class TMovedDatabase;
class TPeriodOverview;
class TPVOfficeButton;
class TSettlementOverview;

// The new-category dialog: name and surcharge text of one new row of Kategorien. It returns to
// the window that opened it; a saved category is active and joins the category choosers of both
// overview pages at once.
class TForm8 : public TEditorWindow {
    Q_OBJECT

public:
    // The references must outlive the dialog.
    TForm8(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved, TPeriodOverview &period,
           TSettlementOverview &settlement);

    TPVOfficeButton *PVOfficeButton86; // title
    TDBEdit *DBEdit1;                  // Bezeichnung
    QLabel *Label1;
    QLabel *Label2;                   // the hint below "Aufschlag:": what an empty field and 0 mean
    TDBEdit *DBEdit2;                 // Aufschlag
    TPVOfficeButton *PVOfficeButton1; // "Speichern"
    TPVOfficeButton *PVOfficeButton88; // "Abbrechen"

    // Appends a new row to Kategorien and shows the dialog above opener, which refuses input.
    void open(QWidget *opener);

    void PVOfficeButton1Click();  // "Speichern"
    void PVOfficeButton88Click(); // "Abbrechen"

protected:
    void cancelByClose() override;

private:
    TDM &mDM;
    TMovedDatabase &mMoved; // asked before every write
    TPeriodOverview &mPeriod;
    TSettlementOverview &mSettlement;
};
