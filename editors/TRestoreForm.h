#pragma once

#include "editors/TEditorWindow.h"
#include "rules/Clock.h"

#include <QDateTime>

class QTreeWidget;
class TConnection;
class TPVOfficeButton;

// "Sicherung wiederherstellen": the daily copies of the open database with their date, time,
// number of entries and newest entry's date; the chosen one, after a question, takes the
// place of the database file, which is kept beside it.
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
    static QString restoreQuestion(const QDateTime &made, const QString &aside);

signals:
    // The file now holds the restored copy; the views show it once they are refreshed.
    void restored();

protected:
    void cancelByClose() override;

private:
    TConnection &mConnection;
    QWidget *mMainWindow;
    Clock mClock;
};
