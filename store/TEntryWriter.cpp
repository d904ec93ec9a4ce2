/*
 * Converts entries to and from lists of column values and builds the INSERT, UPDATE and DELETE
 * statements for Daten from them. The position in the column list ties everything together: the
 * conversions, the placeholders and the bound values must all follow it. Updates and deletions
 * name the whole row as it was read and then count the affected rows to detect a foreign change.
 * The public writes run BeforeWrite ahead of their statements and emit the signal only after these
 * succeed; insert() leaves both to its caller.
 */
#include "store/TEntryWriter.h"

#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/TConnection.h"
#include "store/TDataSet.h"

using namespace Qt::StringLiterals;

const QString TEntryWriter::table = u"Daten"_s;

namespace {

const QString key = u"ID"_s;

// Every column an entry is written to, in the order of valuesOf().
const QStringList columns{u"Datum"_s,     u"Von"_s,       u"Bis"_s,       u"Gesamt"_s,
                          u"KW"_s,        u"Tag"_s,       u"Monat"_s,     u"Jahr"_s,
                          u"Wochentag"_s, u"Aufschlag"_s, u"Kategorie"_s, u"Bemerkungen"_s};

// A category of 0 and empty remarks become null variants, which are bound as NULL. A new column
// needs its place here, in the column list and in entryOf().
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

// The inverse of valuesOf(), by the same positions. A null variant converts to 0 or an empty
// string, so a NULL category comes back as 0.
TEntryWriter::Entry entryOf(const QVariantList &values) {
    TEntryWriter::Entry entry;
    entry.datum = values[0].toDouble();
    entry.von = values[1].toDouble();
    entry.bis = values[2].toDouble();
    entry.gesamt = values[3].toDouble();
    entry.kw = values[4].toInt();
    entry.tag = values[5].toInt();
    entry.monat = values[6].toInt();
    entry.jahr = values[7].toInt();
    entry.wochentag = values[8].toInt();
    entry.aufschlag = values[9].toString();
    entry.kategorie = values[10].toInt();
    entry.bemerkungen = values[11].toString();
    return entry;
}

// A column absent from the map yields a null variant, which keeps the later positions in step.
QVariantList inColumnOrder(const QVariantMap &values) {
    QVariantList list;
    list.reserve(columns.size());
    for (const QString &column : columns)
        list << values.value(column);
    return list;
}

// The row as it was read: its key and every column's value, so that a row another program
// changed in the meantime matches nothing.
QString asRead(const QVariant &id, const QVariantList &read, QVariantList &values) {
    QStringList conditions{key + u" = ?"_s};
    values << id;
    for (int i = 0; i < columns.size(); ++i) {
        // IS also matches NULL with NULL, where = would not; with = an entry without category or
        // remarks could never be changed or deleted.
        conditions << columns[i] + u" IS ?"_s;
        values << read[i];
    }
    return conditions.join(u" AND "_s);
}

// The one row the statement meant, as it was read; none when another program changed it.
void execOneRow(const QSqlDatabase &db, const QString &sql, const QVariantList &values) {
    SqlStatement statement(db, TEntryWriter::table + u": "_s);
    // No affected row means that the key is gone or that some column differs from what was read.
    if (statement.exec(sql, values).query().numRowsAffected() != 1)
        throw EDatabaseError(u"Der Datensatz wurde inzwischen von einem anderen Programm "
                             u"geändert oder gelöscht."_s,
                             EDatabaseError::Cause::RowChangedMeanwhile);
}

} // namespace

// Leaves the date, the times, the category and the remarks as they are; the caller sets those.
void TEntryWriter::Entry::take(const TEntryFields &fields) {
    aufschlag = fields.aufschlag;
    gesamt = fields.gesamt;
    kw = fields.kw;
    tag = fields.teile.Tag;
    monat = fields.teile.Monat;
    jahr = fields.teile.Jahr;
    wochentag = fields.teile.Wochentag;
}

TEntryWriter::TEntryWriter(TConnection &connection, QObject *parent)
    : QObject(parent), mConnection(connection) {}

