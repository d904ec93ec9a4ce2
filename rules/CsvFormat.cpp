#include "rules/CsvFormat.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool startsFormula(const QString &text) {
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case u'\'':
        return true;
    default:
        return false;
    }
}

} // namespace

QString CsvFormat::field(const QString &value) {
    static constexpr QStringView needsQuotes = u";,\t\"\n\r";
    if (std::none_of(value.cbegin(), value.cend(), [](QChar c) { return needsQuotes.contains(c); }))
        return value;
    QString quoted = value;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString CsvFormat::textField(const QString &text) {
    return field(startsFormula(text) ? u'\'' + text : text);
}

QString CsvFormat::fromTextField(const QString &field) {
    return field.startsWith(u'\'') && startsFormula(field.mid(1)) ? field.mid(1) : field;
}

QByteArray CsvFormat::document(const QStringList &header, const std::vector<QStringList> &rows) {
    QString text;
    const QString sep(separator);
    text += header.join(sep) + u"\r\n"_s;
    for (const QStringList &row : rows)
        text += row.join(sep) + u"\r\n"_s;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool CsvFormat::parse(const QByteArray &data, std::vector<Record> &records, QString *error) {
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    records.clear();
    Record record;
    QString current;
    bool quoted = false;
    bool fieldStarted = false; // anything read for the current record
    int line = 1;
    int quoteLine = 0;
    const qsizetype n = text.size();
    const auto endRecord = [&] {
        record.fields << current;
        current.clear();
        if (!(record.fields.size() == 1 && record.fields[0].isEmpty() && !fieldStarted))
            records.push_back(record);
        record = Record();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (record.line == 0)
            record.line = line;
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                current += c;
            }
            continue;
        }
        if (c == u'"' && current.isEmpty()) {
            // Only a quote at the start of a field opens a quoted one; elsewhere it is text.
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == separator) {
            record.fields << current;
            current.clear();
            fieldStarted = true;
        } else if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
            // the LF ends the record
        } else if (c == u'\n') {
            endRecord();
            ++line;
        } else {
            current += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        if (error)
            *error =
                u"Zeile %1: Ein Feld in Anführungszeichen wird nicht geschlossen."_s.arg(quoteLine);
        return false;
    }
    if (fieldStarted || !current.isEmpty())
        endRecord();
    return true;
}
