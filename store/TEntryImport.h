#pragma once

#include "rules/SurchargeChoice.h"
#include "store/TEntryWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

class TConnection;

// Entries from other programs: the period page's own CSV export (or the same format written by
// hand) and Timewarrior's JSON export. Reading checks every line; the preview applies the
// entry editor's rules (surcharge, Gesamt, calendar fields), finds the categories and skips
// what the database holds already; writing stores the preview in one transaction. No text that
// the file holds as U+FFFD (a character that was lost before) is stored: such a line is refused.
// Everything is told as values; the window that asks makes the sentences.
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
    // A line, or the whole file (line 0), that is not taken, and why; the window says it.
    struct Refusal {
        enum class Reason {
            NotCsv,            // a quoted field left open (at line)
            NoHeader,          // the file is empty
            HeaderColumns,     // the header lacks Datum, Von or Bis
            FieldCount,        // fields found, needed by the header
            Date,              // value is no date
            Year,              // value (dd.MM.yyyy) is of a year no page shows (entryDateProblem)
            Time,              // value of field ("Von" or "Bis") is no time of day
            Surcharge,         // value is no surcharge an entry takes (surchargeProblem)
            NegativeSurcharge, // value, normalised
            LostCharacter,     // U+FFFD in a text
            NotTimewarrior,    // the file is no JSON list of intervals
            StillRunning,      // an interval without end
            NoMoment,          // start or end is no moment
            EndBeforeStart,
            DayOrLonger, // 24 hours or more
        };
        Refusal(int line = 0, Reason reason = Reason::NotCsv, QString value = {},
                QString field = {}, int fields = 0, int needed = 0)
            : line(line), reason(reason), value(std::move(value)), field(std::move(field)),
              fields(fields), needed(needed) {}

        int line;
        Reason reason;
        QString value; // what was found, where it matters
        QString field; // Time: "Von" or "Bis"
        int fields;    // FieldCount
        int needed;    // FieldCount
    };
    // A line of the file that is not taken, or taken though it overlaps: its day and times.
    struct Listed {
        int line = 0;
        double datum = 0;
        double von = 0;
        double bis = 0;
    };
    struct Read {
        std::vector<Entry> entries;
        std::vector<Refusal> refused;
        std::vector<Listed> withoutDuration; // Timewarrior intervals shorter than a minute
        bool windows1252 = false;            // the CSV was no UTF-8 and read as Windows-1252
    };

    // Needs a header naming the columns Datum, Von and Bis; Aufschlag, Kategorie and
    // Bemerkungen are taken when present, Dauer and Stunden are computed anew.
    static Read readCsv(const QByteArray &data);
    // Every closed interval of at most 24 hours, in local time, booked on its start day.
    static Read readTimewarrior(const QByteArray &data, TagMapping mapping);

    struct Row {
        TEntryWriter::Entry entry; // its category 0 for none or a new one
        QString newCategory;       // a category created by the import
        int line = 0;
    };
    // A row whose times intersect those of a stored entry or of another row.
    struct Overlap {
        Listed row;
        int otherLine = 0; // the other row's line; 0 when it is a stored entry
        double otherDatum = 0;
        double otherVon = 0;
        double otherBis = 0;
    };
    // What the import would do, as values; the window that asks makes the sentences.
    struct Preview {
        std::vector<Row> rows; // what writing stores
        std::vector<Refusal> refused;
        // Skipped: same date, start, end and category as a stored or earlier entry.
        std::vector<Listed> duplicates;
        // Skipped: Timewarrior intervals shorter than a minute, which would be entries of 0:00.
        std::vector<Listed> withoutDuration;
        std::vector<Overlap> overlaps; // taken all the same; each row once, in line order
        QStringList newCategories;     // made by writing, in the order of their first row
        bool windows1252 = false;      // the file's text was read as Windows-1252
        // Findings of the Arbeitszeitgesetz the rows would make; -1: not checked.
        int lawFindings = -1;
    };

    // An entry without a surcharge gets the one the entry editor would choose by rules.
    // Throws EDatabaseError.
    static Preview preview(TConnection &connection, const Read &read, const SurchargeRules &rules);
    // After the connection's BeforeWrite (the daily copy), the new categories and the rows in
    // one transaction through the writer of the entries: all or nothing; the writer's owner
    // hears of the rows once they are committed. Throws EDatabaseError.
    static void write(TEntryWriter &entries, const Preview &preview);
};
