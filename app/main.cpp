#include "app/TApplication.h"
#include "app/TInfoForm.h"
#include "app/TMainForm.h"
#include "store/TDM.h"

int main(int argc, char *argv[]) {
    TApplication application(argc, argv);
    // The data module holds no open connection until the main window's first showing.
    TDM DM;
    TMainForm MainForm(DM);
    TInfoForm InfoForm(&MainForm);
    MainForm.InfoForm = &InfoForm;
    MainForm.show();
    return TApplication::exec();
}
