#pragma once

#include <QDate>
#include <QString>

#include <array>

// How a new or re-dated entry gets its surcharge, as the entry editor chooses it.
struct SurchargeRules {
    std::array<QString, 8> weekday; // index 1 = Sunday … 7 = Saturday, as WochentagsAufschlag
    QString state;                  // public holidays of this state; empty for none
    QString holiday;                // the surcharge of a public holiday
};

// The holiday surcharge on a public holiday of the state, otherwise the weekday's.
QString daySurcharge(const SurchargeRules &rules, QDate date);

// The category's own surcharge when it has one, otherwise the day's.
QString chosenSurcharge(const SurchargeRules &rules, QDate date, const QString &categorySurcharge);
