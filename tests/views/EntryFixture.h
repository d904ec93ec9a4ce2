#pragma once

#include "../TempDataModule.h"
#include "rules/TimeArithmetic.h"

// A temp database with its data module open, and entries written as the editor stores them.
struct EntryFixture : TempDataModule {
    EntryFixture() {
        db.exec(QStringLiteral("INSERT INTO Kategorien (ID, Bezeichnung, Visible) VALUES "
                               "(3, 'Büro', 1), (8, 'Baustelle', 0)"));
        dm.Kategorien.Open();
    }

    // hours of work on the day, starting at 08:00; kategorie 0 for none.
    void add(QDate day, double hours, int kategorie = 0, double timeOfDay = 0) {
        const double datum = valueFromDate(day) + timeOfDay;
        const TDatumsteile teile = Datumsteile(datum);
        db.exec(QStringLiteral("INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                               "Wochentag, Aufschlag, Kategorie) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0,00', ?)"),
                {datum, 8.0 / 24, (8 + hours) / 24, hours / 24, KalenderWoche(datum), teile.Tag,
                 teile.Monat, teile.Jahr, teile.Wochentag,
                 kategorie ? QVariant(kategorie) : QVariant()});
    }
};
