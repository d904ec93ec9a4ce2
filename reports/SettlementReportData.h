#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// What the settlement report prints: texts as the settlement page shows them.
struct SettlementReportData {
    struct Row {
        QString anzeigezeitraum; // "Kalenderwoche: 3", "März ", "Jahr: 2026"
        QString anzeigeGesamt;   // duration text
    };

    QString title;
    QString category; // the whole line, "Kategorie: ALLE"
    QString sum;
    std::vector<Row> rows;
    QDateTime printedAt;
};
