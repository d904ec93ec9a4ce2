#pragma once

#include "rules/EntryRules.h"
#include "store/TRowWriter.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class TConnection;
class TDataSet;

// The one write path of Daten: every entry is inserted, changed and deleted here, the entry
// editor's and the clock's through the dataset Daten (whose row writer this is), the import in
// batches. It alone knows the columns an entry is written to. After every write it tells what
// was written (entriesWritten), so that the data module keeps the total of all entries and the
// worked days of the account. Date-time values as in TimeArithmetic.
class TEntryWriter : public QObject, public TRowWriter {
    Q_OBJECT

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

    // One entry written: no before for a new one, no after for a deleted one.
    struct Change {
        qint64 id = 0;
        std::optional<Entry> before;
        std::optional<Entry> after;
    };

    // The table the entries are in; no other class writes it.
    static const QString table;

    explicit TEntryWriter(TConnection &connection, QObject *parent = nullptr);

    TConnection &connection() const { return mConnection; }

    // After the connection's BeforeWrite (the daily copy), inserts the entries and tells them.
    // Returns their keys. Throws EDatabaseError; what was written before the failure stays
    // unless the caller's transaction rolls it back.
    std::vector<qint64> write(const std::vector<Entry> &entries);
    // Inserts only, inside a transaction of the caller, who tells tellInserted() after its
    // commit; a failure's message begins with who writes ("Import: …").
    std::vector<qint64> insert(const std::vector<Entry> &entries, const QString &who);
    void tellInserted(const std::vector<qint64> &ids, const std::vector<Entry> &entries);

    // The rows of the dataset Daten. A change or a deletion finds the row only as it was read:
    // one that another program changed or deleted meanwhile is left alone, and EDatabaseError
    // with the cause RowChangedMeanwhile is thrown. Each runs the connection's BeforeWrite
    // first.
    QVariant insertRow(QVariantMap &values) override;
    void updateRow(const QVariant &key, const QVariantMap &read,
                   const QVariantMap &changed) override;
    void deleteRow(const QVariant &key, const QVariantMap &read) override;

    // The current row of a dataset over Daten, and back into it, as written.
    static Entry read(const TDataSet &daten);
    static void put(const Entry &entry, TDataSet &daten);

signals:
    // The entries just written, once they are in the file (for an insert inside a caller's
    // transaction, once the caller tells them).
    void entriesWritten(const std::vector<TEntryWriter::Change> &changes);

private:
    TConnection &mConnection;
};
