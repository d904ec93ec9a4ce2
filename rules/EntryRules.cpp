/*
 * Derives an entry's stored values from its times and the typed surcharge. entryFields() and
 * typedGesamt() both check the text, normalise it and pass its percentage to EntryGesamt(), but
 * the first throws where the second returns nothing.
 */
#include "rules/EntryRules.h"

#include "rules/EConvertError.h"
#include "rules/SurchargeInput.h"

#include <cmath>

using namespace Qt::StringLiterals;

double EntryGesamt(double von, double bis, double prozent) {
    if (prozent < 0)
        return 0;
    const double dauer = DauerVonBis(von, bis);
    return prozent != 0 ? MitAufschlag(dauer, prozent) : dauer;
}

QString entryDateProblem(QDate date) {
    // An invalid QDate has year 0 and is therefore refused too.
    if (date.year() >= firstEntryYear && date.year() <= lastEntryYear)
        return QString();
    return u"Das Datum %1 liegt außerhalb der Jahre %2 bis %3, die die Übersichten zeigen."_s.arg(
        date.toString(u"dd.MM.yyyy"_s), QString::number(firstEntryYear),
        QString::number(lastEntryYear));
}

std::optional<double> typedGesamt(double von, double bis, const QString &aufschlag) {
    // No number while the field holds no surcharge an entry can take.
    if (!surchargeProblem(aufschlag, QString()).isEmpty())
        return std::nullopt;
    const double prozent = AufschlagWert(AufschlagNormieren(aufschlag));
    // Without this EntryGesamt() would give 0, which would look like a computed duration.
    if (prozent < 0)
        return std::nullopt;
    return EntryGesamt(von, bis, prozent);
}

bool isZeroLength(double von, double bis) {
    // Rounded to minutes, so 20 seconds count as nothing. The remainder also turns a duration that
    // rounds to a full 1440 minutes into 0.
    return std::lround(DauerVonBis(von, bis) * 1440) % 1440 == 0;
}

TEntryFields entryFields(double datum, double von, double bis, const QString &aufschlag) {
    if (const QString problem = surchargeProblem(aufschlag, u"Aufschlag"_s); !problem.isEmpty())
        throw EConvertError(problem);
    TEntryFields fields;
    fields.aufschlag = AufschlagNormieren(aufschlag);
    // Read from the normalised text, so that gesamt matches the surcharge stored beside it.
    const double prozent = AufschlagWert(fields.aufschlag);
    fields.negativeSurcharge = prozent < 0;
    fields.gesamt = EntryGesamt(von, bis, prozent);
    fields.teile = Datumsteile(datum);
    fields.kw = KalenderWoche(datum);
    return fields;
}
