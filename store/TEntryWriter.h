#pragma once

#include "rules/EntryRules.h"

#include <QString>

#include <functional>
#include <vector>

class TConnection;
class TDataSet;

// The one way entries get into Daten: the entry editor's save and the clock's end through the
// dataset Daten, the import in batches. It alone knows the columns an entry is written to;
// whoever owns it (the data module) hears of every entry written, to keep the total of all
// entries and the worked days of the account. Date-time values as in TimeArithmetic.
class TEntryWriter {
public:
    // One entry as Daten stores it, its key aside.
    struct Entry {
        double datum = 0, von = 0, bis = 0, gesamt = 0;
        int kw = 0, tag = 0, monat = 0, jahr = 0, wochentag = 0;
        QString aufschlag;
        int kategorie = 0;   // 0: none, stored as NULL
        QString bemerkungen; // empty: none, stored as NULL

        // Takes what the entry rules computed: the normalised surcharge, Gesamt and the
        // calendar fields.
        void take(const TEntryFields &fields);
    };

    explicit TEntryWriter(TConnection &connection) : mConnection(connection) {}

    TConnection &connection() const { return mConnection; }

    // Told of the entries just written, with their new keys, once they are in the file.
    std::function<void(const std::vector<qint64> &ids, const std::vector<Entry> &entries)>
        AfterWrite;

    // After the connection's BeforeWrite (the daily copy), inserts the entries and tells
    // AfterWrite. Returns their keys. Throws EDatabaseError; what was written before the
    // failure stays unless the caller's transaction rolls it back.
    std::vector<qint64> write(const std::vector<Entry> &entries);
    // Inserts only, inside a transaction of the caller, who tells written() after its commit;
    // a failure's message begins with who writes ("Import: …").
    std::vector<qint64> insert(const std::vector<Entry> &entries, const QString &who);
    void written(const std::vector<qint64> &ids, const std::vector<Entry> &entries);

    // The current row of a dataset over Daten, and back into it, as written.
    static Entry read(const TDataSet &daten);
    static void put(const Entry &entry, TDataSet &daten);

private:
    TConnection &mConnection;
};
