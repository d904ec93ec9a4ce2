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
    QString subtitle; // "Kategorie: ALLE, Grundlohn je Stunde: 15,50 €, Feiertage: Bayern"
    // The h:mm of each band over every row, for the line "Summe:" under the band columns.
    std::array<QString, 5> bandSums;
    std::vector<BandRow> bands;
    std::vector<DetailRow> details;
    QString firstCaption = QStringLiteral("Datum"); // "Monat" for a year
    bool times = true; // Von and Bis are printed; a year's months have none
    QDateTime printedAt;
};
