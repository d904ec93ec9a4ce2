#pragma once

#include "editors/TEditorWindow.h"
#include "rules/AccountSettings.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class TDM;
class TMovedDatabase;
class TPVOfficeButton;

// The settings of the working-time account, in the style of the weekday surcharge dialog:
// the first day, the opening balance, the state for public holidays, the holiday surcharge,
// the vacation days of a year and the target hours of each weekday, which may change from a
// day on; whether the entries are checked against the Arbeitszeitgesetz, and with which rest.
// Nothing is stored before "Speichern".
class TAccountSettingsForm : public TEditorWindow {
    Q_OBJECT

public:
    TAccountSettingsForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved);

    TPVOfficeButton *Title;
    QCheckBox *KeptBox; // "Konto führen ab:"
    QDateEdit *FirstDayEdit;
    QLineEdit *OpeningEdit;
    QComboBox *StateBox; // "keines", then the states
    QLineEdit *HolidaySurchargeEdit;
    QSpinBox *VacationBox;
    QComboBox *TargetsBox; // the valid-from days of the target hours
    TPVOfficeButton *RemoveTargetsButton;
    std::array<QLineEdit *, 7> TargetEdits{}; // Monday … Sunday, h:mm
    QDateEdit *NewTargetsEdit;
    TPVOfficeButton *AddTargetsButton;
    QCheckBox *LawCheckBox;  // "Arbeitszeitgesetz prüfen"
    QCheckBox *ShortRestBox; // "Ruhezeit auf 10 Stunden verkürzt (§ 5 Abs. 2)"
    TPVOfficeButton *SaveButton;
    TPVOfficeButton *CancelButton;

    // Reads the stored settings into the fields, disables the main window, shows.
    void open();

    void AddTargetsButtonClick();    // "Neu ab" the chosen day, with the shown hours
    void RemoveTargetsButtonClick(); // removes the shown target hours
    void SaveButtonClick();
    void CancelButtonClick();

signals:
    // After the settings were stored and the dialog closed.
    void saved();

protected:
    void cancelByClose() override;

private:
    // Takes the shown hours into the target hours at mShown; false after a message.
    bool takeTargets();
    void showTargets(int index);
    void fillTargetsBox();
    void makeLawBoxes();
    void showLawSettings();
    void takeLawSettings();

    TDM &mDM;
    TMovedDatabase &mMoved; // asked before every write
    QWidget *mMainWindow;
    AccountSettings mSettings;
    int mShown = 0;
    bool mLawChosen = false; // else the law box follows the account box
};
