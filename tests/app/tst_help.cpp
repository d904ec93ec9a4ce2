/*
 * Tests the help in three layers: the parser that turns sitemap HTML into a tree of entries, the
 * word search over pages, and the window that joins them with a browser. Parser and search get
 * small texts made here, while other tests read the help files that ship and check that index,
 * anchors and headings agree. The window tests load the built help folder first and then call
 * showPage, type, press keys or click as a user would. They check the result through the current
 * page, the lists and the browser.
 */
#include "app/THelpSearch.h"
#include "app/THelpSitemap.h"
#include "app/THelpWindow.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

using Entry = THelpSitemap::Entry;
using Entries = std::vector<Entry>;

// Returns an empty string if the file cannot be read, so a missing page shows up as a failed check
// on its text.
QString readSource(const QString &name) {
    QFile file(QStringLiteral(STUNDIX_HELP_SOURCE_DIR) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Builds one sitemap item. Without local the Local parameter is left out altogether, which is how
// a heading without a page is written. The name goes in as it is, so entities are up to the
// caller.
QString object(const QString &name, const QString &local = {}) {
    QString text =
        u"<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"%1\">\n"_s.arg(name);
    if (!local.isEmpty())
        text += u"<param name=\"Local\" value=\"%1\">\n"_s.arg(local);
    return text + u"</OBJECT>\n"_s;
}

// Names of the given level alone; sub-entries are not visited.
QStringList names(const Entries &entries) {
    QStringList result;
    for (const Entry &entry : entries)
        result << entry.name;
    return result;
}

// Keeps the order of the hits, so a comparison with the result checks the ranking too.
QStringList pages(const std::vector<THelpSearch::Hit> &hits) {
    QStringList result;
    for (const THelpSearch::Hit &hit : hits)
        result << hit.page;
    return result;
}

QStringList texts(const QListWidget &list) {
    QStringList result;
    for (int row = 0; row < list.count(); ++row)
        result << list.item(row)->text();
    return result;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a slot with the one of the same name ending in _data and runs the test once for
    // each row. The column names there must match those in QFETCH.
    void sitemap_data();
    void sitemap();
    void shippedContentsAndIndex();
    void indexKeywordsOpenTheirSections();
    void search_data();
    void search();
    void searchOrdersByHits();
    void helpFolderBesideTheProgram();
    void windowShowsContentsAndPages();
    void indexFindsAKeyword();
    void indexKeywordOpensItsSection();
    void escapeAndCtrlWClose_data();
    void escapeAndCtrlWClose();
    void screenReaderMeetsAWindow();
    void searchFindsUmlautsAndOpensThePage();
    void backAndForward();
    void missingHelpIsReported_data();
    void missingHelpIsReported();
};

void TestHelp::sitemap_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<Entries>("entries");

    // An object of another type, which stands at the head of a sitemap and also carries a param.
    // The parser has to tell it apart by its type.
    const QString properties =
        u"<OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\">"
        "</OBJECT>"_s;
    QTest::newRow("flat") << u"<UL>"_s + object(u"Überblick"_s, u"index.htm"_s) +
                                 object(u"Drucken"_s, u"drucken.htm"_s) + u"</UL>"_s
                          << Entries{{u"Überblick"_s, u"index.htm"_s, {}},
                                     {u"Drucken"_s, u"drucken.htm"_s, {}}};
    QTest::newRow("site properties are no entry")
        << properties + u"<UL>"_s + object(u"A"_s, u"a.htm"_s) + u"</UL>"_s
        << Entries{{u"A"_s, u"a.htm"_s, {}}};
    // An inner list belongs to the entry just before it: Eins and Zwei become children of Kapitel,
    // and after the inner list closes, Ende is back on the top level. The tags are in small
    // letters here, in capitals in the other rows.
    QTest::newRow("nested, a heading without page")
        << u"<ul>"_s + object(u"Kapitel"_s) + u"<ul>"_s + object(u"Eins"_s, u"1.htm#a"_s) +
               object(u"Zwei"_s, u"2.htm"_s) + u"</ul>"_s + object(u"Ende"_s, u"e.htm"_s) +
               u"</ul>"_s
        << Entries{{u"Kapitel"_s, {}, {{u"Eins"_s, u"1.htm#a"_s, {}}, {u"Zwei"_s, u"2.htm"_s, {}}}},
                   {u"Ende"_s, u"e.htm"_s, {}}};
    // The stored name is plain text: &amp; and &quot; have become & and ".
    QTest::newRow("entities") << u"<UL>"_s + object(u"Von &amp; Bis &quot;x&quot;"_s, u"a.htm"_s) +
                                     u"</UL>"_s
                              << Entries{{u"Von & Bis \"x\""_s, u"a.htm"_s, {}}};
    // An item with a page but no name is dropped, since there would be nothing to show for it.
    QTest::newRow("entry without a name")
        << u"<UL>"_s + object(QString(), u"a.htm"_s) + u"</UL>"_s << Entries{};
    // Text without a sitemap gives an empty list, not an error, and so does an empty string.
    QTest::newRow("no sitemap") << u"<html><body><p>Text</p></body></html>"_s << Entries{};
    QTest::newRow("empty") << QString() << Entries{};
}

void TestHelp::sitemap() {
    QFETCH(QString, html);
    QFETCH(Entries, entries);
    QCOMPARE(THelpSitemap::parse(html), entries);
}

// The contents and index that ship: every entry opens a page that exists.
void TestHelp::shippedContentsAndIndex() {
    const Entries contents = THelpSitemap::parse(readSource(u"sdx.hhc"_s));
    QCOMPARE(names(contents).first(), u"Überblick"_s);
    QVERIFY(names(contents).contains(u"Aufschläge"_s));
    const QString indexSource = readSource(u"sdx.hhk"_s);
    const Entries index = THelpSitemap::parse(indexSource);
    QVERIFY2(index.size() > 20, qPrintable(QString::number(index.size())));
    // Every keyword of the file is an entry of its own, none swallowed by its neighbour.
    QCOMPARE(qsizetype(index.size()), indexSource.count(u"<param name=\"Name\""_s));
    for (const Entries *list : {&contents, &index}) {
        for (const Entry &entry : *list) {
            // What follows the # is a place within the page and no part of the file name: 1.htm#a
            // is looked up as 1.htm.
            QVERIFY2(QFile::exists(QStringLiteral(STUNDIX_HELP_SOURCE_DIR) + u'/' +
                                   entry.page.section(u'#', 0, 0)),
                     qPrintable(entry.name + u" -> "_s + entry.page));
            // A section named by an entry is there on its page.
            if (const QString anchor = entry.page.section(u'#', 1); !anchor.isEmpty()) {
                QVERIFY2(
                    readSource(entry.page.section(u'#', 0, 0)).contains(u"id=\""_s + anchor + u'"'),
                    qPrintable(entry.name + u" -> "_s + entry.page));
            }
        }
    }
}

// Every keyword of the index opens the section about it: its anchor stands on a heading, and the
// text of that heading's own section (up to the next heading of any level) names the keyword, so
// a keyword of a subsection does not open the section above it. Every heading has an anchor.
void TestHelp::indexKeywordsOpenTheirSections() {
    // A space or > must follow the digit, so the match is an opening heading tag; closing tags and
    // <hr> do not fit.
    static const QRegularExpression heading(uR"(<h[1-6][\s>])"_s);
    static const QRegularExpression word(uR"(\w+)"_s);
    // The text of the section that begins at the heading at from.
    const auto sectionText = [](const QString &source, qsizetype from) {
        // Starts three characters on, past the <h2 of the heading itself, which would otherwise be
        // found again and leave an empty section. If no further heading follows, the length −1
        // takes the rest of the page.
        const QRegularExpressionMatch next = heading.match(source, from + 3);
        QTextDocument text;
        text.setHtml(source.mid(from, next.hasMatch() ? next.capturedStart() - from : -1));
        // Collapsed blanks and small letters make a plain substring search possible, whatever line
        // breaks and capitals the source has.
        return text.toPlainText().simplified().toLower();
    };
    const Entries index = THelpSitemap::parse(readSource(u"sdx.hhk"_s));
    for (const Entry &entry : index) {
        const QString page = entry.page.section(u'#', 0, 0);
        const QString anchor = entry.page.section(u'#', 1);
        const QString source = readSource(page);
        // Without an anchor the entry opens the page at its main heading. With one, the id has to
        // sit in a heading tag, not in a paragraph or link. The anchor is escaped because it
        // becomes part of a pattern.
        const QRegularExpressionMatch on =
            QRegularExpression(anchor.isEmpty()
                                   ? u"<h1[\\s>]"_s
                                   : uR"(<h[1-6][^>]*\sid=")"_s +
                                         QRegularExpression::escape(anchor) + u"\"[^>]*>"_s)
                .match(source);
        QVERIFY2(on.hasMatch(), qPrintable(entry.name + u": no heading "_s + entry.page));
        const QString text = sectionText(source, on.capturedStart());
        // "Abbrechen (Eintragseditor)": the words before the parenthesis; "a / b": either;
        // each word at least by its first five letters ("Sortieren" in "sortiert").
        QString keyword = entry.name;
        keyword.remove(QRegularExpression(uR"(\s*\([^)]*\)$)"_s));
        bool named = false;
        // One alternative is enough, but all of its words must occur. "Sortieren" is looked for as
        // "sorti", which is found in "sortiert"; a word of five letters or fewer is looked for
        // whole.
        for (const QString &alternative : keyword.split(u" / "_s)) {
            bool all = true;
            for (const QRegularExpressionMatch &w : word.globalMatch(alternative.toLower()))
                all = all && text.contains(w.captured().left(5));
            named = named || all;
        }
        QVERIFY2(named, qPrintable(entry.name + u" -> "_s + entry.page + u": "_s + text.left(200)));
    }
    const QDir folder(QStringLiteral(STUNDIX_HELP_SOURCE_DIR));
    // The main heading is left out, because an entry without an anchor already leads there. The
    // whole tag is captured so that its attributes can be checked.
    static const QRegularExpression subheading(uR"(<h[2-6](\s[^>]*)?>)"_s);
    for (const QString &page : folder.entryList({u"*.htm"_s})) {
        // The blank before id keeps an attribute that merely ends in "id" from passing.
        for (const QRegularExpressionMatch &h : subheading.globalMatch(readSource(page)))
            QVERIFY2(h.captured().contains(u" id=\""_s), qPrintable(page + u": "_s + h.captured()));
    }
}

