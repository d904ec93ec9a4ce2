/*
 * Composes the German report titles from filter values and derives from a title the name and
 * folder offered for saving. The functions share no state; the empty title of an unknown mode
 * makes reportFileName use its fallback.
 */
#include "reports/ReportTitles.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString periodReportTitle(int mode, QDate day, const QString &monthName, const QString &yearText) {
    switch (mode) {
    case 0:
        return u"Tagesübersicht: "_s + day.toString(u"dd.MM.yyyy"_s);
    case 1:
        return u"Monatsübersicht: "_s + monthName + u' ' + yearText;
    case 2:
        return u"Jahresübersicht: "_s + yearText;
    default:
        return QString();
    }
}

QString settlementReportTitle(int mode, const QString &yearText) {
    switch (mode) {
    case 0:
        return u"Wochenabrechnung für das Jahr "_s + yearText;
    case 1:
        return u"Monatsabrechnung für das Jahr "_s + yearText;
    case 2:
        return u"Jahresabrechnungen"_s;
    default:
        return QString();
    }
}

QString settlementCategoryLine(const QString &category) {
    return u"Kategorie: "_s + category;
}

QString reportFileName(const QString &title, const QString &fallback, const QString &suffix) {
    QString name = title;
    for (QChar &c : name) {
        // Control characters such as tabs and line breaks are replaced along with the reserved
        // punctuation.
        if (c.category() == QChar::Other_Control || u"\\/:*?\"<>|"_s.contains(c))
            c = u' ';
    }
    // Closes the double blanks left by the replacement: "Tagesübersicht: 05.03.2025" becomes
    // "Tagesübersicht 05.03.2025".
    name = name.simplified();
    // Windows drops dots and blanks at the end of a name.
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    // The suffix is added last, so the trimming above cannot touch its dot.
    return (name.isEmpty() ? fallback : name) + u'.' + suffix;
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}
