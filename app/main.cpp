#include "app/TApplication.h"
#include "app/TCommandLine.h"
#include "app/TInfoForm.h"
#include "app/TMainForm.h"
#include "editors/TRestoreForm.h"
#include "editors/TDaysOffForm.h"
#include "editors/TAccountSettingsForm.h"
#include "editors/TDatenForm.h"
#include "editors/TForm8.h"
#include "editors/TForm9.h"
#include "editors/TWTAForm.h"
#include "reports/TAccountPrint.h"
#include "reports/TPRNForm.h"
#include "reports/TPrintCommands.h"
#include "store/TDM.h"
#include "views/TAccountOverview.h"
#include "widgets/ErrorBox.h"

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    // The command line first, without a window: "--help" answers without a display, too.
    {
        QCoreApplication core(argc, argv);
        TApplication::setUp(core);
        if (const std::optional<TCommandLine::Answer> answer =
                TCommandLine::process(QCoreApplication::arguments())) {
            std::fputs(answer->out.toLocal8Bit().constData(), stdout);
            std::fputs(answer->err.toLocal8Bit().constData(), stderr);
            return answer->exitCode;
        }
    }
    TApplication application(argc, argv);
    // The data module holds no open connection until the main window's first showing.
    TDM DM;
    TMainForm MainForm(DM);
    TDatenForm DatenForm(DM, &MainForm, *MainForm.TabSheet2, MainForm.WochentagsAufschlag);
    TPRNForm PRNForm;
    TWTAForm WTAForm(DM, &MainForm);
    TInfoForm InfoForm(&MainForm);
    TForm8 Form8(DM, &MainForm, *MainForm.TabSheet2, *MainForm.TabSheet1);
    TForm9 Form9(DM, &MainForm, Form8);
    TAccountSettingsForm AccountSettingsForm(DM, &MainForm);
    TDaysOffForm DaysOffForm(DM, &MainForm);
    TRestoreForm RestoreForm(DM.ADOConnection1, &MainForm);
    TPrintCommands PrintCommands(DM, PRNForm, *MainForm.TabSheet2, *MainForm.TabSheet1);
    TAccountPrint AccountPrint(*MainForm.TabSheet3, PrintCommands);

    MainForm.InfoForm = &InfoForm;
    DatenForm.Form8 = &Form8;
    MainForm.addEntry = [&DatenForm] {
        DatenForm.addEntry();
    };
    MainForm.changeEntry = [&DatenForm] {
        DatenForm.changeEntry();
    };
    MainForm.copyEntry = [&DatenForm] {
        DatenForm.copyEntry();
    };
    MainForm.deleteEntry = [&DatenForm] {
        DatenForm.deleteEntry();
    };
    MainForm.openCategoryList = [&Form9] {
        Form9.open();
    };
    MainForm.openSurcharges = [&WTAForm] {
        WTAForm.open();
    };
    MainForm.openRestore = [&RestoreForm] {
        RestoreForm.open();
    };
    QObject::connect(&RestoreForm, &TRestoreForm::restored, &MainForm,
                     guarded([&MainForm] { MainForm.databaseReplaced(); }));
    MainForm.openAccountSettings = [&AccountSettingsForm] {
        AccountSettingsForm.open();
    };
    MainForm.openDaysOff = [&DaysOffForm] {
        DaysOffForm.open();
    };
    // The account page shows what the dialogs changed.
    const auto refreshAccount = guarded([&MainForm] {
        if (MainForm.TabSheet3->isVisible())
            MainForm.TabSheet3->refresh();
    });
    QObject::connect(&AccountSettingsForm, &TAccountSettingsForm::saved, MainForm.TabSheet3,
                     refreshAccount);
    QObject::connect(&DaysOffForm, &TDaysOffForm::changed, MainForm.TabSheet3, refreshAccount);
    MainForm.printAccount = [&AccountPrint] {
        AccountPrint.print();
    };
    MainForm.printPeriod = [&PrintCommands] {
        PrintCommands.PVOfficeButton3Click();
    };
    MainForm.printSettlement = [&PrintCommands] {
        PrintCommands.PVOfficeButton7Click();
    };

    MainForm.helpOnF1(DatenForm, u"eintraege.htm"_s);
    MainForm.helpOnF1(WTAForm, u"aufschlaege.htm"_s);
    MainForm.helpOnF1(Form8, u"kategorien.htm"_s);
    MainForm.helpOnF1(Form9, u"kategorien.htm"_s);
    MainForm.helpOnF1(InfoForm, u"info.htm"_s);
    MainForm.helpOnF1(AccountSettingsForm, u"arbeitszeitkonto.htm"_s);
    MainForm.helpOnF1(DaysOffForm, u"arbeitszeitkonto.htm"_s);

    MainForm.show();
    return TApplication::exec();
}
