#pragma once

#include "editors/TEditorWindow.h"
#include "rules/Clock.h"
#include "store/BackupRestore.h"

#include <QDateTime>

class QTreeWidget;
class TConnection;
class TPVOfficeButton;

// "Sicherung wiederherstellen": the daily copies of the open database with their date, time,
// number of entries and newest entry's date, and after them the states kept by earlier
// restores; the chosen one, after a question that compares its entries with the file's, takes
// the place of the database file, which is kept beside it and listed here from then on.
class TRestoreForm : public TEditorWindow {
    Q_OBJECT

public:
    // The connection must outlive the dialog; clock names the kept file.
    TRestoreForm(TConnection &connection, QWidget *mainWindow, Clock clock);

    TPVOfficeButton *PVOfficeButton86; // title
    QTreeWidget *CopyList;
    TPVOfficeButton *PVOfficeButton1;  // "Wiederherstellen"
    TPVOfficeButton *PVOfficeButton88; // "Schließen"

    // Lists the copies and shows the dialog over the main window.
    void open();
    void PVOfficeButton1Click(); // restores the chosen copy
    void PVOfficeButton88Click();

    static QString noCopiesText();
    // current: the entries the file holds now (-1 when unknown).
    static QString restoreQuestion(const BackupRestore::Copy &copy, int current,
                                   const QString &aside);
    // "Sicherung: 0 Einträge — jetzt: 17 Einträge"
    static QString countsText(int copy, int current);

signals:
    // The file now holds the restored copy; the views show it once they are refreshed.
    void restored();

protected:
    void cancelByClose() override;

private:
    void addRow(const BackupRestore::Copy &copy);

    TConnection &mConnection;
    QWidget *mMainWindow;
    Clock mClock;
};
