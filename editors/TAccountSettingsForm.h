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
class TPVOfficeButton;

// The settings of the working-time account, in the style of the weekday surcharge dialog:
// the first day, the opening balance, the state for public holidays, the holiday surcharge,
// the vacation days of a year and the target hours of each weekday, which may change from a
// day on. Nothing is stored before "Speichern".
class TAccountSettingsForm : public TEditorWindow {
    Q_OBJECT

public:
    TAccountSettingsForm(TDM &dm, QWidget *mainWindow);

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

    TDM &mDM;
    QWidget *mMainWindow;
    AccountSettings mSettings;
    int mShown = 0;
};
