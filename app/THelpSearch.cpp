/*
 * Reduces each help page to one folded plain-text string and answers a query by counting its words
 * in those strings. Pages and queries pass through the same folding, so matching is a plain
 * substring search. A query with at least one word scans all the pages in full.
 */
#include "app/THelpSearch.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One form for comparing: composed umlauts (a page may spell "ä" as "a" and a combining
// mark) and folded case.
QString folded(const QString &text) {
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

} // namespace

void THelpSearch::addPage(const QString &page, const QString &html) {
    // The lazy group ends at the first closing tag, and the dot also matches line breaks, so a
    // title may span lines.
    static const QRegularExpression titleTag(u"<title>(.*?)</title>"_s,
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch title = titleTag.match(html);
    const QTextDocumentFragment text = QTextDocumentFragment::fromHtml(html);
    mPages.push_back(
        {page,
         title.hasMatch()
             ? QTextDocumentFragment::fromHtml(title.captured(1)).toPlainText().simplified()
             : page,
         folded(text.toPlainText())});
}

QStringList THelpSearch::words(const QString &query) {
    // Without the Unicode option \w means ASCII only, and "für" would split into "f" and "r".
    static const QRegularExpression separators(u"[^\\w]+"_s,
                                               QRegularExpression::UseUnicodePropertiesOption);
    return folded(query).split(separators, Qt::SkipEmptyParts);
}

std::vector<THelpSearch::Hit> THelpSearch::find(const QString &query) const {
    const QStringList wanted = words(query);
    std::vector<Hit> hits;
    if (wanted.isEmpty())
        return hits;
    for (const Page &page : mPages) {
        int count = 0;
        bool all = true;
        for (const QString &word : wanted) {
            const int n = int(page.text.count(word));
            // One missing word drops the page, however often the others occur.
            all = all && n > 0;
            count += n;
        }
        if (all)
            hits.push_back({page.page, page.title, count});
    }
    // A stable sort is needed to keep pages with equal counts in the order added.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit &a, const Hit &b) { return a.count > b.count; });
    return hits;
}
