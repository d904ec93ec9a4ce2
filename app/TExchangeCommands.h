#pragma once

#include "store/TEntryImport.h"

#include <QObject>
#include <QString>

#include <functional>

class TDM;
class TImportDialog;
class TMainForm;

// "Exportieren …" on the overview pages and the account page writes what the page shows as a
// CSV file; "Importieren …" on the period page reads entries from a CSV file or a Timewarrior
// export, shows the preview and stores the entries after confirmation. The main window must outlive
// this object.
class TExchangeCommands : public QObject {
    Q_OBJECT

public:
    TExchangeCommands(TDM &dm, TMainForm &mainForm);

    // The file dialogs; "" means cancelled. Replaceable in tests.
    std::function<QString(QWidget *parent, const QString &suggested)> saveFileName;
    std::function<QString(QWidget *parent)> openFileName;
    // Shows the preview; true when the user confirms. Defaults to exec().
    std::function<bool(TImportDialog &dialog)> confirm;

    void exportPeriod();
    void exportSettlement();
    void exportAccount();
    void exportPayroll();
    void exportLaw();
    void importEntries();

private:
    void writeFile(const QByteArray &contents, const QString &title);
    void takeNewCategories();
    // Into the preview: the findings of the Arbeitszeitgesetz the rows would make, when checked.
    void countLawFindings(TEntryImport::Preview &preview);

    TDM &mDM;
    TMainForm &mMainForm;
};
