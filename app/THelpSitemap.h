#pragma once

#include <QString>

#include <vector>

// The contents (sdx.hhc) and the index (sdx.hhk) of the help, in the sitemap form of the HTML
// Help Workshop: nested lists of entries, each a name and the page it opens.
class THelpSitemap {
public:
    struct Entry {
        QString name;
        QString page; // relative to the help folder, possibly with an anchor; empty for a heading
        std::vector<Entry> children;

        bool operator==(const Entry &) const = default;
    };

    // The entries of a sitemap file's text, in their order. Text that is no sitemap gives no
    // entries; an entry without a name is left out.
    static std::vector<Entry> parse(const QString &html);
};
