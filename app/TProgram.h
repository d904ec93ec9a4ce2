#pragma once

#include "app/Desktop.h"
#include "app/TAccountPrint.h"
#include "app/TClockControl.h"
#include "app/TExchangeCommands.h"
#include "app/TInfoForm.h"
#include "app/TLawPrint.h"
#include "app/TMainForm.h"
#include "app/TPayrollPrint.h"
#include "app/TPrintCommands.h"
#include "app/TSessionEnd.h"
#include "editors/TAccountSettingsForm.h"
#include "editors/TDatenForm.h"
#include "editors/TDaysOffForm.h"
#include "editors/TForm8.h"
#include "editors/TForm9.h"
#include "editors/TRestoreForm.h"
#include "editors/TWTAForm.h"
#include "reports/TPRNForm.h"
#include "rules/Clock.h"
#include "store/TDM.h"

// The running program: the data module, the main window, every dialog and the commands of
// printing, exchange and the time clock, made once and wired together. The dialogs are children of
// the main window and go before it. Nothing touches the database before the main window's first
// showing.
class TProgram {
public:
    // clock: what every part of the program takes as "now"; desktop: the file dialogs and the
    // opening of addresses.
    explicit TProgram(Clock clock, Desktop desktop = systemDesktop());
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    // Shows the main window; its first showing opens the database.
    void show() { mMainForm.show(); }

    TDM &dm() { return mDM; }
    TMainForm &mainForm() { return mMainForm; }
    TDatenForm &datenForm() { return mDatenForm; }
    TWTAForm &wtaForm() { return mWTAForm; }
    TInfoForm &infoForm() { return mInfoForm; }
    TClockControl &clockControl() { return mClockControl; }
    TExchangeCommands &exchange() { return mExchange; }

    // The end from outside (TSessionEnd): an open question is answered as Escape answers it,
    // the editor's unsaved entry is kept as a draft for the next start, then the program ends
    // as "Programm beenden" does.
    void endSession();

private:
    // In the order the windows are made; the data module first, as every window holds it.
    TDM mDM;
    TMainForm mMainForm;
    TDatenForm mDatenForm;
    TPRNForm mPRNForm;
    TWTAForm mWTAForm;
    TInfoForm mInfoForm;
    TForm8 mForm8;
    TForm9 mForm9;
    TAccountSettingsForm mAccountSettingsForm;
    TDaysOffForm mDaysOffForm;
    TRestoreForm mRestoreForm;
    TPrintCommands mPrintCommands;
    TAccountPrint mAccountPrint;
    TPayrollPrint mPayrollPrint;
    TLawPrint mLawPrint;
    TClockControl mClockControl;
    TExchangeCommands mExchange;
    TSessionEnd mSessionEnd;
};
