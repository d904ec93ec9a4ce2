#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The CSV that German spreadsheets open by double-click: ";" between fields, UTF-8 with a
// byte order mark, CRLF after each record, fields in double quotes where they hold ";", ",",
// a tab, a quote or a line break (quotes doubled inside). A German Calc's import takes comma,
// semicolon and tab as separators by default; quoted, "0,00" stays one cell, still a number.
namespace CsvFormat {

inline constexpr char16_t separator = u';';

// A field as written, quoted where any of Calc's default separators would split it.
QString field(const QString &value);
// A field of free text (remarks, names): one that begins with = + - @ ' or a tab would be
// taken as a formula, so it gets a leading apostrophe; spreadsheets show it as text.
QString textField(const QString &text);
// Reverses textField's apostrophe on reading.
QString fromTextField(const QString &field);

// The file: byte order mark, the header and the rows, each record ended by CRLF. The fields are
// as field() or textField() made them.
QByteArray document(const QStringList &header, const std::vector<QStringList> &rows);

struct Record {
    int line = 0; // where the record begins, counting from 1
    QStringList fields;
};

// The text of a file: UTF-8 (a leading byte order mark dropped) when its bytes are valid
// UTF-8, otherwise Windows-1252, which many German spreadsheets write; *windows1252 says which.
QString decode(const QByteArray &data, bool *windows1252 = nullptr);

// Splits a file, decoded as decode() does, into records; CRLF or LF line ends and line breaks
// inside quoted fields are understood, empty lines skipped. On a quote left open, false and
// *openQuoteLine is the line where it opened.
bool parse(const QByteArray &data, std::vector<Record> &records, int *openQuoteLine,
           bool *windows1252 = nullptr);

} // namespace CsvFormat
