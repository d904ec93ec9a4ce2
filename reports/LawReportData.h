#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

// What the report of the page "Arbeitszeitgesetz" prints: texts as the page shows them.
struct LawReportData {
    // Datum, Paragraph, Regel, Wert, Grenze.
    using Row = std::array<QString, 5>;

    QString title;    // "Arbeitszeitgesetz März 2027"
    QString subtitle; // the settings the checks used
    QString summary;  // "3 Befunde", or the line saying there are none
    QString count;    // after "Summe:": "3 Befunde", "keine Befunde"
    std::vector<Row> rows;
    QDateTime printedAt;
};