std::vector<qint64> TEntryWriter::write(const std::vector<Entry> &entries) {
    mConnection.beforeWrite();
    const std::vector<qint64> ids = insert(entries, table);
    tellInserted(ids, entries);
    return ids;
}

std::vector<qint64> TEntryWriter::insert(const std::vector<Entry> &entries, const QString &who) {
    SqlStatement statement(mConnection.database(), who + u": "_s);
    // Prepared once and run again for each entry, with one placeholder for each column.
    statement.prepare(u"INSERT INTO Daten (%1) VALUES (%2)"_s.arg(
        columns.join(u", "_s), QStringList(columns.size(), u"?"_s).join(u", "_s)));
    std::vector<qint64> ids;
    ids.reserve(entries.size());
    for (const Entry &entry : entries)
        ids.push_back(statement.run(valuesOf(entry)).query().lastInsertId().toLongLong());
    return ids;
}

// Both lists must be in the same order, with an entry for each key: ids[i] is told with
// entries[i].
void TEntryWriter::tellInserted(const std::vector<qint64> &ids, const std::vector<Entry> &entries) {
    std::vector<Change> changes;
    changes.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        changes.push_back({ids[i], std::nullopt, entries[i]});
    emit entriesWritten(changes);
}

QVariant TEntryWriter::insertRow(QVariantMap &values) {
    // The detour through Entry normalises the values: a missing Kategorie becomes 0 and is then
    // stored as NULL.
    const Entry entry = entryOf(inColumnOrder(values));
    const qint64 id = write({entry}).front();
    // The row shows what the file holds, so that a later change finds it.
    const QVariantList written = valuesOf(entry);
    for (int i = 0; i < columns.size(); ++i)
        values.insert(columns[i], written[i]);
    values.insert(key, id);
    return id;
}

void TEntryWriter::updateRow(const QVariant &id, const QVariantMap &read,
                             const QVariantMap &changed) {
    const QVariantList before = inColumnOrder(read);
    const QVariantList after = inColumnOrder(changed);
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i) {
        // Only columns that differ are assigned, though the condition still compares them all.
        if (after[i] != before[i]) {
            assignments << columns[i] + u" = ?"_s;
            values << after[i];
        }
    }
    // An unchanged row ends here, before BeforeWrite, and nothing is told.
    if (assignments.isEmpty())
        return;
    mConnection.beforeWrite();
    // Appends to the values already collected, since the placeholders of SET come before those of
    // WHERE. If only Bis changed, that makes 14 values: the new Bis, the ID and the 12 columns as
    // read.
    const QString where = asRead(id, before, values);
    execOneRow(mConnection.database(),
               u"UPDATE Daten SET %1 WHERE %2"_s.arg(assignments.join(u", "_s), where), values);
    emit entriesWritten({{id.toLongLong(), entryOf(before), entryOf(after)}});
}

void TEntryWriter::deleteRow(const QVariant &id, const QVariantMap &read) {
    const QVariantList before = inColumnOrder(read);
    mConnection.beforeWrite();
    QVariantList values;
    const QString where = asRead(id, before, values);
    execOneRow(mConnection.database(), u"DELETE FROM Daten WHERE %1"_s.arg(where), values);
    // Reached only if the row was really deleted, as execOneRow() throws otherwise; listeners get
    // the old values as before.
    emit entriesWritten({{id.toLongLong(), entryOf(before), std::nullopt}});
}

TEntryWriter::Entry TEntryWriter::read(const TDataSet &daten) {
    QVariantList values;
    for (const QString &column : columns)
        values << daten.FieldByName(column)->Value();
    return entryOf(values);
}

void TEntryWriter::put(const Entry &entry, TDataSet &daten) {
    const QVariantList values = valuesOf(entry);
    for (int i = 0; i < values.size(); ++i) {
        TField *field = daten.FieldByName(columns[i]);
        // Fields already holding the value are not set again. The comparison uses the stored form,
        // so a category of 0 is put as null.
        if (field->Value() != values[i])
            field->setValue(values[i]);
    }
}
