/*
 * Writes and reads semicolon-separated text. On the way out, textField() guards free text against
 * being taken as a formula and hands it to field() for quoting, and document() joins the finished
 * fields into bytes. On the way in, parse() has decode() turn the bytes into text and walks it
 * once, character by character. It leaves guarding apostrophes in place, so fromTextField() has to
 * be applied to the free-text fields afterwards.
 */
#include "rules/CsvFormat.h"

#include <QStringDecoder>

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
    // The apostrophe counts too, so that a text with one of its own gets a second and
    // fromTextField() can tell the two apart.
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
    // Quotes are doubled before the enclosing pair is added, or that pair would be doubled as
    // well.
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString CsvFormat::textField(const QString &text) {
    return field(startsFormula(text) ? u'\'' + text : text);
}

// "-5" is written as "'-5" and "'tis" as "''tis", and both lose one apostrophe here. A "'tis"
// typed by hand keeps its own, since "tis" needs no guard.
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

QString CsvFormat::decode(const QByteArray &data, bool *windows1252) {
    const QByteArrayView bom("\xEF\xBB\xBF");
    const QByteArrayView bytes = QByteArrayView(data).startsWith(bom)
                                     ? QByteArrayView(data).sliced(bom.size())
                                     : QByteArrayView(data);
    // Stateless makes a sequence cut off at the end of the data an error instead of keeping it for
    // a next call. The decoder runs when its result becomes a QString, so hasError() is asked only
    // after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (windows1252)
        *windows1252 = utf8.hasError();
    if (!utf8.hasError())
        return text;
    // Latin-1 but for 0x80 to 0x9F; the five codes Windows leaves free stay control codes.
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // One character for each byte, as Windows-1252 is a single-byte encoding.
    text.resize(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = uchar(data[i]);
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

bool CsvFormat::parse(const QByteArray &data, std::vector<Record> &records, int *openQuoteLine,
                      bool *windows1252) {
    const QString text = decode(data, windows1252);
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
        // A lone empty field with nothing read is an empty line and is dropped; a line holding
        // only "" has set fieldStarted and is kept.
        if (!(record.fields.size() == 1 && record.fields[0].isEmpty() && !fieldStarted))
            records.push_back(record);
        record = Record();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Set at the record's first character, before line breaks inside quotes raise the count.
        if (record.line == 0)
            record.line = line;
        if (quoted) {
            if (c == u'"') {
                // Two quotes inside a quoted field stand for one: "a""b" reads as a"b. Skipping
                // the second keeps it from closing the field.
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
    // The records completed before the open quote stay in records; the unfinished one is not
    // added.
    if (quoted) {
        if (openQuoteLine)
            *openQuoteLine = quoteLine;
        return false;
    }
    // The last record may lack a line break. After "a;" fieldStarted is still set, so the empty
    // second field is kept.
    if (fieldStarted || !current.isEmpty())
        endRecord();
    return true;
}
