/*
 * Loads the account's tables into one AccountSettings value and stores changes to them. read uses
 * a single statement object for its four selects; the write functions pass a lambda to
 * inTransaction, which commits once the lambda has returned. An exception on the way skips the
 * commit and goes on to the caller. For optional values and the first day, NULL in the database
 * stands for "not set" in both directions.
 */
#include "store/AccountStore.h"

#include "rules/TimeArithmetic.h"
#include "store/SqlStatement.h"
#include "store/TConnection.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Only the start of the message: it is handed over when the transaction and the statement are
// built, before there is an error to describe.
QString failure(const QString &what) {
    return u"Das Arbeitszeitkonto %1: "_s.arg(what);
}

// Runs change inside one transaction after the daily copy.
template<typename Change>
void inTransaction(TConnection &connection, const QString &what, Change change) {
    connection.beforeWrite();
    // Declared before query, so the statement is destroyed first and the transaction object last.
    SqlTransaction transaction(connection.database(), failure(what));
    SqlStatement query(connection.database(), failure(what));
    change(query);
    transaction.commit();
}

QDate dayOf(const QVariant &value) {
    return dateFromValue(std::floor(value.toDouble()));
}

const QString saveText = u"kann nicht gespeichert werden"_s;

} // namespace

AccountSettings AccountStore::read(TConnection &connection) {
    const QString what = u"kann nicht gelesen werden"_s;
    AccountSettings settings;
    SqlStatement query(connection.database(), failure(what));
    query.exec(
        u"SELECT Beginn, Anfangssaldo, Bundesland, FeiertagAufschlag, Urlaubstage, Grundlohn, "
        u"ArbZGPruefen, RuhezeitVerkuerzt FROM Arbeitszeitkonto"_s);
    if (query.next()) {
        // NULL must leave firstDay invalid, which means no account is kept; dayOf would take it
        // for 0.
        if (!query.isNull(0))
            settings.firstDay = dayOf(query.value(0));
        settings.openingBalance = query.value(1).toDouble();
        settings.state = query.value(2).toString();
        settings.holidaySurcharge = query.value(3).toString();
        settings.vacationDays = query.value(4).toInt();
        if (!query.isNull(5))
            settings.basicWageCents = std::llround(query.value(5).toDouble() * 100);
        // Three states: NULL leaves lawCheck unset, 0 is off, another number is on. shortRest has
        // no unset state, so NULL reads as false.
        if (!query.isNull(6))
            settings.lawCheck = query.value(6).toInt() != 0;
        settings.shortRest = query.value(7).toInt() != 0;
    }
    query.exec(u"SELECT GueltigAb, WT0, WT1, WT2, WT3, WT4, WT5, WT6 FROM Sollzeiten "
               u"ORDER BY GueltigAb"_s);
    while (query.next()) {
        // Column 0 is the date and WT0 column 1, so Wednesday (3) comes from column 4 and Sunday
        // (7) from 1 + 7 % 7 = 1.
        TargetHours target;
        target.validFrom = dayOf(query.value(0));
        // Column WTk: k = 0 is Sunday, like the weekday surcharges.
        for (int day = 1; day <= 7; ++day)
            target.perWeekday[size_t(day)] = query.value(1 + day % 7).toDouble();
        settings.targets << target;
    }
    if (settings.targets.isEmpty())
        settings.targets << TargetHours{};
    query.exec(u"SELECT ID, Beginn, Ende, Art FROM Abwesenheiten ORDER BY Beginn, ID"_s);
    while (query.next())
        settings.daysOff << DayOff{query.value(0).toLongLong(), dayOf(query.value(1)),
                                   dayOf(query.value(2)), DayOffKind(query.value(3).toInt())};
    query.exec(u"SELECT Jahr, Anspruch, Uebertrag FROM Urlaubsjahre"_s);
    while (query.next())
        settings.vacationYears.insert(
            query.value(0).toInt(),
            VacationYear{query.isNull(1) ? std::nullopt : std::optional(query.value(1).toInt()),
                         query.value(2).toInt()});
    return settings;
}

