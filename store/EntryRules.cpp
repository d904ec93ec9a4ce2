#include "store/EntryRules.h"

#include "store/TDataSet.h"

#include <cmath>

using namespace Qt::StringLiterals;

double EntryGesamt(double von, double bis, double prozent) {
    if (prozent < 0)
        return 0;
    const double dauer = DauerVonBis(von, bis);
    return prozent != 0 ? MitAufschlag(dauer, prozent) : dauer;
}

bool isZeroLength(double von, double bis) {
    return std::lround(DauerVonBis(von, bis) * 1440) % 1440 == 0;
}

TEntryFields entryFields(double datum, double von, double bis, const QString &aufschlag) {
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
    TField *aufschlag = daten.FieldByName(u"Aufschlag"_s);
    aufschlag->setAsString(AufschlagNormieren(aufschlag->AsString()));
    const double datum = daten.FieldByName(u"Datum"_s)->AsDateTime();
    const TEntryFields fields =
        entryFields(datum, daten.FieldByName(u"Von"_s)->AsDateTime(),
                    daten.FieldByName(u"Bis"_s)->AsDateTime(), aufschlag->AsString());
    daten.FieldByName(u"Gesamt"_s)->setAsDateTime(fields.gesamt);
    daten.FieldByName(u"Tag"_s)->setAsInteger(fields.teile.Tag);
    daten.FieldByName(u"Monat"_s)->setAsInteger(fields.teile.Monat);
    daten.FieldByName(u"Jahr"_s)->setAsInteger(fields.teile.Jahr);
    daten.FieldByName(u"Wochentag"_s)->setAsInteger(fields.teile.Wochentag);
    daten.FieldByName(u"KW"_s)->setAsInteger(fields.kw);
}
