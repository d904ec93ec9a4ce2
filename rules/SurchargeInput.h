#pragma once

#include <QString>

// What a surcharge may be, wherever it is typed (an entry, a category, a weekday): a number an
// entry's surcharge holds with its two decimals in six characters, so at most 999,99 percent.

inline constexpr double maxSurcharge = 999.99;

// Why the text typed into the field fieldName is no surcharge an entry can take, in German,
// naming the field and quoting the whole text; empty when it is one. An empty text is allowed
// (a category without a surcharge of its own; an entry reads it as 0,00).
QString surchargeProblem(const QString &typed, const QString &fieldName);

// A stored surcharge as the program shows it, with two decimals: "25" as "25,00", "7,5" as
// "7,50". A text no entry could take is shown as it is, so nothing is hidden.
QString surchargeDisplayText(const QString &stored);
