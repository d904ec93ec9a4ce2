/*
 * Shows the help pages in a text browser beside three tabs: contents tree, keyword index and
 * full-text search. load() has to succeed first; it fills the tree, the index list and the search
 * from one folder. Items in the tree and both lists carry their page under pageRole, and opening
 * one leads to showPage(), which sets the browser's source and brings the window up. The browser's
 * sourceChanged signal then updates the window title and the selection in the contents, so links
 * and the history buttons keep them in step too.
 */
#include "app/THelpWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int pageRole = Qt::UserRole;
const QString startPage = u"index.htm"_s;

// A file that cannot be opened reads as empty text; load() relies on this, as empty text parses to
// no entries.
QString readText(const QString &file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// "kategorien.htm#aktiv" -> "kategorien.htm"
QString fileOf(const QString &page) {
    return page.section(u'#', 0, 0);
}

} // namespace

// Most widgets are created without a parent. The layouts, the tab widget, the splitter and
// setCentralWidget() take them over, so the window deletes them with itself.
THelpWindow::THelpWindow(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(u"Hilfe"_s);
    resize(900, 640);

    BackButton = new QPushButton(u"Zurück"_s);
    ForwardButton = new QPushButton(u"Vorwärts"_s);
    HomeButton = new QPushButton(u"Startseite"_s);
    BackButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    ForwardButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    BackButton->setShortcut(QKeySequence::Back);
    ForwardButton->setShortcut(QKeySequence::Forward);
    // Both stay disabled until the browser reports, through backwardAvailable and
    // forwardAvailable, that there is history to move through.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addWidget(HomeButton);
    buttons->addStretch();

    Contents = new QTreeWidget;
    Contents->setHeaderHidden(true);
    Contents->setAccessibleName(u"Inhalt"_s);

    IndexEdit = new QLineEdit;
    IndexEdit->setPlaceholderText(u"Stichwort"_s);
    IndexEdit->setAccessibleName(u"Stichwort"_s);
    IndexList = new QListWidget;
    IndexList->setAccessibleName(u"Index"_s);
    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(new QLabel(u"Gesuchtes Stichwort:"_s));
    indexLayout->addWidget(IndexEdit);
    indexLayout->addWidget(IndexList);

    SearchEdit = new QLineEdit;
    SearchEdit->setPlaceholderText(u"Suchbegriffe"_s);
    SearchEdit->setAccessibleName(u"Suchbegriffe"_s);
    SearchButton = new QPushButton(u"Suchen"_s);
    SearchList = new QListWidget;
    SearchList->setAccessibleName(u"Gefundene Seiten"_s);
    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(new QLabel(u"Gesuchte Wörter:"_s));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(SearchEdit);
    searchRow->addWidget(SearchButton);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(SearchList);

    Tabs = new QTabWidget;
    Tabs->addTab(Contents, u"Inhalt"_s);
    Tabs->addTab(indexPage, u"Index"_s);
    Tabs->addTab(searchPage, u"Suche"_s);

    Browser = new QTextBrowser;
    // Links to web addresses go to the desktop's program; links between the help pages still open
    // in this browser.
    Browser->setOpenExternalLinks(true);
    Browser->setAccessibleName(u"Hilfeseite"_s);

    auto *splitter = new QSplitter;
    splitter->addWidget(Tabs);
    splitter->addWidget(Browser);
    // Extra width goes to the page when the window grows, not to the tabs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);

    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(HomeButton, &QPushButton::clicked, this, [this] { showPage(startPage); });
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::sourceChanged, this, &THelpWindow::BrowserSourceChanged);
    // A heading has no page, so a click on it opens nothing.
    const auto openContentsItem = [this](QTreeWidgetItem *item) {
        if (const QString page = item->data(0, pageRole).toString(); !page.isEmpty())
            showPage(page);
    };
    // Activation covers the keyboard and clicking the mouse. If one action raises both signals,
    // the second call finds the page already set and does not load it again.
    connect(Contents, &QTreeWidget::itemActivated, this, openContentsItem);
    connect(Contents, &QTreeWidget::itemClicked, this, openContentsItem);
    const auto openIndexItem = [this](QListWidgetItem *item) {
        showPage(item->data(pageRole).toString());
    };
    connect(IndexEdit, &QLineEdit::textChanged, this, &THelpWindow::IndexEditChanged);
    // Return opens the row that IndexEditChanged() has selected; without a match there is no
    // current row and nothing happens.
    connect(IndexEdit, &QLineEdit::returnPressed, this, [this, openIndexItem] {
        if (QListWidgetItem *item = IndexList->currentItem())
            openIndexItem(item);
    });
    connect(IndexList, &QListWidget::itemActivated, this, openIndexItem);
    connect(IndexList, &QListWidget::itemClicked, this, openIndexItem);
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // The numbers follow the order of the addTab() calls above: 0 is the contents, 1 the
        // index, 2 the search.
        if (tab == 1)
            IndexEdit->setFocus();
        else if (tab == 2)
            SearchEdit->setFocus();
    });
    connect(SearchEdit, &QLineEdit::returnPressed, this, &THelpWindow::SearchButtonClick);
    connect(SearchButton, &QPushButton::clicked, this, &THelpWindow::SearchButtonClick);
    const auto openHit = [this](QListWidgetItem *item) {
        const QString page = item->data(pageRole).toString();
        // The line saying that nothing was found carries no page and must not open one.
        if (page.isEmpty())
            return;
        showPage(page);
        // Scrolled to the first search word and selected.
        for (const QString &word : mSearchWords) {
            // Every word is looked for from the top of the page, and the first one the browser
            // finds ends the loop.
            Browser->moveCursor(QTextCursor::Start);
            if (Browser->find(word))
                break;
        }
    };
    connect(SearchList, &QListWidget::itemActivated, this, openHit);
    connect(SearchList, &QListWidget::itemClicked, this, openHit);
}