void TestHelp::search_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("one word") << u"Zeiterfassung"_s << QStringList{u"a.htm"_s};
    QTest::newRow("letter case") << u"zeiterfassung"_s << QStringList{u"a.htm"_s};
    QTest::newRow("umlaut") << u"Aufschläge"_s << QStringList{u"b.htm"_s};
    QTest::newRow("umlaut in capitals") << u"AUFSCHLÄGE"_s << QStringList{u"b.htm"_s};
    // The letter a followed by a combining diaeresis must find the single character ä of the page,
    // so both need the same normal form.
    QTest::newRow("umlaut decomposed") << u"Aufschla\u0308ge"_s << QStringList{u"b.htm"_s};
    // Page b.htm has "Größe", yet ss does not stand for ß and nothing is found.
    QTest::newRow("sharp s") << u"grösse"_s << QStringList{};
    // Page a.htm holds "Kategorien": a word is found inside a longer one as well.
    QTest::newRow("part of a longer word") << u"Kategorie"_s << QStringList{u"a.htm"_s, u"b.htm"_s};
    // Page a.htm has the category but not the other word, so it drops out.
    QTest::newRow("every word must be there")
        << u"Kategorie Aufschläge"_s << QStringList{u"b.htm"_s};
    QTest::newRow("punctuation between words")
        << u"Kategorie, Aufschläge!"_s << QStringList{u"b.htm"_s};
    // The word occurs on a.htm solely as a tag name, which must not count.
    QTest::newRow("markup is not text") << u"strong"_s << QStringList{};
    // The page spells the word with &ouml; and &szlig;, so entities have to be resolved before the
    // search.
    QTest::newRow("entity read as its character") << u"Größe"_s << QStringList{u"b.htm"_s};
    // Blanks and a comma contain no word. Such a query must find nothing, although every page
    // meets an empty condition.
    QTest::newRow("nothing asked") << u"  , "_s << QStringList{};
    QTest::newRow("not there") << u"Urlaub"_s << QStringList{};
}

