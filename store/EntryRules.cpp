/*
 * Derives the stored fields of an entry from its date, times and surcharge. applyEntryRules reads
 * the entry from the dataset, lets entryFields compute and writes the result back.
 */
#include "store/EntryRules.h"

#include "store/EConvertError.h"
#include "store/SurchargeInput.h"
#include "store/TEntryWriter.h"

#include <cmath>

using namespace Qt::StringLiterals;

double EntryGesamt(double von, double bis, double prozent) {
    // A negative surcharge makes the total 0; entryFields reports that case separately in
    // negativeSurcharge.
    if (prozent < 0)
        return 0;
    const double dauer = DauerVonBis(von, bis);
    return prozent != 0 ? MitAufschlag(dauer, prozent) : dauer;
}

bool isZeroLength(double von, double bis) {
    // Compared in rounded minutes, where both 0 and a full day of 1440 count as zero length.
    return std::lround(DauerVonBis(von, bis) * 1440) % 1440 == 0;
}

TEntryFields entryFields(double datum, double von, double bis, const QString &aufschlag) {
    // Checked before anything is computed, so a bad surcharge throws and yields no fields.
    if (const QString problem = surchargeProblem(aufschlag, u"Aufschlag"_s); !problem.isEmpty())
        throw EConvertError(problem);
    TEntryFields fields;
    fields.aufschlag = AufschlagNormieren(aufschlag);
    const double prozent = AufschlagWert(fields.aufschlag);
    fields.negativeSurcharge = prozent < 0;
    fields.gesamt = EntryGesamt(von, bis, prozent);
    fields.teile = Datumsteile(datum);
    fields.kw = KalenderWoche(datum);
    return fields;
}

void applyEntryRules(TDataSet &daten) {
    TEntryWriter::Entry entry = TEntryWriter::read(daten);
    entry.aufschlag = AufschlagNormieren(entry.aufschlag);
    // Normalised even when it turns out to be no number.
    TEntryWriter::put(entry, daten);
    entry.take(entryFields(entry.datum, entry.von, entry.bis, entry.aufschlag));
    TEntryWriter::put(entry, daten);
}
