#pragma once

#include <QDate>
#include <QString>

// The report titles as the print commands compose them from a page's filter values.

// mode: 0 "Tag", 1 "Monat", 2 "Jahr"; day in the program's short date format dd.MM.yyyy, as
// the day picker shows it. Empty for any other mode.
QString periodReportTitle(int mode, QDate day, const QString &monthName, const QString &yearText);

// mode: 0 "Wöchentlich", 1 "Monatlich", 2 "Jährlich". Empty for any other mode.
QString settlementReportTitle(int mode, const QString &yearText);

// The name of a file that holds the report titled title, e.g. "Monatsübersicht März 2025.pdf":
// every character that some file system does not allow in a name becomes a blank; fallback
// when nothing is left. suffix without its dot.
QString reportFileName(const QString &title, const QString &fallback, const QString &suffix);
// Where such a file is offered first: the user's documents folder, or the home folder when
// there is none.
QString documentsFolder();

// "Kategorie: " and the chosen category name ("ALLE" for all).
QString settlementCategoryLine(const QString &category);