void AccountStore::writeSettings(TConnection &connection, const AccountSettings &settings) {
    inTransaction(connection, saveText, [&settings](SqlStatement &query) {
        // No WHERE, as the table holds a single settings row. Grundlohn is not in the list, so a
        // changed basicWageCents is not saved here but by writeBasicWage.
        query.exec(u"UPDATE Arbeitszeitkonto SET Beginn = ?, Anfangssaldo = ?, Bundesland = ?, "
                   u"FeiertagAufschlag = ?, Urlaubstage = ?, ArbZGPruefen = ?, "
                   u"RuhezeitVerkuerzt = ?"_s,
                   {settings.firstDay.isValid() ? QVariant(valueFromDate(settings.firstDay))
                                                : QVariant(QMetaType(QMetaType::Double)),
                    settings.openingBalance, settings.state, settings.holidaySurcharge,
                    settings.vacationDays,
                    settings.lawCheck ? QVariant(int(*settings.lawCheck))
                                      : QVariant(QMetaType(QMetaType::Int)),
                    int(settings.shortRest)});
        // Two targets with the same date break the primary key on insert; the exception then keeps
        // this DELETE from being committed.
        query.exec(u"DELETE FROM Sollzeiten"_s);
        for (qsizetype i = 0; i < settings.targets.size(); ++i) {
            const TargetHours &target = settings.targets[i];
            QVariantList values{i == 0 ? 0.0 : valueFromDate(target.validFrom)};
            // The INSERT names no columns, so values must follow the table's order: WT0 first,
            // taken from index 7, then 1 to 6.
            for (int k = 0; k <= 6; ++k)
                values << target.perWeekday[size_t(k == 0 ? 7 : k)];
            query.exec(u"INSERT INTO Sollzeiten VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s, values);
        }
    });
}

void AccountStore::writeBasicWage(TConnection &connection, std::optional<qint64> cents) {
    inTransaction(connection, saveText, [cents](SqlStatement &query) {
        // Divided as a double, so 1250 cents become 12.5 euros; an integer division would drop the
        // cents.
        query.exec(
            u"UPDATE Arbeitszeitkonto SET Grundlohn = ?"_s,
            {cents ? QVariant(double(*cents) / 100) : QVariant(QMetaType(QMetaType::Double))});
    });
}

qint64 AccountStore::addDayOff(TConnection &connection, const DayOff &dayOff) {
    qint64 id = 0;
    inTransaction(connection, saveText, [&](SqlStatement &query) {
        query.exec(u"INSERT INTO Abwesenheiten (Beginn, Ende, Art) VALUES (?, ?, ?)"_s,
                   {valueFromDate(dayOff.first), valueFromDate(dayOff.last), int(dayOff.kind)});
        // Taken while the statement still stands on its INSERT. The caller gets the ID only after
        // the commit has succeeded.
        id = query.query().lastInsertId().toLongLong();
    });
    return id;
}

void AccountStore::removeDayOff(TConnection &connection, qint64 id) {
    inTransaction(connection, saveText, [id](SqlStatement &query) {
        query.exec(u"DELETE FROM Abwesenheiten WHERE ID = ?"_s, {id});
    });
}

void AccountStore::replaceDaysOff(TConnection &connection, const QList<qint64> &removed,
                                  const QList<DayOff> &added) {
    inTransaction(connection, saveText, [&](SqlStatement &query) {
        // An ID without a row deletes nothing and is no error.
        for (const qint64 id : removed)
            query.exec(u"DELETE FROM Abwesenheiten WHERE ID = ?"_s, {id});
        for (const DayOff &off : added)
            query.exec(u"INSERT INTO Abwesenheiten (Beginn, Ende, Art) VALUES (?, ?, ?)"_s,
                       {valueFromDate(off.first), valueFromDate(off.last), int(off.kind)});
    });
}

void AccountStore::writeVacationYear(TConnection &connection, int year,
                                     const VacationYear &vacation) {
    inTransaction(connection, saveText, [&](SqlStatement &query) {
        // Equal to the default means no days set and 0 carried over. The return leaves only the
        // lambda, so the DELETE is still committed.
        if (vacation == VacationYear{}) {
            query.exec(u"DELETE FROM Urlaubsjahre WHERE Jahr = ?"_s, {year});
            return;
        }
        // Jahr is the primary key, so REPLACE overwrites the year's row when there is one.
        query.exec(
            u"INSERT OR REPLACE INTO Urlaubsjahre (Jahr, Anspruch, Uebertrag) VALUES (?, ?, ?)"_s,
            {year, vacation.days ? QVariant(*vacation.days) : QVariant(QMetaType(QMetaType::Int)),
             vacation.carriedOver});
    });
}
