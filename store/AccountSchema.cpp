#include "store/AccountSchema.h"

#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/StoreLog.h"
#include "store/TConnection.h"

using namespace Qt::StringLiterals;

namespace {

// Dates and durations are date-time values as everywhere in the file; target hours WT0
// (Sunday) … WT6 (Saturday) like the weekday surcharges. A Beginn of NULL means no account
// is kept. The first target row holds from the beginning of time. Grundlohn (euros per hour,
// NULL for none) is for the tax-free surcharges. ArbZGPruefen is NULL until chosen (then the
// checks of the Arbeitszeitgesetz follow whether the account is kept), RuhezeitVerkuerzt 0 or 1.
const QStringList tables[] = {
    {u"CREATE TABLE Arbeitszeitkonto (Beginn DOUBLE, Anfangssaldo DOUBLE, "
     u"Bundesland VARCHAR(2), FeiertagAufschlag VARCHAR(6), Urlaubstage INTEGER, "
     u"Grundlohn DOUBLE, ArbZGPruefen INTEGER, RuhezeitVerkuerzt INTEGER DEFAULT 0)"_s,
     u"INSERT INTO Arbeitszeitkonto VALUES (NULL, 0, '', '0,00', 30, NULL, NULL, 0)"_s},
    {u"CREATE TABLE Sollzeiten (GueltigAb DOUBLE PRIMARY KEY, WT0 DOUBLE, WT1 DOUBLE, "
     u"WT2 DOUBLE, WT3 DOUBLE, WT4 DOUBLE, WT5 DOUBLE, WT6 DOUBLE)"_s,
     u"INSERT INTO Sollzeiten VALUES (0, 0, 8.0/24, 8.0/24, 8.0/24, 8.0/24, 8.0/24, 0)"_s},
    {u"CREATE TABLE Abwesenheiten (ID INTEGER PRIMARY KEY AUTOINCREMENT, Beginn DOUBLE, "
     u"Ende DOUBLE, Art INTEGER)"_s},
    // Per year the vacation days set by hand (NULL: computed from Urlaubstage) and those
    // carried over from the year before.
    {u"CREATE TABLE Urlaubsjahre (Jahr INTEGER PRIMARY KEY, Anspruch INTEGER, "
     u"Uebertrag INTEGER NOT NULL DEFAULT 0)"_s},
};

const QString tableNames[] = {u"Arbeitszeitkonto"_s, u"Sollzeiten"_s, u"Abwesenheiten"_s,
                              u"Urlaubsjahre"_s};

// Columns that came after their table; a file whose table lacks one gets it with its default.
struct AddedColumn {
    QString table;
    QString column;
    QString statement;
};
const AddedColumn addedColumns[] = {
    {u"Arbeitszeitkonto"_s, u"Grundlohn"_s,
     u"ALTER TABLE Arbeitszeitkonto ADD COLUMN Grundlohn DOUBLE"_s},
    {u"Arbeitszeitkonto"_s, u"ArbZGPruefen"_s,
     u"ALTER TABLE Arbeitszeitkonto ADD COLUMN ArbZGPruefen INTEGER"_s},
    {u"Arbeitszeitkonto"_s, u"RuhezeitVerkuerzt"_s,
     u"ALTER TABLE Arbeitszeitkonto ADD COLUMN RuhezeitVerkuerzt INTEGER DEFAULT 0"_s},
};

const QString failure = u"Die Datenbank kann nicht um das Arbeitszeitkonto ergänzt werden: "_s;

bool exists(SqlStatement &query, const QString &table) {
    query.exec(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s, {table});
    return query.next();
}

bool hasColumn(SqlStatement &query, const AddedColumn &added) {
    query.exec(u"SELECT 1 FROM pragma_table_info(?) WHERE name = ?"_s, {added.table, added.column});
    return query.next();
}

bool allThere(SqlStatement &query) {
    for (const QString &table : tableNames)
        if (!exists(query, table))
            return false;
    return true;
}

bool complete(SqlStatement &query) {
    if (!allThere(query))
        return false;
    for (const AddedColumn &added : addedColumns)
        if (!hasColumn(query, added))
            return false;
    return true;
}

} // namespace

const QStringList &AccountSchema::statements() {
    static const QStringList all = [] {
        QStringList list;
        for (const QStringList &table : tables)
            list << table;
        return list;
    }();
    return all;
}

bool AccountSchema::present(TConnection &connection) {
    SqlStatement query(connection.database(), failure);
    return allThere(query);
}

void AccountSchema::addMissingTables(TConnection &connection) {
    SqlStatement query(connection.database(), failure);
    // A file without the entries is no database of this program; it is left as it is.
    if (complete(query) || !exists(query, u"Daten"_s))
        return;
    qCInfo(lcStore) << "adding the working-time account's tables to" << connection.fileName();
    connection.beforeWrite();
    try {
        // IMMEDIATE, so a second program starting at the same moment waits and then finds them.
        SqlTransaction transaction(connection.database(), failure);
        for (int i = 0; i < int(std::size(tables)); ++i) {
            if (exists(query, tableNames[i]))
                continue;
            for (const QString &sql : tables[i])
                query.exec(sql);
        }
        for (const AddedColumn &added : addedColumns)
            if (!hasColumn(query, added))
                query.exec(added.statement);
        transaction.commit();
    } catch (const EDatabaseError &error) {
        qCWarning(lcStore).noquote() << "account tables not added:" << error.message();
        throw;
    }
    qCInfo(lcStore) << "account tables added";
}
