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

TProgram::TProgram(Clock clock)
    : mDM(std::move(clock)), mMainForm(mDM),
      mDatenForm(mDM, &mMainForm, mMainForm.movedDatabase(), *mMainForm.TabSheet2,
                 mMainForm.WochentagsAufschlag),
      mWTAForm(mDM, &mMainForm, mMainForm.movedDatabase()), mInfoForm(&mMainForm),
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
    mMainForm.Clock = &mClockControl;
    QObject::connect(&mSessionEnd, &TSessionEnd::endRequested, &mMainForm,
                     guarded([this] { endSession(); }));
    mMainForm.offerDraft = [this] {
        mDatenForm.offerDraft();
    };
    mMainForm.InfoForm = &mInfoForm;
    mDatenForm.Form8 = &mForm8;
    mMainForm.addEntry = [this] {
        mDatenForm.addEntry();
    };
    mMainForm.changeEntry = [this] {
        mDatenForm.changeEntry();
    };
    mClockControl.openInEditor = [this](const TTimeClock::Running &entry, double ende) {
        mDatenForm.addClockEntry(entry, ende);
    };
    QObject::connect(&mDatenForm, &TDatenForm::clockEntrySaved, &mMainForm,
                     guarded([this] { mClockControl.showState(); }));
    mMainForm.copyEntry = [this] {
        mDatenForm.copyEntry();
    };
    mMainForm.deleteEntry = [this] {
        mDatenForm.deleteEntry();
    };
    mMainForm.openCategoryList = [this] {
        mForm9.open();
    };
    mMainForm.openSurcharges = [this] {
        mWTAForm.open();
    };
    mMainForm.openRestore = [this] {
        mRestoreForm.open();
    };
    QObject::connect(&mRestoreForm, &TRestoreForm::restored, &mMainForm,
                     guarded([this] { mMainForm.databaseReplaced(); }));
    mMainForm.openAccountSettings = [this] {
        mAccountSettingsForm.open();
    };
    mMainForm.openDaysOff = [this] {
        mDaysOffForm.open();
    };
    // The account page shows what the dialogs changed.
    TAccountOverview *account = mMainForm.TabSheet3;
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
    mMainForm.printAccount = [this] {
        mAccountPrint.print();
    };
    mMainForm.printPayroll = [this] {
        mPayrollPrint.print();
    };
    // The law page checks with the account's state and rest.
    TLawOverview *law = mMainForm.TabSheet5;
    QObject::connect(&mAccountSettingsForm, &TAccountSettingsForm::saved, law, guarded([law] {
        if (law->isVisible())
            law->refresh();
    }));
    mMainForm.printLaw = [this] {
        mLawPrint.print();
    };
    mMainForm.printPeriod = [this] {
        mPrintCommands.PVOfficeButton3Click();
    };
    mMainForm.printSettlement = [this] {
        mPrintCommands.PVOfficeButton7Click();
    };

    mMainForm.helpOnF1(mDatenForm, u"eintraege.htm"_s);
    mMainForm.helpOnF1(mWTAForm, u"aufschlaege.htm"_s);
    mMainForm.helpOnF1(mForm8, u"kategorien.htm"_s);
    mMainForm.helpOnF1(mForm9, u"kategorien.htm"_s);
    mMainForm.helpOnF1(mInfoForm, u"info.htm"_s);
    mMainForm.helpOnF1(mAccountSettingsForm, u"arbeitszeitkonto.htm"_s);
    mMainForm.helpOnF1(mDaysOffForm, u"arbeitszeitkonto.htm"_s);
    mMainForm.helpOnF1(mRestoreForm, u"datenbank.htm"_s);
}

void TProgram::endSession() {
    // A question or menu open stands for a handler further down the stack: it is answered as
    // Escape answers it, and the end comes once that handler has had its time to finish.
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *modal = QApplication::activeModalWidget();
    if (popup || qobject_cast<QDialog *>(modal)) {
        if (popup)
            popup->close();
        else if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->escapeButton())
            box->escapeButton()->click();
        else
            static_cast<QDialog *>(modal)->reject();
        QTimer::singleShot(50, &mMainForm, guarded([this] { endSession(); }));
        return;
    }
    if (const std::optional<EntryDraft> draft = mDatenForm.draft())
        TSettings::storeDraft(*draft);
    // Nothing half-typed is written on the way out.
    if (mDatenForm.isVisible())
        mDatenForm.PVOfficeButton88Click();
    mMainForm.endProgram();
}
