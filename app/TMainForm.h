#pragma once

#include "app/Desktop.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class QStackedWidget;
class TAccountOverview;
class TDM;
class TDataSet;
class TEditorWindow;
class THelpWindow;
class TMovedDatabase;
class TNavigationMenu;
class TPeriodOverview;
class TLawOverview;
class TPayrollOverview;
class TPVOfficeButton;
class TSettlementOverview;

// The main window: the navigation column, the five view tabs and their overview pages.
// Creation reads the stored settings, the first showing opens the database and restores the
// view, closing stores settings, column layouts and view state.
class TMainForm : public QWidget {
    Q_OBJECT

public:
    // desktop: the file dialogs and the opening of addresses.
    TMainForm(TDM &dm, Desktop desktop);
    ~TMainForm() override;

    QString DatabaseFolder; // empty or ending in a separator
    QString ProgramFolder;
    bool FirstShowPending = false;
    bool TotalPending = false; // the total of all entries, held until the rows are painted
    std::array<QString, 8> WochentagsAufschlag; // index 1 = Sunday … 7 = Saturday

    TNavigationMenu *Panel1;
    TPVOfficeButton *PVOfficeButton16; // background of the right part
    TPVOfficeButton *PVOfficeButton86; // the tab strip
    TPVOfficeButton *PVOfficeButton87; // "Zeitraumübersicht"
    TPVOfficeButton *PVOfficeButton88; // "Abrechnungsübersicht"
    TPVOfficeButton *PVOfficeButton89; // "Arbeitszeitkonto"
    TPVOfficeButton *PVOfficeButton90; // "Zuschläge"
    TPVOfficeButton *PVOfficeButton91; // "Arbeitszeitgesetz"
    QStackedWidget *PageControl1;
    TPeriodOverview *TabSheet2;     // "Deckblatt"
    TSettlementOverview *TabSheet1; // "Abrechnung"
    TAccountOverview *TabSheet3;    // "Arbeitszeitkonto"
    TPayrollOverview *TabSheet4;    // "Zuschläge"
    TLawOverview *TabSheet5;        // "Arbeitszeitgesetz"

    static const QStringList DatenFeldnamen;
    static const QStringList DatenTitel;
    static const QStringList AbrechnFeldnamen;
    static QString settlementColumnTitle(const QString &fieldName);

    // An information box centred on the active window.
    static void MessageDlgCtr(const QString &text);
    // Shown at start-up when table Ansicht holds no row.
    static QString missingViewStateText();
    // Said at the start on a database file that can only be read.
    static QString readOnlyStartText(const QString &file);

    void PVOfficeButton1Click();
    void PVOfficeButton32Click();
    void PVOfficeButton4Click();
    void PVOfficeButton34Click();
    void PVOfficeButton87Click();
    void PVOfficeButton88Click();
    void PVOfficeButton89Click();
    void PVOfficeButton90Click();
    void PVOfficeButton91Click();
    void Label24Click();
    void Label27Click();
    // The help at page (a file of the help, e.g. "zeitraum.htm"): the own help window, on
    // Windows sdx.chm in the program folder; a message when it cannot be opened.
    void showHelp(const QString &page);
    // F1 in window (a dialog) opens the help at page.
    void helpOnF1(QWidget &window, const QString &page);
    THelpWindow *helpWindow() const { return mHelpWindow.get(); } // null until first opened
    void Label29Click();
    void Label28Click();
    // The file under the connection is another now (a restored copy): the weekday surcharges,
    // the category choosers and every page are read from it again. Throws EDatabaseError.
    void databaseReplaced();
    // Ends the program as "Programm beenden" does (window, view state and column layouts
    // stored), whatever window is open: for an end from outside, which cannot be refused.
    void endProgram();
    // "Was im Fenster „Neuer Eintrag“ eingegeben ist, …": asked on the second close request
    // while those windows, the topmost first, hold the main window.
    static QString discardQuestion(const QStringList &windowTitles);
    // Asked before every write and at the end while the database file is out of reach.
    TMovedDatabase &movedDatabase() { return *mMoved; }

signals:
    // The commands of the navigation column, the pages and the shortcuts, carried out by the
    // windows TProgram connects.
    void addEntryRequested();        // "Eintrag hinzufügen"
    void changeEntryRequested();     // "Eintrag ändern"
    void copyEntryRequested();       // "Eintrag kopieren"
    void deleteEntryRequested();     // "Eintrag löschen"
    void categoryListRequested();    // the category list dialog
    void surchargesRequested();      // the weekday surcharge dialog
    void restoreRequested();         // "Sicherung wiederherstellen…"
    void accountSettingsRequested(); // the working-time account's settings
    void daysOffRequested();         // the working-time account's days off
    void printPeriodRequested();
    void printSettlementRequested();
    void printAccountRequested();
    void printPayrollRequested(); // the surcharge page's print
    void printLawRequested();     // the print of the page "Arbeitszeitgesetz"
    void infoRequested();         // the info window
    // The first showing opened the database and the pages show it.
    void started();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab that no control took, and the arrow keys, Home and End on a
    // page tab, switch pages as a tab widget does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    // withoutSaving: the file moved away and the person ends without saving it again; only the
    // per-user settings are stored.
    void FormCloseQuery(bool withoutSaving);
    void startUp();
    void readMasterData();
    void takeWeekdaySurcharges(TDataSet &aufschlaege); // from its current row
    void restoreColumns();
    void restoreViewState();
    void restoreAccountView();
    void storeColumns();
    void storeViewState();
    void chooseFolderAtStart();   // the machine-wide folder holds no database
    void askForDatabaseAtStart(); // no database where the program looks by itself
    // The moved database was saved into folder: the next start opens it there.
    void databaseSavedElsewhere(const QString &folder);
    // The file the user chooses in the desktop's file dialog until it is a database the program
    // can open; "" when cancelled. Each unusable one is said.
    QString chooseUsableDatabase(QWidget *parent, const QString &startFolder);
    void showEndWithoutDatabase();
    // The page tabs of the tab strip from left to right; the n-th shows page n.
    QList<TPVOfficeButton *> pageTabs() const;
    // Shows the page of the tab at index (clamped), as a click on the tab does; the focus moves
    // with it when it was on a tab.
    void showTab(qsizetype index);
    // The tab strip is one stop of the Tab key: the tab of the page shown.
    void updateTabStops();
    // A close request while a dialog holds this window: the dialog comes to the front; asked
    // again while an editor window stays open, its input may be discarded to end the program.
    void blockedCloseRequested();

    TDM &mDM;
    Desktop mDesktop;
    bool mStarted = false; // the first showing's start-up work ran to its end
    std::unique_ptr<THelpWindow> mHelpWindow;
    std::unique_ptr<TMovedDatabase> mMoved;
    QPointer<TEditorWindow> mBroughtForward; // by a close request, until it is hidden
};
