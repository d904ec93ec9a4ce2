#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// What a period report prints: texts as the period page shows them. The print moment is
// passed in so that a print can be repeated exactly.
struct PeriodReportData {
    struct Row {
        QString datum;          // "dd.MM.yyyy"
        QString von;            // "HH:mm"
        QString bis;            // "HH:mm"
        QString aufschlag;      // "0,00"
        QString katBez;         // category name, may be empty
        QString bemerkungen;    // printed by the landscape layout only
        QString gesamt;         // duration text, hours beyond 24
        double gesamtValue = 0; // the stored Gesamt, a duration in days; the sum line adds it
        // Lines the period page's remarks memo shows for this row; -1 counts the lines as the
        // landscape layout wraps the remarks itself.
        int memoLineCount = -1;
    };

    QString title;
    QString sum; // the duration text of the rows' summed gesamtValue
    std::vector<Row> rows;
    QDateTime printedAt;
};
