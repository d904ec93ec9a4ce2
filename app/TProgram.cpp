/*
 * Builds the parts of the program and connects them. The data module and the main window come
 * first, and the dialogs, prints and controllers are given references to them. The constructor
 * then leads each request of the main window to its handler and lets saved or changed settings
 * refresh the pages that depend on them. Handlers are wrapped in guarded(), so their errors end in
 * the error box. When the session ends, endSession() clears open questions step by step, keeps an
 * unsaved entry as a draft and closes the main window.
 */
#include "app/TProgram.h"

#include "store/TSettings.h"
#include "views/TAccountOverview.h"
#include "views/TLawOverview.h"
#include "views/TPayrollOverview.h"
#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

// Members are initialised in the order the class declares them, not in the order written here. mDM
// has to be declared before mMainForm, and both before the members whose arguments call into them.
// The clock is moved into mDM, so later users ask mDM.clock().
TProgram::TProgram(Clock clock, Desktop desktop)
    : mDM(std::move(clock)), mMainForm(mDM, desktop),
      mDatenForm(mDM, &mMainForm, mMainForm.movedDatabase(), *mMainForm.TabSheet2,
                 mMainForm.WochentagsAufschlag),
      mWTAForm(mDM, &mMainForm, mMainForm.movedDatabase()), mInfoForm(&mMainForm, desktop.openUrl),
      mForm8(mDM, &mMainForm, mMainForm.movedDatabase(), *mMainForm.TabSheet2,
             *mMainForm.TabSheet1),
      mForm9(mDM, &mMainForm, mMainForm.movedDatabase(), mForm8),
      mAccountSettingsForm(mDM, &mMainForm, mMainForm.movedDatabase()),
      mDaysOffForm(mDM, &mMainForm, mMainForm.movedDatabase()),
      mRestoreForm(mDM.ADOConnection1, &mMainForm, mDM.clock()),
      mPrintCommands(mDM, mPRNForm, *mMainForm.TabSheet2, *mMainForm.TabSheet1),
      mAccountPrint(*mMainForm.TabSheet3, mPrintCommands),
      mPayrollPrint(*mMainForm.TabSheet4, mPrintCommands),
      mLawPrint(*mMainForm.TabSheet5, mPrintCommands), mClockControl(mDM, mMainForm),
      mExchange(mDM, mMainForm) {
    // Set here because mDatenForm is built without it; both windows exist by now.
    mDatenForm.Form8 = &mForm8;
    // Each command of the main window to the window or controller that carries it out; an
    // error reaches the general error box.
    const auto command = [this](void (TMainForm::*signal)(), auto handler) {
        QObject::connect(&mMainForm, signal, &mMainForm, guarded(std::move(handler)));
    };
    command(&TMainForm::addEntryRequested, [this] { mDatenForm.addEntry(); });
    command(&TMainForm::changeEntryRequested, [this] { mDatenForm.changeEntry(); });
    command(&TMainForm::copyEntryRequested, [this] { mDatenForm.copyEntry(); });
    command(&TMainForm::deleteEntryRequested, [this] { mDatenForm.deleteEntry(); });
    command(&TMainForm::categoryListRequested, [this] { mForm9.open(); });
    command(&TMainForm::surchargesRequested, [this] { mWTAForm.open(); });
    command(&TMainForm::restoreRequested, [this] { mRestoreForm.open(); });
    command(&TMainForm::accountSettingsRequested, [this] { mAccountSettingsForm.open(); });
    command(&TMainForm::daysOffRequested, [this] { mDaysOffForm.open(); });
    command(&TMainForm::printPeriodRequested, [this] { mPrintCommands.PVOfficeButton3Click(); });
    command(&TMainForm::printSettlementRequested,
            [this] { mPrintCommands.PVOfficeButton7Click(); });
    command(&TMainForm::printAccountRequested, [this] { mAccountPrint.print(); });
    command(&TMainForm::printPayrollRequested, [this] { mPayrollPrint.print(); });
    command(&TMainForm::printLawRequested, [this] { mLawPrint.print(); });
    command(&TMainForm::infoRequested, [this] { mInfoForm.showOver(); });
    // Slots of one signal run in the order they were connected, so this line must stay ahead of
    // the draft offer below.
    command(&TMainForm::started, [this] { mClockControl.startUp(); });
    // After the clock's question: an entry left unsaved at the last end.
    command(&TMainForm::started, [this] { mDatenForm.offerDraft(); });
    // An entry of the running clock can be finished in the entry window. Once it is saved there,
    // clockEntrySaved lets the clock control show its new state.
    QObject::connect(&mClockControl, &TClockControl::openInEditorRequested, &mDatenForm,
                     guarded([this](const TTimeClock::Running &entry, double ende) {
                         mDatenForm.addClockEntry(entry, ende);
                     }));
    QObject::connect(&mDatenForm, &TDatenForm::clockEntrySaved, &mMainForm,
                     guarded([this] { mClockControl.showState(); }));
    QObject::connect(&mSessionEnd, &TSessionEnd::endRequested, &mMainForm,
                     guarded([this] { endSession(); }));
    QObject::connect(&mRestoreForm, &TRestoreForm::restored, &mMainForm,
                     guarded([this] { mMainForm.databaseReplaced(); }));
    // The account page shows what the dialogs changed.
    TAccountOverview *account = mMainForm.TabSheet3;
    // One wrapped handler serves both connections below. The pointer is captured by value because
    // the local variable ends with the constructor. A hidden page is left alone.
    const auto refreshAccount = guarded([account] {
        if (account->isVisible())
            account->refresh();
    });
    QObject::connect(&mAccountSettingsForm, &TAccountSettingsForm::saved, account, refreshAccount);
    QObject::connect(&mDaysOffForm, &TDaysOffForm::changed, account, refreshAccount);
    // The surcharge page counts the holidays of the account's state.
    TPayrollOverview *payroll = mMainForm.TabSheet4;
    QObject::connect(&mAccountSettingsForm, &TAccountSettingsForm::saved, payroll,
                     guarded([payroll] {
                         if (payroll->isVisible())
                             payroll->refresh();
                     }));
    // The law page checks with the account's state and rest.
    TLawOverview *law = mMainForm.TabSheet5;
    QObject::connect(&mAccountSettingsForm, &TAccountSettingsForm::saved, law, guarded([law] {
        if (law->isVisible())
            law->refresh();
    }));

    // Windows on the same subject share a help page: both category windows use one, and so do the
    // account settings and the days off.
    mMainForm.helpOnF1(mDatenForm, u"eintraege.htm"_s);
    mMainForm.helpOnF1(mWTAForm, u"aufschlaege.htm"_s);
    mMainForm.helpOnF1(mForm8, u"kategorien.htm"_s);
    mMainForm.helpOnF1(mForm9, u"kategorien.htm"_s);
    mMainForm.helpOnF1(mInfoForm, u"info.htm"_s);
    mMainForm.helpOnF1(mAccountSettingsForm, u"arbeitszeitkonto.htm"_s);
    mMainForm.helpOnF1(mDaysOffForm, u"arbeitszeitkonto.htm"_s);
    mMainForm.helpOnF1(mRestoreForm, u"datenbank.htm"_s);
}

