/*
 * Reads a help sitemap in one pass over its tags, with a regular expression instead of an HTML
 * parser. List tags move a stack of pointers to the vectors being filled, a sitemap object starts
 * an entry and its params fill it. The entry is stored when the next list or object tag, or the
 * end of the text, finishes it.
 */
#include "app/THelpSitemap.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QString unescaped(QString text) {
    text.replace(u"&lt;"_s, u"<"_s);
    text.replace(u"&gt;"_s, u">"_s);
    text.replace(u"&quot;"_s, u"\""_s);
    text.replace(u"&#39;"_s, u"'"_s);
    // The ampersand comes last: "&amp;lt;" has to become "&lt;", and replacing it first would turn
    // that into "<".
    text.replace(u"&amp;"_s, u"&"_s);
    return text;
}

} // namespace

std::vector<THelpSitemap::Entry> THelpSitemap::parse(const QString &html) {
    static const QRegularExpression tag(
        uR"re(<(/?)(ul|object)\b([^>]*)>|<param\s+name\s*=\s*"([^"]*)"\s+value\s*=\s*"([^"]*)")re"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sitemapType(uR"re(type\s*=\s*"text/sitemap")re"_s,
                                                QRegularExpression::CaseInsensitiveOption);

    std::vector<Entry> root;
    // The lists being filled, innermost last; a nested list belongs to the entry before it.
    std::vector<std::vector<Entry> *> lists;
    Entry current;
    bool inObject = false;
    // Clearing inObject makes a second call harmless, so an entry is stored once.
    auto finish = [&] {
        if (inObject && !current.name.isEmpty() && !lists.empty())
            lists.back()->push_back(current);
        inObject = false;
    };
    for (const QRegularExpressionMatch &m : tag.globalMatch(html)) {
        const QString element = m.captured(2).toLower();
        const bool closing = !m.captured(1).isEmpty();
        if (element == u"ul"_s) {
            // Stores the pending entry first, so that a nested list finds it as the parent.
            finish();
            if (closing) {
                if (!lists.empty())
                    lists.pop_back();
            } else if (lists.empty()) {
                lists.push_back(&root);
            } else if (!lists.back()->empty()) {
                // This pointer stays valid because only the innermost vector grows while it is on
                // the stack.
                lists.push_back(&lists.back()->back().children);
            } else {
                lists.push_back(lists.back()); // a list in a list without an entry: the same level
            }
        } else if (element == u"object"_s) {
            finish();
            if (!closing && sitemapType.match(m.captured(3)).hasMatch()) {
                current = Entry();
                inObject = true;
            }
        } else if (inObject) {
            const QString name = m.captured(4).toLower();
            if (name == u"name"_s)
                current.name = unescaped(m.captured(5));
            else if (name == u"local"_s)
                current.page = unescaped(m.captured(5));
        }
    }
    finish();
    return root;
}
