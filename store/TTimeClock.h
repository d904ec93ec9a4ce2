#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class TConnection;
class TDataSet;

// Clocking in and out. The running entry lives in the one row of table Stempeluhr, so it
// outlasts the program and every program on the file sees the same one; there is never more
// than one. Date-time values as in TimeArithmetic, always to the whole minute.
class TTimeClock : public QObject {
    Q_OBJECT

public:
    struct Running {
        double beginn = 0; // date and time of day of the start
        int kategorie = 0; // 0: none
        QString aufschlag; // as chosen at the start
    };

    explicit TTimeClock(TConnection &connection, QObject *parent = nullptr)
        : QObject(parent), mConnection(connection) {}

    // The table as a new database gets it.
    static QString createStatement();
    // Adds the table to a database made before it existed. The change is announced through
    // the connection's BeforeWrite first, so the daily copy shows the file as it was.
    // Throws EDatabaseError.
    static void addTableIfMissing(TConnection &connection);

    // The running entry, if any; tells its start. Throws EDatabaseError.
    std::optional<Running> running();

    // Starts one unless one runs already; returns that one then, and nothing was started.
    // Throws EDatabaseError.
    std::optional<Running> start(const Running &entry);

    // Ends the running entry `expected` at ende: appends it to daten (open, in browse state) with
    // the rules of the entry editor and removes the running row, both or neither. The entry
    // is booked on its start day, so an end after midnight crosses it as typed entries do.
    // Returns the new entry's ID. Throws EDatabaseError (also when another program ended or
    // restarted the entry meanwhile) or EConvertError (a surcharge that is no number); then
    // nothing has changed and the entry still runs.
    qint64 finish(TDataSet &daten, const Running &expected, double ende);
    // Posts the row being inserted into daten (the running entry `expected`, as the entry editor
    // holds it) and ends the running entry, both or neither. Throws EDatabaseError as finish;
    // then the row is still being inserted and the entry still runs.
    void post(TDataSet &daten, const Running &expected);
    // Ends the running entry `expected` without booking it. Throws EDatabaseError as finish.
    void discard(const Running &expected);

    // The moment to the whole minute.
    static double toMinute(double moment);

signals:
    // The start of the running entry, none while nothing runs: after every look at the table
    // and every start and end of this clock.
    void clockChanged(std::optional<QDateTime> start);

private:
    TConnection &mConnection;
};
