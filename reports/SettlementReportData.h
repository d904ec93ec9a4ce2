#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// What the settlement report prints: texts as the settlement page shows them.
struct SettlementReportData {
    struct Row {
        QString anzeigezeitraum; // "Kalenderwoche: 3", "März ", "Jahr: 2026"
        QString anzeigeGesamt;   // duration text
        double aSum = 0;         // the summed duration in days; the sum line adds it
    };

    QString title;
    QString category; // the whole line, "Kategorie: ALLE"
    QString sum;      // the duration text of the rows' summed aSum
    std::vector<Row> rows;
    QDateTime printedAt;
};
