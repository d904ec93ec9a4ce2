#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

// What the surcharge report prints: texts as the surcharge page shows them.
struct PayrollReportData {
    // Zuschlag, Dauer, Stunden, Steuerfrei: the five bands and "Gesamt".
    using BandRow = std::array<QString, 4>;
    // Datum (or the month), Von, Bis and the h:mm of the five bands.
    using DetailRow = std::array<QString, 8>;

    QString title;    // "Zuschläge: Dezember 2026"
    QString subtitle; // "Kategorie: ALLE, Grundlohn je Stunde: 15,50 €"
    QString sum;      // the tax-free amounts together, empty without a wage
    std::vector<BandRow> bands;
    std::vector<DetailRow> details;
    QString firstCaption = QStringLiteral("Datum"); // "Monat" for a year
    QDateTime printedAt;
};
