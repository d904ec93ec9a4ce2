#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

// A CSV file as LibreOffice Calc reads it in a German setting (UTF-8, German number formats)
// with the separators of an import filter: converted headless to a flat spreadsheet file and
// read back cell by cell.
struct SpreadsheetCell {
    QString type;    // office:value-type: "string", "float", "date", "time", … or empty
    QString value;   // office:value, date-value or time-value
    QString text;    // what the cell shows, paragraphs joined by "\n"
    QString formula; // table:formula, empty for none
};

using SpreadsheetRows = std::vector<std::vector<SpreadsheetCell>>;

// Filter options: separators (44 ",", 59 ";", 9 tab), '"' as text delimiter, UTF-8, from line 1,
// standard columns, German locale. A double-click in a German Calc takes all three separators.
inline const QString calcGermanDefaults = QStringLiteral("CSV:44/59/9,34,76,1,,1031");
inline const QString calcSemicolonOnly = QStringLiteral("CSV:59,34,76,1,,1031");

// Empty with *error set when LibreOffice is missing or fails.
inline SpreadsheetRows readWithCalc(const QByteArray &csv, QString *error,
                                    const QString &filter = calcSemicolonOnly) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (program.isEmpty()) {
        *error = QStringLiteral("libreoffice is not installed");
        return {};
    }
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(QStringLiteral("export.csv"));
    QFile file(csvPath);
    file.open(QIODevice::WriteOnly);
    file.write(csv);
    file.close();
    QProcess calc;
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.start(program,
               {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("p")),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                QStringLiteral("fods"), QStringLiteral("--infilter=") + filter,
                QStringLiteral("--outdir"), dir.path(), csvPath});
    if (!calc.waitForFinished(180000) || calc.exitCode() != 0) {
        *error = QStringLiteral("libreoffice failed: ") + QString::fromLocal8Bit(calc.readAll());
        calc.kill();
        return {};
    }
    QFile fods(dir.filePath(QStringLiteral("export.fods")));
    if (!fods.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no converted file: ") + QString::fromLocal8Bit(calc.readAll());
        return {};
    }

    SpreadsheetRows rows;
    QXmlStreamReader xml(&fods);
    int tables = 0;
    SpreadsheetCell cell;
    int repeat = 1;
    bool inCell = false;
    int paragraphs = 0;
    bool inParagraph = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            if (name == QLatin1StringView("table") && ++tables > 1)
                break;
            if (name == QLatin1StringView("table-row")) {
                rows.emplace_back();
            } else if (name == QLatin1StringView("table-cell") ||
                       name == QLatin1StringView("covered-table-cell")) {
                const QXmlStreamAttributes a = xml.attributes();
                cell = SpreadsheetCell();
                cell.type = a.value(QStringLiteral("office:value-type")).toString();
                for (const char *v : {"office:value", "office:date-value", "office:time-value"})
                    if (a.hasAttribute(QLatin1StringView(v)))
                        cell.value = a.value(QLatin1StringView(v)).toString();
                cell.formula = a.value(QStringLiteral("table:formula")).toString();
                repeat = a.hasAttribute(QStringLiteral("table:number-columns-repeated"))
                             ? a.value(QStringLiteral("table:number-columns-repeated")).toInt()
                             : 1;
                inCell = true;
                paragraphs = 0;
            } else if (inCell && name == QLatin1StringView("p")) {
                if (paragraphs++ > 0)
                    cell.text += u'\n';
                inParagraph = true;
            } else if (inCell && name == QLatin1StringView("s")) {
                const auto c = xml.attributes().value(QStringLiteral("text:c"));
                cell.text += QString(c.isEmpty() ? 1 : c.toInt(), u' ');
            } else if (inCell && name == QLatin1StringView("tab")) {
                cell.text += u'\t';
            } else if (inCell && name == QLatin1StringView("line-break")) {
                cell.text += u'\n';
            }
        } else if (xml.isEndElement() && name == QLatin1StringView("p")) {
            inParagraph = false;
        } else if (xml.isCharacters() && inParagraph) {
            cell.text += xml.text();
        } else if (xml.isEndElement() && (name == QLatin1StringView("table-cell") ||
                                          name == QLatin1StringView("covered-table-cell"))) {
            inCell = false;
            // Empty cells repeated to the sheet's end are cut off with the row's end.
            for (int i = 0; i < std::min(repeat, 64); ++i)
                rows.back().push_back(cell);
        } else if (xml.isEndElement() && name == QLatin1StringView("table-row")) {
            auto &row = rows.back();
            while (!row.empty() && row.back().type.isEmpty() && row.back().text.isEmpty())
                row.pop_back();
        }
    }
    // Trailing empty rows.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}
