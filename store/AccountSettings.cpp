/*
 * Answers which day off or target hours hold on a date, and carries the account's settings between
 * the database and an AccountSettings value. Reading fills that value from four queries in turn.
 * Each write hands its change as a lambda to inTransaction, which lends it a query already inside
 * the transaction. Statements go through run, which throws on failure; inside a change that also
 * undoes what the change had done so far.
 */
#include "store/AccountSettings.h"

#include "store/EDatabaseError.h"
#include "store/TConnection.h"
#include "store/TimeArithmetic.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString failure(const QString &what, const QSqlError &error) {
    return u"Das Arbeitszeitkonto %1: "_s.arg(what) + TConnection::errorText(error);
}

// Values are bound by position, so their order must follow the question marks in sql. After a
// failed prepare exec is skipped, and lastError still describes the prepare.
void run(QSqlQuery &query, const QString &sql, const QVariantList &values, const QString &what) {
    bool ok = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!ok || !query.exec())
        throw EDatabaseError(failure(what, query.lastError()));
}

// Runs change inside one transaction after the daily copy.
template<typename Change>
void inTransaction(TConnection &connection, const QString &what, Change change) {
    connection.beforeWrite();
    QSqlQuery query(connection.database());
    // IMMEDIATE takes SQLite's write lock before change has done anything. It stands outside the
    // try because a failed BEGIN leaves nothing to roll back.
    run(query, u"BEGIN IMMEDIATE"_s, {}, what);
    try {
        change(query);
        run(query, u"COMMIT"_s, {}, what);
    } catch (...) {
        // Not through run: a failing ROLLBACK must not throw in place of the error being passed
        // on.
        query.exec(u"ROLLBACK"_s);
        throw;
    }
}

QDate dayOf(const QVariant &value) {
    // Drops the time of day: 45000.75 becomes 45000.
    return dateFromValue(std::floor(value.toDouble()));
}

const QString saveText = u"kann nicht gespeichert werden"_s;

} // namespace

QString dayOffKindName(DayOffKind kind) {
    switch (kind) {
    case DayOffKind::Urlaub:
        return u"Urlaub"_s;
    case DayOffKind::Krank:
        return u"Krank"_s;
    case DayOffKind::Freizeitausgleich:
        return u"Freizeitausgleich"_s;
    }
    // Reached by numbers outside the enum, which read can produce since it casts the stored Art as
    // it is.
    return {};
}

std::optional<DayOffKind> dayOffOn(const QList<DayOff> &daysOff, QDate date) {
    // The first match wins; in the order read gives, that is the range beginning earliest, then
    // the lower ID.
    for (const DayOff &off : daysOff)
        if (off.first <= date && date <= off.last)
            return off.kind;
    return std::nullopt;
}

// Cuts from..to out of the range: the 1st to the 10th without the 4th to the 6th leaves 1 to 3 and
// 7 to 10. A cut over the whole range leaves an empty list. Expects from not to be after to, or
// the two pieces would overlap.
QList<DayOff> withoutDays(const DayOff &off, QDate from, QDate to) {
    if (to < off.first || off.last < from)
        return {DayOff{0, off.first, off.last, off.kind}};
    QList<DayOff> left;
    if (off.first < from)
        left << DayOff{0, off.first, from.addDays(-1), off.kind};
    if (to < off.last)
        left << DayOff{0, to.addDays(1), off.last, off.kind};
    return left;
}

double AccountSettings::targetOn(QDate date) const {
    // Needs targets in ascending order: the last entry not after date ends up in valid. A date
    // before all entries keeps the first one, and an empty list gives 0.
    const TargetHours *valid = targets.isEmpty() ? nullptr : &targets.constFirst();
    for (const TargetHours &target : targets)
        if (target.validFrom <= date)
            valid = &target;
    return valid ? valid->perWeekday[size_t(date.dayOfWeek())] : 0;
}

AccountSettings AccountStore::read(TConnection &connection) {
    const QString what = u"kann nicht gelesen werden"_s;
    AccountSettings settings;
    QSqlQuery query(connection.database());
    run(query,
        u"SELECT Beginn, Anfangssaldo, Bundesland, FeiertagAufschlag, Urlaubstage, Grundlohn "
        u"FROM Arbeitszeitkonto"_s,
        {}, what);
    if (query.next()) {
        if (!query.isNull(0))
            settings.firstDay = dayOf(query.value(0));
        settings.openingBalance = query.value(1).toDouble();
        settings.state = query.value(2).toString();
        settings.holidaySurcharge = query.value(3).toString();
        settings.vacationDays = query.value(4).toInt();
        // Rounded, because 19.99 * 100 is slightly below 1999 in a double and cutting it off would
        // lose a cent. NULL leaves the wage unset, which is not the same as 0.
        if (!query.isNull(5))
            settings.basicWageCents = std::llround(query.value(5).toDouble() * 100);
    }
    run(query,
        u"SELECT GueltigAb, WT0, WT1, WT2, WT3, WT4, WT5, WT6 FROM Sollzeiten "
        u"ORDER BY GueltigAb"_s,
        {}, what);
    while (query.next()) {
        TargetHours target;
        target.validFrom = dayOf(query.value(0));
        // Column WTk: k = 0 is Sunday, like the weekday surcharges.
        for (int day = 1; day <= 7; ++day)
            target.perWeekday[size_t(day)] = query.value(1 + day % 7).toDouble();
        settings.targets << target;
    }
    // Keeps targets from being empty when no rows are stored; the default entry has 0 hours
    // throughout.
    if (settings.targets.isEmpty())
        settings.targets << TargetHours{};
    run(query, u"SELECT ID, Beginn, Ende, Art FROM Abwesenheiten ORDER BY Beginn, ID"_s, {}, what);
    while (query.next())
        settings.daysOff << DayOff{query.value(0).toLongLong(), dayOf(query.value(1)),
                                   dayOf(query.value(2)), DayOffKind(query.value(3).toInt())};
    run(query, u"SELECT Jahr, Anspruch, Uebertrag FROM Urlaubsjahre"_s, {}, what);
    while (query.next())
        settings.vacationYears.insert(
            query.value(0).toInt(),
            VacationYear{query.isNull(1) ? std::nullopt : std::optional(query.value(1).toInt()),
                         query.value(2).toInt()});
    return settings;
}

