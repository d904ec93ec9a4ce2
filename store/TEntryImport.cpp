#include "store/TEntryImport.h"

#include "rules/CsvFormat.h"
#include "rules/EConvertError.h"
#include "rules/EntryOverlap.h"
#include "rules/EntryRules.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/TConnection.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Seconds are cut off, not rounded: 08:30:59 counts as 08:30. Entries are kept and compared in
// whole minutes.
double minuteOfDay(QTime time) {
    return valueFromTime(QTime(time.hour(), time.minute()));
}

// The second format takes days and months without a leading zero, such as 5.3.2024. Impossible
// dates such as 31.02.2024 match neither and give nullopt.
std::optional<QDate> readDate(const QString &text) {
    for (const QString &format : {u"dd.MM.yyyy"_s, u"d.M.yyyy"_s}) {
        const QDate date = QDate::fromString(text.trimmed(), format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

// Seconds are accepted here and dropped later by minuteOfDay. A time of 24:00 is not valid and
// gives nullopt.
std::optional<QTime> readTime(const QString &text) {
    for (const QString &format : {u"H:mm"_s, u"H:mm:ss"_s}) {
        const QTime time = QTime::fromString(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// The line on which each top-level object of a JSON list begins.
std::vector<int> objectLines(const QByteArray &data) {
    std::vector<int> lines;
    int line = 1, depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\n')
            ++line;
        // Brackets inside a string, for instance in a tag, must not change the depth. A backslash
        // skips the next byte, so an escaped quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (c == '{' && depth == 1)
                lines.push_back(line);
            ++depth;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return lines;
}

std::optional<QDateTime> readUtc(const QString &text) {
    QDateTime moment = QDateTime::fromString(text, u"yyyyMMdd'T'HHmmss'Z'"_s);
    if (!moment.isValid())
        return std::nullopt;
    // The parsed text carries no zone of its own, as the Z is matched as a plain letter. This
    // marks the clock time as UTC without shifting it; toLocalTime then does the shifting. At one
    // hour ahead of UTC, 20240301T233000Z becomes 00:30 on 2 March, so the entry's day can differ
    // from the one in the file.
    moment.setTimeSpec(Qt::UTC);
    return moment.toLocalTime();
}

// An annotation "Call" with the tags a and b becomes "Call", a line break and "Tags: a, b". Empty
// parts leave no blank line behind.
QString joinedRemarks(const QString &annotation, const QStringList &tags) {
    QStringList parts;
    if (!annotation.isEmpty())
        parts << annotation;
    if (!tags.isEmpty())
        parts << u"Tags: "_s + tags.join(u", "_s);
    return parts.join(u'\n');
}

// Date, start, end (whole minutes) and category: what makes two entries the same.
struct Key {
    qint64 day;
    int von;
    int bis;
    int kategorie;
    bool operator==(const Key &) const = default;
};

// Needed for use in QSet; it must cover the same fields as the comparison, or equal keys could
// land in different places.
size_t qHash(const Key &key, size_t seed = 0) {
    return qHashMulti(seed, key.day, key.von, key.bis, key.kategorie);
}

// Times are fractions of a day, and equal minutes may differ in the last digits of a double.
// Multiplying by 1440 and rounding makes them comparable: 08:30 is 0.354166... and gives 510.
Key keyOf(double datum, double von, double bis, int kategorie) {
    return {qint64(std::floor(datum)), int(std::lround(von * 1440)), int(std::lround(bis * 1440)),
            kategorie};
}

const QString failure = u"Import: "_s;

} // namespace

TEntryImport::Read TEntryImport::readCsv(const QByteArray &data) {
    Read read;
    std::vector<CsvFormat::Record> records;
    int openQuote = 0;
    if (!CsvFormat::parse(data, records, &openQuote, &read.windows1252)) {
        // An unclosed quote makes the division into records unreliable, so the whole file is
        // refused with one message.
        read.refused.push_back({openQuote, Refusal::Reason::NotCsv});
        return read;
    }
    if (records.empty()) {
        read.refused.push_back({0, Refusal::Reason::NoHeader});
        return read;
    }
    QHash<QString, int> column;
    const QStringList &header = records.front().fields;
    // Columns are found by name, so their order, their case and surrounding blanks do not matter.
    // If a name occurs twice, the later column counts.
    for (int i = 0; i < header.size(); ++i)
        column.insert(header[i].trimmed().toLower(), i);
    for (const QString &required : {u"datum"_s, u"von"_s, u"bis"_s})
        if (!column.contains(required)) {
            read.refused.push_back({records.front().line, Refusal::Reason::HeaderColumns});
            return read;
        }
    // A column missing from the header and a record too short to reach it both give an empty text,
    // so optional columns need no check of their own.
    const auto cell = [&column](const CsvFormat::Record &record, const QString &name) {
        const int i = column.value(name, -1);
        return i >= 0 && i < record.fields.size() ? record.fields[i] : QString();
    };
    // Only the required columns must be present. With datum at 0, von at 2 and bis at 3 a record
    // needs 4 fields; it may lack optional ones further right.
    const int needed = std::max({column[u"datum"_s], column[u"von"_s], column[u"bis"_s]}) + 1;

    for (size_t r = 1; r < records.size(); ++r) {
        const CsvFormat::Record &record = records[r];
        if (record.fields.size() < needed) {
            read.refused.push_back({record.line,
                                    Refusal::Reason::FieldCount,
                                    {},
                                    {},
                                    int(record.fields.size()),
                                    needed});
            continue;
        }
        const QString datumText = cell(record, u"datum"_s);
        const auto date = readDate(datumText);
        if (!date) {
            read.refused.push_back({record.line, Refusal::Reason::Date, datumText});
            continue;
        }
        if (!entryDateProblem(*date).isEmpty()) {
            read.refused.push_back(
                {record.line, Refusal::Reason::Year, date->toString(u"dd.MM.yyyy"_s)});
            continue;
        }
        std::optional<QTime> times[2];
        bool timesOk = true;
        // Stops at the first unreadable time, so a row with two bad times is refused once. The
        // break leaves only this inner loop, hence the flag checked below.
        for (int k = 0; k < 2; ++k) {
            const QString name = k == 0 ? u"von"_s : u"bis"_s;
            const QString text = cell(record, name);
            times[k] = readTime(text);
            if (!times[k]) {
                read.refused.push_back(
                    {record.line, Refusal::Reason::Time, text, k == 0 ? u"Von"_s : u"Bis"_s});
                timesOk = false;
                break;
            }
        }
        if (!timesOk)
            continue;
        Entry entry;
        entry.line = record.line;
        entry.datum = valueFromDate(*date);
        entry.von = minuteOfDay(*times[0]);
        entry.bis = minuteOfDay(*times[1]);
        // Left empty when the file gives no surcharge; the preview then chooses one by the rules.
        entry.aufschlag = cell(record, u"aufschlag"_s).trimmed();
        // As exported: blanks and tabs belong to the name.
        entry.kategorie = CsvFormat::fromTextField(cell(record, u"kategorie"_s));
        entry.bemerkungen = CsvFormat::fromTextField(cell(record, u"bemerkungen"_s));
        read.entries.push_back(entry);
    }
    return read;
}

TEntryImport::Read TEntryImport::readTimewarrior(const QByteArray &data, TagMapping mapping) {
    Read read;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        read.refused.push_back({0, Refusal::Reason::NotTimewarrior});
        return read;
    }
    const QJsonArray intervals = document.array();
    const std::vector<int> lines = objectLines(data);
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        // Pairs the lines with the intervals by position; 0 stands for an unknown line.
        const int line = size_t(i) < lines.size() ? lines[size_t(i)] : 0;
        const QJsonObject interval = intervals[i].toObject();
        if (!interval.contains(u"end"_s)) {
            read.refused.push_back({line, Refusal::Reason::StillRunning});
            continue;
        }
        const auto start = readUtc(interval[u"start"_s].toString());
        const auto end = readUtc(interval[u"end"_s].toString());
        if (!start || !end) {
            read.refused.push_back({line, Refusal::Reason::NoMoment});
            continue;
        }
        // Measured between the moments, not the clock times, so a clock change during the interval
        // does not distort it.
        const qint64 seconds = start->secsTo(*end);
        if (seconds < 0) {
            read.refused.push_back({line, Refusal::Reason::EndBeforeStart});
            continue;
        }
        if (!entryDateProblem(start->date()).isEmpty()) {
            read.refused.push_back(
                {line, Refusal::Reason::Year, start->date().toString(u"dd.MM.yyyy"_s)});
            continue;
        }
        // An entry holds one day and two clock times, so it cannot express this: 25 hours starting
        // at 09:00 would look like 09:00 to 10:00.
        if (seconds >= 24 * 3600) {
            read.refused.push_back({line, Refusal::Reason::DayOrLonger});
            continue;
        }
        QStringList tags;
        for (const QJsonValue &tag : interval[u"tags"_s].toArray())
            tags << tag.toString();
        Entry entry;
        entry.line = line;
        // The entry belongs to the local day on which it began. An interval from 22:00 to 06:00
        // keeps that day and has an end time smaller than its start time.
        entry.datum = valueFromDate(start->date());
        entry.von = minuteOfDay(start->time());
        entry.bis = minuteOfDay(end->time());
        // Begun and ended within one minute: no entry of 0:00 the editor would ask about.
        if (entry.von == entry.bis) {
            read.withoutDuration.push_back({line, entry.datum, entry.von, entry.bis});
            continue;
        }
        const QString annotation = interval[u"annotation"_s].toString();
        // With the tags "Work" and "Home", FirstTag gives the category "Work" and leaves "Home"
        // for the remarks, AllTags gives the category "Work, Home", and None puts both into the
        // remarks and leaves the category empty.
        switch (mapping) {
        case TagMapping::FirstTag:
            // takeFirst removes the tag from the list, so the remarks on the next line do not
            // repeat it.
            entry.kategorie = tags.isEmpty() ? QString() : tags.takeFirst().trimmed();
            entry.bemerkungen = joinedRemarks(annotation, tags);
            break;
        case TagMapping::AllTags:
            entry.kategorie = tags.join(u", "_s).trimmed();
            entry.bemerkungen = annotation;
            break;
        case TagMapping::None:
            entry.bemerkungen = joinedRemarks(annotation, tags);
            break;
        }
        read.entries.push_back(entry);
    }
    return read;
}

TEntryImport::Preview TEntryImport::preview(TConnection &connection, const Read &read,
                                            const SurchargeRules &rules) {
    Preview preview;
    preview.refused = read.refused;
    preview.withoutDuration = read.withoutDuration;
    preview.windows1252 = read.windows1252;
    SqlStatement query(connection.database(), failure);

    // Names are matched without regard to case; the first of equal names wins.
    struct Category {
        int id;
        QString aufschlag;
    };
    QHash<QString, Category> categories;
    // The order by ID decides which of several equal names is first, so the lowest ID is used.
    query.exec(u"SELECT ID, Bezeichnung, Aufschlag FROM Kategorien ORDER BY ID"_s);
    while (query.next()) {
        const QString name = query.value(1).toString().toLower();
        if (!categories.contains(name))
            categories.insert(name, {query.value(0).toInt(), query.value(2).toString()});
    }

    // Starts with the stored entries and takes in each accepted row, so a line repeated within the
    // import is found as well.
    QSet<Key> seen;
    // Stored entries and rows by day, for the overlaps; the rows get IDs below 0.
    QHash<qint64, std::vector<EntryTimes>> byDay;
    query.exec(u"SELECT Datum, Von, Bis, Kategorie, ID FROM Daten"_s);
    while (query.next()) {
        const double datum = query.value(0).toDouble();
        const double von = query.value(1).toDouble();
        const double bis = query.value(2).toDouble();
        seen.insert(keyOf(datum, von, bis, query.value(3).toInt()));
        byDay[qint64(std::floor(datum))].push_back(
            {query.value(4).toLongLong(), datum, von, bis, {}});
    }

    QHash<QString, int> newIds; // keys for the categories still to be made, below 0
    QSet<QString> listed;
    preview.rows.reserve(read.entries.size());
    for (const Entry &entry : read.entries) {
        // A character lost before the file was written; storing it would hide the loss.
        if (entry.kategorie.contains(QChar::ReplacementCharacter) ||
            entry.bemerkungen.contains(QChar::ReplacementCharacter)) {
            preview.refused.push_back({entry.line, Refusal::Reason::LostCharacter});
            continue;
        }
        Row row;
        row.line = entry.line;
        QString own;
        // Stays 0 for an entry without a category. A stored NULL also reads as 0 through toInt, so
        // two entries without a category can be recognised as the same.
        int categoryKey = 0;
        const QString name = entry.kategorie.toLower();
        if (!entry.kategorie.isEmpty()) {
            if (const auto found = categories.constFind(name); found != categories.cend()) {
                row.entry.kategorie = found->id;
                own = found->aufschlag;
                categoryKey = found->id;
            } else {
                // The first new name gets -1, the second -2. Equal names share a key, so
                // duplicates are found even among entries whose category has no ID yet.
                if (!newIds.contains(name))
                    newIds.insert(name, -int(newIds.size()) - 1);
                categoryKey = newIds[name];
                // The category ID of the row is left open here; write fills it in once the
                // category has been created.
                row.newCategory = entry.kategorie;
            }
        }
        // A surcharge named in the file takes precedence; otherwise the rules choose by date and
        // the category's own surcharge.
        const QString aufschlag = entry.aufschlag.isEmpty()
                                      ? chosenSurcharge(rules, dateFromValue(entry.datum), own)
                                      : entry.aufschlag;
        TEntryFields fields;
        try {
            fields = entryFields(entry.datum, entry.von, entry.bis, aufschlag);
        } catch (const EConvertError &) {
            // The surcharge text could not be understood. Only this line is refused and the import
            // goes on.
            preview.refused.push_back({entry.line, Refusal::Reason::Surcharge, aufschlag});
            continue;
        }
        // The editor saves no entry whose duration contradicts its surcharge.
        if (fields.negativeSurcharge) {
            preview.refused.push_back(
                {entry.line, Refusal::Reason::NegativeSurcharge, fields.aufschlag});
            continue;
        }
        // The category is part of the key, so the same times under another category are not a
        // duplicate, though they can still appear as an overlap.
        const Key key = keyOf(entry.datum, entry.von, entry.bis, categoryKey);
        if (seen.contains(key)) {
            preview.duplicates.push_back({entry.line, entry.datum, entry.von, entry.bis});
            continue;
        }
        seen.insert(key);
        // Done only after the checks above, so a category used solely by refused or duplicate
        // lines is not created. The first spelling met is the one that gets stored.
        if (!row.newCategory.isEmpty() && !listed.contains(name)) {
            listed.insert(name);
            preview.newCategories << row.newCategory;
        }
        row.entry.datum = entry.datum;
        row.entry.von = entry.von;
        row.entry.bis = entry.bis;
        row.entry.take(fields);
        row.entry.bemerkungen = entry.bemerkungen;
        preview.rows.push_back(row);
        // The size is taken after the push, so the first row gets ID -1 and row i gets -(i + 1).
        byDay[qint64(std::floor(entry.datum))].push_back(
            {-qint64(preview.rows.size()), entry.datum, entry.von, entry.bis, {}});
    }
    // Each row overlapping something is listed once, both rows of a pair that overlap.
    for (size_t i = 0; i < preview.rows.size(); ++i) {
        const TEntryWriter::Entry &row = preview.rows[i].entry;
        // The same ID under which the row was filed in byDay.
        const EntryTimes times{-qint64(i + 1), row.datum, row.von, row.bis, {}};
        const qint64 day = qint64(std::floor(row.datum));
        // Entries can run past midnight, so the neighbouring days count too: 22:00 to 02:00 can
        // meet an entry starting at 01:00 on the next day.
        for (qint64 near = day - 1; near <= day + 1; ++near) {
            const auto found = byDay.constFind(near);
            if (found == byDay.cend())
                continue;
            if (const std::optional<EntryTimes> other = firstOverlap(times, *found)) {
                // Turns the negative ID back into an index: -3 means row 2. A stored entry has no
                // line in the file and gets 0.
                const int otherLine = other->id < 0 ? preview.rows[size_t(-other->id - 1)].line : 0;
                preview.overlaps.push_back({{preview.rows[i].line, row.datum, row.von, row.bis},
                                            otherLine,
                                            other->datum,
                                            other->von,
                                            other->bis});
                break;
            }
        }
    }
    // Refusals from reading come first in the list and those from the preview after them; sorting
    // brings them back into the order of the file.
    std::sort(preview.refused.begin(), preview.refused.end(),
              [](const Refusal &a, const Refusal &b) { return a.line < b.line; });
    return preview;
}

// Creates the missing categories first, because the rows need their IDs. Categories and entries
// share one transaction, and the commit comes only after the last insert.
void TEntryImport::write(TEntryWriter &entries, const Preview &preview) {
    TConnection &connection = entries.connection();
    connection.beforeWrite();
    const QSqlDatabase db = connection.database();
    std::vector<TEntryWriter::Entry> rows;
    std::vector<qint64> ids;
    {
        SqlTransaction transaction(db, failure);
        QHash<QString, int> created;
        SqlStatement category(db, failure);
        category.prepare(u"INSERT INTO Kategorien (Bezeichnung, Visible) VALUES (?, 1)"_s);
        for (const QString &name : preview.newCategories) {
            category.run({name});
            // The ID must be fetched before the next run replaces it. The name is lowered because
            // rows may spell it differently from the first one listed.
            created.insert(name.toLower(), category.query().lastInsertId().toInt());
        }

        rows.reserve(preview.rows.size());
        for (const Row &row : preview.rows) {
            rows.push_back(row.entry);
            if (!row.newCategory.isEmpty())
                rows.back().kategorie = created.value(row.newCategory.toLower());
        }
        ids = entries.insert(rows, u"Import"_s);
        transaction.commit();
    }
    // Outside the block, so the new entries are announced only once they are committed and the
    // transaction object is gone; ids and rows are declared before the block for this reason.
    entries.tellInserted(ids, rows);
}
