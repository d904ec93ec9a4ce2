#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The full-text search of the help: the pages' words without their markup, searched without
// regard to letter case (umlauts and ß included).
class THelpSearch {
public:
    struct Hit {
        QString page;  // file name as added
        QString title; // the page's <title>, or its file name
        int count;     // how often the search words occur on it

        bool operator==(const Hit &) const = default;
    };

    // Adds the page file with its HTML text.
    void addPage(const QString &page, const QString &html);

    // The pages holding every word of query (each also as part of a longer word, so
    // "Kategorie" finds "Kategorien"), most hits first, then in the order added. An empty query
    // finds nothing.
    std::vector<Hit> find(const QString &query) const;

    // The words of query as find() looks for them.
    static QStringList words(const QString &query);

private:
    struct Page {
        QString page;
        QString title;
        QString text; // case-folded
    };
    std::vector<Page> mPages;
};