void TestHelp::search() {
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    THelpSearch search;
    search.addPage(u"a.htm"_s, u"<html><head><title>A</title></head><body><p>Zeiterfassung mit "
                               "<strong>Kategorien</strong></p></body></html>"_s);
    search.addPage(u"b.htm"_s, u"<html><head><title>B</title></head><body><p>Die Aufschläge "
                               "einer Kategorie, ihre Gr&ouml;&szlig;e</p></body></html>"_s);
    // Both pages have one hit for "Kategorie", and the expected list fixes their order too.
    QCOMPARE(pages(search.find(query)), found);
}

void TestHelp::searchOrdersByHits() {
    THelpSearch search;
    search.addPage(u"one.htm"_s, u"<title>Einmal</title><p>Drucken</p>"_s);
    search.addPage(u"three.htm"_s, u"<title>Dreimal</title><p>Drucken, drucken, DRUCKEN</p>"_s);
    // A page without a title is listed under its file name.
    search.addPage(u"other.htm"_s, u"<p>Drucken</p>"_s);
    const std::vector<THelpSearch::Hit> hits = search.find(u"drucken"_s);
    // Most hits first: three, then one and one. Letter case makes no difference to the count. The
    // outer parentheses are needed because the preprocessor would split the braced list at its
    // commas into further macro arguments.
    QCOMPARE(hits, (std::vector<THelpSearch::Hit>{{u"three.htm"_s, u"Dreimal"_s, 3},
                                                  {u"one.htm"_s, u"Einmal"_s, 1},
                                                  {u"other.htm"_s, u"other.htm"_s, 1}}));
}

