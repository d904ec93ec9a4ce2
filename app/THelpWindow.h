#pragma once

#include "app/THelpSearch.h"
#include "app/THelpSitemap.h"

#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

// The program's own help window: the German help pages with their contents, index and
// full-text search, links between the pages, back and forward. Used where no viewer for
// sdx.chm can be relied on (everywhere but Windows). A main window of its own, so that a screen
// reader meets it as a window; Escape and Ctrl+W close it.
class THelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // The folder of the help pages for the program in programFolder: share/stundix-light/help
    // of the installation (or of the build tree) it runs from. Empty when it holds no help.
    static QString helpFolder(const QString &programFolder);

    // Reads contents, index and pages from folder. False, with a German message in *error,
    // when folder holds no help.
    bool load(const QString &folder, QString *error);
    // Shows page (a file of the help folder, e.g. "zeitraum.htm") and brings the window up.
    void showPage(const QString &page);
    // The file of the page shown, e.g. "zeitraum.htm".
    QString currentPage() const;

    QPushButton *BackButton;
    QPushButton *ForwardButton;
    QPushButton *HomeButton;
    QTabWidget *Tabs;
    QTreeWidget *Contents;
    QLineEdit *IndexEdit;
    QListWidget *IndexList;
    QLineEdit *SearchEdit;
    QPushButton *SearchButton;
    QListWidget *SearchList;
    QTextBrowser *Browser;

private:
    void fillContents(const std::vector<THelpSitemap::Entry> &entries, QTreeWidgetItem *parent);
    void fillIndex(const std::vector<THelpSitemap::Entry> &entries, const QString &prefix);
    void IndexEditChanged(const QString &text);
    void SearchButtonClick();
    void BrowserSourceChanged(const QUrl &source);

    QString mFolder;
    THelpSearch mSearch;
    QStringList mSearchWords; // of the last search, found on the page it opens
    bool mPlaced = false;
};