// The folder counts as help only if it holds sdx.hhc, the file load() needs for the contents;
// otherwise the result is empty, which load() reports as an error.
QString THelpWindow::helpFolder(const QString &programFolder) {
    const QString folder =
        QDir::cleanPath(programFolder + u'/' + QString::fromUtf8(STUNDIX_HELP_RELATIVE_DIR));
    return QFileInfo::exists(folder + u"/sdx.hhc"_s) ? folder : QString();
}

// All checks come before the first change, so a failed load leaves the window's folder, lists and
// search as they were. On failure the message is written through error, which has to point to a
// string.
bool THelpWindow::load(const QString &folder, QString *error) {
    const QDir dir(folder);
    // QDir takes an empty name for the working folder, so an empty folder is kept from reading a
    // file that happens to lie there.
    const QString contents = folder.isEmpty() ? QString() : readText(dir.filePath(u"sdx.hhc"_s));
    const std::vector<THelpSitemap::Entry> entries = THelpSitemap::parse(contents);
    if (entries.empty() || !QFileInfo::exists(dir.filePath(startPage))) {
        *error = u"Die Hilfe konnte nicht geöffnet werden: Ihre Seiten wurden nicht gefunden%1. "
                 "Bitte das Programm neu installieren."_s.arg(
                     folder.isEmpty() ? QString()
                                      : u" (Ordner „%1“)"_s.arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    mFolder = dir.absolutePath();
    Browser->setSearchPaths({mFolder});
    Contents->clear();
    fillContents(entries, nullptr);
    IndexList->clear();
    // A missing sdx.hhk is no error: it parses to no entries and leaves the index empty.
    fillIndex(THelpSitemap::parse(readText(dir.filePath(u"sdx.hhk"_s))), QString());
    // Starts from an empty search, or loading again would add every page a second time.
    mSearch = THelpSearch();
    for (const QString &page : dir.entryList({u"*.htm"_s, u"*.html"_s}, QDir::Files, QDir::Name))
        mSearch.addPage(page, readText(dir.filePath(page)));
    return true;
}

void THelpWindow::fillContents(const std::vector<THelpSitemap::Entry> &entries,
                               QTreeWidgetItem *parent) {
    for (const THelpSitemap::Entry &entry : entries) {
        // Without a parent the item goes to the top level of the tree; the recursion below passes
        // the item on as parent for its sub-entries.
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Contents);
        item->setText(0, entry.name);
        item->setData(0, pageRole, entry.page);
        fillContents(entry.children, item);
        // Only entries with sub-entries are open; a leaf reported as expanded misleads a
        // screen reader.
        item->setExpanded(!entry.children.empty());
    }
}

// Sub-entries show under their entry's name, as "Kategorie, neue".
void THelpWindow::fillIndex(const std::vector<THelpSitemap::Entry> &entries,
                            const QString &prefix) {
    for (const THelpSitemap::Entry &entry : entries) {
        const QString name = prefix.isEmpty() ? entry.name : prefix + u", "_s + entry.name;
        // An entry without a page gets no row, but its name still prefixes its sub-entries: a bare
        // "Kategorie" with the child "neue" gives just the row "Kategorie, neue".
        if (!entry.page.isEmpty()) {
            auto *item = new QListWidgetItem(name, IndexList);
            item->setData(pageRole, entry.page);
        }
        fillIndex(entry.children, name);
    }
}

// Works after a successful load(), which sets mFolder. A page that does not exist is replaced by
// the start page, so the caller always gets a window with something to read.
void THelpWindow::showPage(const QString &page) {
    const QString file = QDir(mFolder).filePath(fileOf(page));
    QUrl url =
        QUrl::fromLocalFile(QFileInfo::exists(file) ? file : QDir(mFolder).filePath(startPage));
    // "kategorien.htm#aktiv" opens kategorien.htm at the anchor "aktiv". If the file is missing,
    // the anchor is dropped, as it would mean nothing on the start page.
    if (page.contains(u'#') && QFileInfo::exists(file))
        url.setFragment(page.section(u'#', 1));
    // A page already shown is not set again; the window is still brought to the front below.
    if (Browser->source() != url)
        Browser->setSource(url);
    if (!isVisible() && !mPlaced) {
        // The first time in the middle of the screen, so all of it is seen.
        move(screen()->availableGeometry().center() - rect().center());
        // Later showings leave the window where the user put it.
        mPlaced = true;
    }
    show();
    // Takes away the minimized state alone, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

QString THelpWindow::currentPage() const {
    // The local file path leaves out the anchor, so this is the bare file name.
    return QFileInfo(Browser->source().toLocalFile()).fileName();
}

void THelpWindow::IndexEditChanged(const QString &text) {
    // The first entry that begins with the text, as in an index of a book.
    for (int row = 0; row < IndexList->count(); ++row) {
        // Empty text is the beginning of every name and so selects the first row.
        if (IndexList->item(row)->text().startsWith(text.trimmed(), Qt::CaseInsensitive)) {
            IndexList->setCurrentRow(row);
            IndexList->scrollToItem(IndexList->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    }
    // Clears the selection, so that Return does not open a row left from earlier text.
    IndexList->setCurrentRow(-1);
}

// The words are kept because openHit() looks for them on the page chosen later; a new search
// replaces them together with the list.
void THelpWindow::SearchButtonClick() {
    SearchList->clear();
    mSearchWords = THelpSearch::words(SearchEdit->text());
    const std::vector<THelpSearch::Hit> hits = mSearch.find(SearchEdit->text());
    for (const THelpSearch::Hit &hit : hits) {
        auto *item = new QListWidgetItem(hit.title, SearchList);
        item->setData(pageRole, hit.page);
    }
    // A query without words leaves the list empty. The message item gets no page, by which
    // openHit() tells it from a hit.
    if (hits.empty() && !mSearchWords.isEmpty())
        new QListWidgetItem(u"Keine Seite enthält alle gesuchten Wörter."_s, SearchList);
}

void THelpWindow::BrowserSourceChanged(const QUrl &source) {
    setWindowTitle(Browser->documentTitle().isEmpty() ? u"Hilfe"_s
                                                      : u"Hilfe: "_s + Browser->documentTitle());
    // The contents follow the page shown.
    const QString page = QFileInfo(source.toLocalFile()).fileName();
    // Anchors are ignored, so the first entry for the file is selected. Setting the current item
    // raises neither the clicked nor the activated signal and thus opens no page. Without a match
    // the selection stays.
    for (QTreeWidgetItemIterator it(Contents); *it; ++it) {
        if (fileOf((*it)->data(0, pageRole).toString()) == page) {
            Contents->setCurrentItem(*it);
            return;
        }
    }
}