// The build tree has the layout of an installation: the program in app/, the pages in
// share/stundix-light/help.
void TestHelp::helpFolderBesideTheProgram() {
    const QString built = QStringLiteral(STUNDIX_HELP_BUILD_DIR);
    // The function returns a path without detours such as "..", so the built path is cleaned
    // before the comparison.
    QCOMPARE(THelpWindow::helpFolder(QStringLiteral(STUNDIX_PROGRAM_DIR)), QDir::cleanPath(built));
    QTemporaryDir elsewhere;
    // An empty folder has no help near it, and the answer is an empty string, which load() takes
    // as "no folder".
    QCOMPARE(THelpWindow::helpFolder(elsewhere.path()), QString());
}

void TestHelp::windowShowsContentsAndPages() {
    THelpWindow window;
    QString error;
    // The pages have to be loaded before one can be shown. On failure the reason is in error and
    // becomes the message of the test.
    QVERIFY2(window.load(QStringLiteral(STUNDIX_HELP_BUILD_DIR), &error), qPrintable(error));
    // Nothing here calls show(): showPage itself has to bring up the window.
    window.showPage(u"zeitraum.htm"_s);
    QVERIFY(window.isVisible());
    QCOMPARE(window.currentPage(), u"zeitraum.htm"_s);
    QVERIFY2(window.Browser->toPlainText().contains(u"Zeitraumübersicht"_s),
             qPrintable(window.Browser->toPlainText().left(200)));
    // The tree follows the page, so the entry of the page just shown is the current one.
    QCOMPARE(window.Contents->currentItem()->text(0), u"Zeitraumübersicht"_s);
    QCOMPARE(window.Contents->topLevelItem(0)->text(0), u"Überblick"_s);

    // Without the recursive flag this searches the top level alone.
    QTreeWidgetItem *item = window.Contents->findItems(u"Aufschläge"_s, Qt::MatchExactly).first();
    // Item views take mouse events on their viewport, and visualItemRect is given in its
    // coordinates; the tree itself would be the wrong target.
    QTest::mouseClick(window.Contents->viewport(), Qt::LeftButton, {},
                      window.Contents->visualItemRect(item).center());
    QCOMPARE(window.currentPage(), u"aufschlaege.htm"_s);
    QVERIFY(window.windowTitle().startsWith(u"Hilfe: "_s));

    // An unknown page shows the start page rather than nothing.
    window.showPage(u"gibtesnicht.htm"_s);
    QCOMPARE(window.currentPage(), u"index.htm"_s);
}

void TestHelp::indexFindsAKeyword() {
    THelpWindow window;
    QString error;
    QVERIFY2(window.load(QStringLiteral(STUNDIX_HELP_BUILD_DIR), &error), qPrintable(error));
    window.showPage(u"index.htm"_s);
    window.Tabs->setCurrentIndex(1);
    // Small letters must still lead to the entry with a capital, and the list has to follow the
    // typing before Return is pressed.
    QTest::keyClicks(window.IndexEdit, u"kategorie"_s);
    QListWidgetItem *current = window.IndexList->currentItem();
    QVERIFY(current);
    QVERIFY2(current->text().startsWith(u"Kategorie"_s), qPrintable(current->text()));
    QTest::keyClick(window.IndexEdit, Qt::Key_Return);
    // The row may carry a page with a section, such as page.htm#part, while currentPage() gives
    // the page alone.
    QCOMPARE(window.currentPage(), current->data(Qt::UserRole).toString().section(u'#', 0, 0));
}

