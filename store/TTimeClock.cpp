/*
 * Keeps the running entry as a single database row and turns it into a normal entry when it ends.
 * Each change runs in a WriteTransaction, and each way of ending goes through removeRunning, which
 * first checks that the stored row is still the one the caller knows. finish and post delete that
 * row before they write the entry, and commit only afterwards, so daten must write through the
 * same connection for both to succeed or fail together.
 */
#include "store/TTimeClock.h"

#include "rules/EntryRules.h"
#include "rules/TimeArithmetic.h"
#include "store/ApplyEntryRules.h"
#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/TConnection.h"
#include "store/TDataSet.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString failure = u"Stempeluhr: "_s;

// Uses the caller's query, so that within a WriteTransaction the check and the change that follows
// see the same state.
std::optional<TTimeClock::Running> readRunning(SqlStatement &query) {
    query.exec(u"SELECT Beginn, Kategorie, Aufschlag FROM Stempeluhr WHERE ID = 1"_s);
    if (!query.next())
        return std::nullopt;
    TTimeClock::Running entry;
    entry.beginn = query.value(0).toDouble();
    // A NULL category reads as 0, which stands for none.
    entry.kategorie = query.value(1).toInt();
    entry.aufschlag = query.value(2).toString();
    return entry;
}

// A write transaction of its own; rolled back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(TConnection &connection) : mQuery(connection.database(), failure) {
        // The daily copy is made before the transaction, so it holds the file as it was.
        connection.beforeWrite();
        mTransaction.emplace(connection.database(), failure);
    }
    void commit() { mTransaction->commit(); }
    SqlStatement &query() { return mQuery; }

private:
    SqlStatement mQuery;
    // Optional so that it can begin in the constructor's body, after beforeWrite; a plain member
    // would already have begun before the body runs.
    std::optional<SqlTransaction> mTransaction;
};

// Removes the running row, which must still be the entry `expected`; returns it as stored.
TTimeClock::Running removeRunning(WriteTransaction &transaction,
                                  const TTimeClock::Running &expected) {
    const auto stored = readRunning(transaction.query());
    // The start identifies the entry. Comparing doubles exactly works because SQLite returns a
    // stored double unchanged. Category and surcharge are not compared, so callers that book the
    // entry should use the returned row.
    if (!stored || stored->beginn != expected.beginn)
        throw EDatabaseError(u"Die Zeiterfassung wurde inzwischen in einem anderen "
                             u"Programmfenster beendet oder neu begonnen."_s);
    transaction.query().exec(u"DELETE FROM Stempeluhr WHERE ID = 1"_s);
    return *stored;
}

} // namespace

QString TTimeClock::createStatement() {
    // The fixed key admits one row: a second start fails in the database itself.
    return u"CREATE TABLE IF NOT EXISTS Stempeluhr (ID INTEGER PRIMARY KEY CHECK (ID = 1), "
           u"Beginn DOUBLE NOT NULL, Kategorie INTEGER, Aufschlag VARCHAR(6))"_s;
}

void TTimeClock::addTableIfMissing(TConnection &connection) {
    SqlStatement query(connection.database(), failure);
    query.exec(
        u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Stempeluhr'"_s);
    // Returns before beforeWrite, so opening a database that already has the table announces no
    // change.
    if (query.next() && query.value(0).toInt() > 0)
        return;
    connection.beforeWrite();
    query.exec(createStatement());
}

std::optional<TTimeClock::Running> TTimeClock::running() {
    SqlStatement query(mConnection.database(), failure);
    const std::optional<Running> entry = readRunning(query);
    emit clockChanged(entry ? std::optional(dateTimeFromValue(entry->beginn)) : std::nullopt);
    return entry;
}

std::optional<TTimeClock::Running> TTimeClock::start(const Running &entry) {
    WriteTransaction transaction(mConnection);
    // Checked inside the transaction; returning here without a commit rolls it back, with nothing
    // written.
    if (const auto other = readRunning(transaction.query()))
        return other;
    transaction.query().exec(
        u"INSERT INTO Stempeluhr (ID, Beginn, Kategorie, Aufschlag) VALUES (1, ?, ?, ?)"_s,
        {entry.beginn, entry.kategorie ? QVariant(entry.kategorie) : QVariant(), entry.aufschlag});
    transaction.commit();
    // Sent after the commit, so that a listener who reads the table finds the new row.
    emit clockChanged(dateTimeFromValue(entry.beginn));
    return std::nullopt;
}

qint64 TTimeClock::finish(TDataSet &daten, const Running &expected, double ende) {
    // Checked before anything is touched, because Append would interfere with an edit in progress.
    if (!daten.Active() || daten.state() != TDataSet::State::Browse)
        throw EDatabaseError(u"Ein Eintrag wird gerade bearbeitet; bitte speichern oder "
                             u"verwerfen Sie ihn zuerst."_s);
    WriteTransaction transaction(mConnection);
    const Running stored = removeRunning(transaction, expected);

    // The whole part of a value is the day, the fraction the time. A start of 45000.75 gives day
    // 45000 and Von 0.75 (18:00); an end of 45001.0625 gives Bis 0.0625 (01:30). A Bis before Von
    // is how an entry past midnight looks.
    const double tag = std::floor(stored.beginn);
    try {
        daten.Append();
        daten.FieldByName(u"Datum"_s)->setAsDateTime(tag);
        daten.FieldByName(u"Von"_s)->setAsDateTime(stored.beginn - tag);
        daten.FieldByName(u"Bis"_s)->setAsDateTime(ende - std::floor(ende));
        daten.FieldByName(u"Aufschlag"_s)->setAsString(stored.aufschlag);
        if (stored.kategorie)
            daten.FieldByName(u"Kategorie"_s)->setAsInteger(stored.kategorie);
        // Has to follow the assignments, whose values it works on, and precede Post, so that its
        // results are stored too.
        applyEntryRules(daten);
        daten.Post();
        // Read only after Post, since the insert assigns the number.
        const qint64 id = daten.FieldByName(u"ID"_s)->AsInteger();
        transaction.commit();
        emit clockChanged(std::nullopt);
        return id;
    } catch (...) {
        // Takes the appended row back out of daten; leaving the function by the exception then
        // rolls back the removal of the running row.
        if (daten.state() == TDataSet::State::Insert)
            daten.Cancel();
        throw;
    }
}

void TTimeClock::post(TDataSet &daten, const Running &expected) {
    WriteTransaction transaction(mConnection);
    // The returned row is not needed, as daten already holds the values from the editor.
    removeRunning(transaction, expected);
    try {
        daten.Post();
    } catch (...) {
        // Written, and only what follows the write failed: the entry is booked all the same.
        if (daten.state() == TDataSet::State::Browse) {
            // The exception still goes on to the caller, although the entry is booked and the
            // clock has stopped.
            transaction.commit();
            emit clockChanged(std::nullopt);
        }
        throw;
    }
    transaction.commit();
    emit clockChanged(std::nullopt);
}

void TTimeClock::discard(const Running &expected) {
    WriteTransaction transaction(mConnection);
    // Throws if the entry was ended or restarted elsewhere, so a newer one is never discarded by
    // mistake.
    removeRunning(transaction, expected);
    transaction.commit();
}

double TTimeClock::toMinute(double moment) {
    // A day has 1440 minutes. Seconds are cut off, not rounded: 10:15:59 becomes 10:15. The small
    // addition catches products just below a whole number, so that 8:30 calculated as 509.9999999
    // still gives minute 510 and not 509.
    return std::floor(moment * 1440 + 1e-6) / 1440;
}
