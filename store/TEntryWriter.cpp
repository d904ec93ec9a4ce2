/*
 * Maps entries to the columns of the table Daten, both for direct inserts and for a dataset's
 * current row. One column list and valuesOf fix the order that insert, read and put share. write
 * is the complete path: beforeWrite, insert, then the AfterWrite notice. A caller with its own
 * transaction uses insert and written separately, so that the notice can wait for the commit.
 */
#include "store/TEntryWriter.h"

#include "store/EDatabaseError.h"
#include "store/TConnection.h"
#include "store/TDataSet.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// In the order of the values the statement binds.
const QStringList columns{u"Datum"_s,     u"Von"_s,       u"Bis"_s,       u"Gesamt"_s,
                          u"KW"_s,        u"Tag"_s,       u"Monat"_s,     u"Jahr"_s,
                          u"Wochentag"_s, u"Aufschlag"_s, u"Kategorie"_s, u"Bemerkungen"_s};

// The order must match columns, as values are bound and assigned by position. Category 0 and empty
// remarks become NULL, so none is stored as a missing value and not as an ID 0 or an empty text.
QVariantList valuesOf(const TEntryWriter::Entry &entry) {
    return {entry.datum,
            entry.von,
            entry.bis,
            entry.gesamt,
            entry.kw,
            entry.tag,
            entry.monat,
            entry.jahr,
            entry.wochentag,
            entry.aufschlag,
            entry.kategorie ? QVariant(entry.kategorie) : QVariant(),
            entry.bemerkungen.isEmpty() ? QVariant() : QVariant(entry.bemerkungen)};
}

EDatabaseError failure(const QString &who, const QSqlQuery &query) {
    return EDatabaseError(who + u": "_s + TConnection::errorText(query.lastError()));
}

} // namespace

// Copies only what entryFields derives; day, times, category and remarks remain the caller's to
// set.
void TEntryWriter::Entry::take(const TEntryFields &fields) {
    aufschlag = fields.aufschlag;
    gesamt = fields.gesamt;
    kw = fields.kw;
    tag = fields.teile.Tag;
    monat = fields.teile.Monat;
    jahr = fields.teile.Jahr;
    wochentag = fields.teile.Wochentag;
}

// Opens no transaction of its own. If insert throws, written is not reached and AfterWrite hears
// nothing.
std::vector<qint64> TEntryWriter::write(const std::vector<Entry> &entries) {
    mConnection.beforeWrite();
    const std::vector<qint64> ids = insert(entries, u"Daten"_s);
    written(ids, entries);
    return ids;
}

// Returns the new IDs in the order of the entries, which written relies on to pair them. The word
// in who begins the error message, so a failure names the operation it came from. Neither
// beforeWrite nor AfterWrite is called here.
std::vector<qint64> TEntryWriter::insert(const std::vector<Entry> &entries, const QString &who) {
    QSqlQuery query(mConnection.database());
    // One question mark per column, so the statement follows the column list when that grows.
    const QString markers = QStringList(columns.size(), u"?"_s).join(u", "_s);
    if (!query.prepare(u"INSERT INTO Daten (%1) VALUES (%2)"_s.arg(columns.join(u", "_s), markers)))
        throw failure(who, query);
    std::vector<qint64> ids;
    ids.reserve(entries.size());
    for (const Entry &entry : entries) {
        const QVariantList values = valuesOf(entry);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec())
            throw failure(who, query);
        ids.push_back(query.lastInsertId().toLongLong());
    }
    return ids;
}

void TEntryWriter::written(const std::vector<qint64> &ids, const std::vector<Entry> &entries) {
    // The handler is optional; without one the rows are stored silently.
    if (AfterWrite)
        AfterWrite(ids, entries);
}

TEntryWriter::Entry TEntryWriter::read(const TDataSet &daten) {
    // The numbers below are positions in columns; a column added or moved there must be followed
    // here and in valuesOf.
    const auto field = [&daten](int i) {
        return daten.FieldByName(columns[i]);
    };
    Entry entry;
    entry.datum = field(0)->AsDateTime();
    entry.von = field(1)->AsDateTime();
    entry.bis = field(2)->AsDateTime();
    entry.gesamt = field(3)->AsDateTime();
    entry.kw = field(4)->AsInteger();
    entry.tag = field(5)->AsInteger();
    entry.monat = field(6)->AsInteger();
    entry.jahr = field(7)->AsInteger();
    entry.wochentag = field(8)->AsInteger();
    entry.aufschlag = field(9)->AsString();
    entry.kategorie = field(10)->AsInteger();
    entry.bemerkungen = field(11)->AsString();
    return entry;
}

void TEntryWriter::put(const Entry &entry, TDataSet &daten) {
    const QVariantList values = valuesOf(entry);
    for (int i = 0; i < values.size(); ++i) {
        TField *field = daten.FieldByName(columns[i]);
        // Only fields that differ are assigned, so putting back an unchanged entry sets nothing.
        if (field->Value() != values[i])
            field->setValue(values[i]);
    }
}