// Each pass removes one obstacle and then comes back by timer. With a menu open over a message
// box, the first pass closes the menu, the second clicks the box's escape button, and the third
// finds neither and ends the program.
void TProgram::endSession() {
    // A question or menu open stands for a handler further down the stack: it is answered as
    // Escape answers it, and the end comes once that handler has had its time to finish.
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *modal = QApplication::activeModalWidget();
    // A modal window that is not a QDialog does not hold up the end. Without a popup the condition
    // guarantees a QDialog, which the static_cast below relies on.
    if (popup || qobject_cast<QDialog *>(modal)) {
        if (popup)
            popup->close();
        else if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->escapeButton())
            box->escapeButton()->click();
        else
            static_cast<QDialog *>(modal)->reject();
        // Returning to the event loop lets the interrupted handler finish. Calling endSession()
        // directly would run the end on top of it. Nothing has been stored at this point.
        QTimer::singleShot(50, &mMainForm, guarded([this] { endSession(); }));
        return;
    }
    // Taken before the button click below, while the window still holds what was typed. Without a
    // draft, nothing is stored. The start of the program offers it again through offerDraft().
    if (const std::optional<EntryDraft> draft = mDatenForm.draft())
        TSettings::storeDraft(*draft);
    // Nothing half-typed is written on the way out.
    if (mDatenForm.isVisible())
        mDatenForm.PVOfficeButton88Click();
    mMainForm.endProgram();
}
