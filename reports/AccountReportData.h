#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

// What the working-time account report prints: texts as the account page shows them.
struct AccountReportData {
    // Zeitraum, Soll, Ist, Gutschrift, Differenz, Saldo.
    using Row = std::array<QString, 6>;
    // Soll, Ist, Gutschrift and Differenz of the rows together, and the last Saldo.
    using Totals = std::array<QString, 5>;

    QString title;    // "Arbeitszeitkonto: 2025 (monatlich)"
    QString subtitle; // "Resturlaub 2025: 20 Tage, Feiertage: Bayern"
    Totals sum;       // the line "Summe:"
    std::vector<Row> rows;
    QDateTime printedAt;
};
