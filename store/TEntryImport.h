#pragma once

#include "rules/SurchargeChoice.h"
#include "store/TEntryWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TConnection;

// Entries from other programs: the period page's own CSV export (or the same format written by
// hand) and Timewarrior's JSON export. Reading checks every line; the preview applies the
// entry editor's rules (surcharge, Gesamt, calendar fields), finds the categories and skips
// what the database holds already; writing stores the preview in one transaction.
// Date-time values as in TimeArithmetic.
class TEntryImport {
public:
    // How Timewarrior's tags become a category.
    enum class TagMapping {
        FirstTag, // the first tag; the others go into the remarks
        AllTags,  // every tag, joined by ", "
        None,     // no category; the tags go into the remarks
    };

    struct Entry {
        int line = 0;
        double datum = 0; // the day
        double von = 0;   // times of day, whole minutes
        double bis = 0;
        QString kategorie; // name; empty for none
        QString aufschlag; // empty: chosen as for a new entry
        QString bemerkungen;
    };
    struct Refusal {
        int line = 0;
        QString reason;
        QString text() const; // "Zeile 3: …"
    };
    struct Read {
        std::vector<Entry> entries;
        std::vector<Refusal> refused;
    };

    // Needs a header naming the columns Datum, Von and Bis; Aufschlag, Kategorie and
    // Bemerkungen are taken when present, Dauer and Stunden are computed anew.
    static Read readCsv(const QByteArray &data);
    // Every closed interval of at most 24 hours, in local time, booked on its start day.
    static Read readTimewarrior(const QByteArray &data, TagMapping mapping);

    struct Row {
        TEntryWriter::Entry entry; // its category 0 for none or a new one
        QString newCategory;       // a category created by the import
    };
    struct Preview {
        std::vector<Row> rows; // what writing stores
        std::vector<Refusal> refused;
        int duplicates = 0; // same date, start, end and category as a stored or earlier entry
        int overlaps = 0;   // rows whose times intersect a stored entry's or another row's
        QStringList newCategories;
        // Findings of the Arbeitszeitgesetz the rows would make; -1: not checked.
        int lawFindings = -1;
        QString text() const; // the German summary the user confirms
    };

    // An entry without a surcharge gets the one the entry editor would choose by rules.
    // Throws EDatabaseError.
    static Preview preview(TConnection &connection, const Read &read, const SurchargeRules &rules);
    // After the connection's BeforeWrite (the daily copy), the new categories and the rows in
    // one transaction through the writer of the entries: all or nothing; the writer's owner
    // hears of the rows once they are committed. Throws EDatabaseError.
    static void write(TEntryWriter &entries, const Preview &preview);
};