// "Aufschlag berechnen" shows its section at the top of the page, not the page's start.
void TestHelp::indexKeywordOpensItsSection() {
    THelpWindow window;
    QString error;
    QVERIFY2(window.load(QStringLiteral(STUNDIX_HELP_BUILD_DIR), &error), qPrintable(error));
    // A low window makes the page longer than the view. If it all fitted, the scroll bar would
    // stay at 0 even for a section further down.
    window.resize(900, 400);
    window.showPage(u"index.htm"_s);
    window.Tabs->setCurrentIndex(1);
    window.IndexEdit->setText(u"Aufschlag berechnen"_s);
    QTest::keyClick(window.IndexEdit, Qt::Key_Return);
    QCOMPARE(window.currentPage(), u"eintraege.htm"_s);
    QVERIFY(window.Browser->verticalScrollBar()->value() > 0);
    // The text block near the upper left corner of the view is the one scrolled to the top.
    const QTextBlock top = window.Browser->cursorForPosition(QPoint(10, 10)).block();
    QVERIFY2(top.text().contains(u"So berechnet das Programm die Zeit"_s), qPrintable(top.text()));
}

void TestHelp::escapeAndCtrlWClose_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestHelp::escapeAndCtrlWClose() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    THelpWindow window;
    QString error;
    QVERIFY2(window.load(QStringLiteral(STUNDIX_HELP_BUILD_DIR), &error), qPrintable(error));
    window.showPage(u"index.htm"_s);
    // From the search field, where the keys are typed most.
    window.Tabs->setCurrentIndex(2);
    // Keys typed into a window that is not active may not reach its shortcuts, so the test waits
    // for it first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.SearchEdit, Qt::Key(key), modifiers);
    QVERIFY(!window.isVisible());
}

void TestHelp::screenReaderMeetsAWindow() {
    THelpWindow window;
    QString error;
    QVERIFY2(window.load(QStringLiteral(STUNDIX_HELP_BUILD_DIR), &error), qPrintable(error));
    window.showPage(u"index.htm"_s);
    // A screen reader announces the role, and the help should be met as a window, not as a dialog.
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    // Entries without sub-entries are neither expandable nor expanded.
    QTreeWidgetItem *leaf = window.Contents->findItems(u"Aufschläge"_s, Qt::MatchExactly).first();
    QCOMPARE(leaf->childCount(), 0);
    QVERIFY(!leaf->isExpanded());
    // The iterator visits every level: entries with children are open, the others are not marked
    // as expanded.
    for (QTreeWidgetItemIterator it(window.Contents); *it; ++it)
        QCOMPARE((*it)->isExpanded(), (*it)->childCount() > 0);
}

void TestHelp::searchFindsUmlautsAndOpensThePage() {
    THelpWindow window;
    QString error;
    QVERIFY2(window.load(QStringLiteral(STUNDIX_HELP_BUILD_DIR), &error), qPrintable(error));
    window.showPage(u"index.htm"_s);
    window.Tabs->setCurrentIndex(2);

    for (const QString &word : {u"Aufschlag"_s, u"Kategorie"_s, u"wöchentlich"_s}) {
        // QTest types no umlauts.
        window.SearchEdit->setText(word);
        QTest::keyClick(window.SearchEdit, Qt::Key_Return);
        QVERIFY2(window.SearchList->count() > 0, qPrintable(word));
        QListWidgetItem *first = window.SearchList->item(0);
        // A hit carries its page in the user data.
        QVERIFY2(!first->data(Qt::UserRole).toString().isEmpty(), qPrintable(first->text()));
        QTest::mouseClick(window.SearchList->viewport(), Qt::LeftButton, {},
                          window.SearchList->visualItemRect(first).center());
        // No section is cut off here, unlike with index rows: a hit names the page alone, and the
        // place in it comes from the selected word.
        QCOMPARE(window.currentPage(), first->data(Qt::UserRole).toString());
        // The page opens at the word, selected.
        QCOMPARE(window.Browser->textCursor().selectedText().toCaseFolded(), word.toCaseFolded());
    }

    window.SearchEdit->setText(u"Zeitmaschinenbau"_s);
    // Uses the button, as the loop above has used Return; both must start a search.
    QTest::mouseClick(window.SearchButton, Qt::LeftButton);
    QCOMPARE(texts(*window.SearchList),
             QStringList{u"Keine Seite enthält alle gesuchten Wörter."_s});
    const QString before = window.currentPage();
    // The message fills a row of the result list like a hit, so a click on it must be ignored and
    // the page stay as it is.
    QTest::mouseClick(window.SearchList->viewport(), Qt::LeftButton, {},
                      window.SearchList->visualItemRect(window.SearchList->item(0)).center());
    QCOMPARE(window.currentPage(), before);
}