void AccountStore::writeSettings(TConnection &connection, const AccountSettings &settings) {
    inTransaction(connection, saveText, [&settings](QSqlQuery &query) {
        run(query,
            u"UPDATE Arbeitszeitkonto SET Beginn = ?, Anfangssaldo = ?, Bundesland = ?, "
            u"FeiertagAufschlag = ?, Urlaubstage = ?"_s,
            {settings.firstDay.isValid() ? QVariant(valueFromDate(settings.firstDay))
                                         : QVariant(QMetaType(QMetaType::Double)),
             settings.openingBalance, settings.state, settings.holidaySurcharge,
             settings.vacationDays},
            saveText);
        // The old rows go first, since GueltigAb is the primary key and an unchanged date would
        // collide with its own old row.
        run(query, u"DELETE FROM Sollzeiten"_s, {}, saveText);
        for (qsizetype i = 0; i < settings.targets.size(); ++i) {
            const TargetHours &target = settings.targets[i];
            // The first entry is stored under 0 whatever its validFrom, as the row that holds from
            // the beginning.
            QVariantList values{i == 0 ? 0.0 : valueFromDate(target.validFrom)};
            for (int k = 0; k <= 6; ++k)
                values << target.perWeekday[size_t(k == 0 ? 7 : k)];
            run(query, u"INSERT INTO Sollzeiten VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s, values,
                saveText);
        }
    });
}

void AccountStore::writeBasicWage(TConnection &connection, std::optional<qint64> cents) {
    inTransaction(connection, saveText, [cents](QSqlQuery &query) {
        run(query, u"UPDATE Arbeitszeitkonto SET Grundlohn = ?"_s,
            {cents ? QVariant(double(*cents) / 100) : QVariant(QMetaType(QMetaType::Double))},
            saveText);
    });
}

qint64 AccountStore::addDayOff(TConnection &connection, const DayOff &dayOff) {
    qint64 id = 0;
    inTransaction(connection, saveText, [&](QSqlQuery &query) {
        run(query, u"INSERT INTO Abwesenheiten (Beginn, Ende, Art) VALUES (?, ?, ?)"_s,
            {valueFromDate(dayOff.first), valueFromDate(dayOff.last), int(dayOff.kind)}, saveText);
        // Read here, before COMMIT reuses the query.
        id = query.lastInsertId().toLongLong();
    });
    return id;
}

void AccountStore::removeDayOff(TConnection &connection, qint64 id) {
    inTransaction(connection, saveText, [id](QSqlQuery &query) {
        run(query, u"DELETE FROM Abwesenheiten WHERE ID = ?"_s, {id}, saveText);
    });
}

void AccountStore::writeVacationYear(TConnection &connection, int year,
                                     const VacationYear &vacation) {
    inTransaction(connection, saveText, [&](QSqlQuery &query) {
        // A year without a row reads back as having neither value, so an empty one needs none.
        // Days set to 0 count as a value and are kept.
        if (vacation == VacationYear{}) {
            run(query, u"DELETE FROM Urlaubsjahre WHERE Jahr = ?"_s, {year}, saveText);
            return;
        }
        run(query,
            u"INSERT OR REPLACE INTO Urlaubsjahre (Jahr, Anspruch, Uebertrag) VALUES (?, ?, ?)"_s,
            {year, vacation.days ? QVariant(*vacation.days) : QVariant(QMetaType(QMetaType::Int)),
             vacation.carriedOver},
            saveText);
    });
}

void AccountStore::replaceDaysOff(TConnection &connection, const QList<qint64> &removed,
                                  const QList<DayOff> &added) {
    inTransaction(connection, saveText, [&](QSqlQuery &query) {
        // IDs in added are ignored and new ones assigned, so pieces from withoutDays can be passed
        // as they are.
        for (const qint64 id : removed)
            run(query, u"DELETE FROM Abwesenheiten WHERE ID = ?"_s, {id}, saveText);
        for (const DayOff &off : added)
            run(query, u"INSERT INTO Abwesenheiten (Beginn, Ende, Art) VALUES (?, ?, ?)"_s,
                {valueFromDate(off.first), valueFromDate(off.last), int(off.kind)}, saveText);
    });
}