void TestHelp::backAndForward() {
    THelpWindow window;
    QString error;
    QVERIFY2(window.load(QStringLiteral(STUNDIX_HELP_BUILD_DIR), &error), qPrintable(error));
    window.showPage(u"index.htm"_s);
    // The first page shown leaves nothing to go back to.
    QCOMPARE(window.BackButton->isEnabled(), false);
    window.showPage(u"drucken.htm"_s);
    window.showPage(u"kategorien.htm"_s);
    QCOMPARE(window.BackButton->isEnabled(), true);
    QCOMPARE(window.ForwardButton->isEnabled(), false);

    // The history is now index, drucken, kategorien. Two steps back reach its start, where the
    // button is disabled again, and one step forward leads to drucken.
    QTest::mouseClick(window.BackButton, Qt::LeftButton);
    QCOMPARE(window.currentPage(), u"drucken.htm"_s);
    QTest::mouseClick(window.BackButton, Qt::LeftButton);
    QCOMPARE(window.currentPage(), u"index.htm"_s);
    QCOMPARE(window.BackButton->isEnabled(), false);
    QTest::mouseClick(window.ForwardButton, Qt::LeftButton);
    QCOMPARE(window.currentPage(), u"drucken.htm"_s);
    QTest::mouseClick(window.HomeButton, Qt::LeftButton);
    QCOMPARE(window.currentPage(), u"index.htm"_s);

    // A link between pages, clicked, is followed, and back returns.
    window.showPage(u"index.htm"_s);
    // The click below needs real positions, so the window gets a fixed size and has to be on
    // screen before the link is measured.
    window.resize(900, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString target;
    int position = -1;
    // Looks for the first link whose address ends in .htm. Links with a section are passed over,
    // since the address is later compared with currentPage().
    for (QTextBlock block = window.Browser->document()->begin();
         block.isValid() && target.isEmpty(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (href.endsWith(u".htm"_s)) {
                target = href;
                // One character into the link text, so the position lies within the link and not
                // on its edge.
                position = it.fragment().position() + 1;
                break;
            }
        }
    }
    QVERIFY(!target.isEmpty());
    QTextCursor cursor(window.Browser->document());
    cursor.setPosition(position);
    window.Browser->setTextCursor(cursor);
    // Scrolling has to come before cursorRect, which gives viewport coordinates; measured earlier,
    // the point would be off after a scroll.
    window.Browser->ensureCursorVisible();
    const QPoint link = window.Browser->cursorRect(cursor).center();
    QTest::mouseClick(window.Browser->viewport(), Qt::LeftButton, {}, link);
    QCOMPARE(window.currentPage(), target);
    QTest::mouseClick(window.BackButton, Qt::LeftButton);
    QCOMPARE(window.currentPage(), u"index.htm"_s);
}

void TestHelp::missingHelpIsReported_data() {
    QTest::addColumn<bool>("folderGiven");
    QTest::newRow("no help folder") << false;
    QTest::newRow("a folder without the pages") << true;
}

void TestHelp::missingHelpIsReported() {
    QFETCH(bool, folderGiven);
    QTemporaryDir empty;
    THelpWindow window;
    QString error;
    // Both cases must fail in load() itself, before any page is shown: no folder at all, and a
    // folder that exists but is empty.
    QVERIFY(!window.load(folderGiven ? empty.path() : QString(), &error));
    // The folder is named in brackets if one was given. Without one the placeholder is replaced by
    // nothing, and the sentence still reads on.
    QCOMPARE(error,
             u"Die Hilfe konnte nicht geöffnet werden: Ihre Seiten wurden nicht gefunden%1. Bitte "
             "das Programm neu installieren."_s.arg(
                 folderGiven ? u" (Ordner „%1“)"_s.arg(empty.path()) : QString()));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
