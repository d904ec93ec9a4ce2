// The import's readers of outside files: the CSV format and Timewarrior's JSON export. Any
// bytes are refused line by line or read into entries with real dates and times of day, and
// any text written as a CSV text field reads back unchanged.

#include "rules/CsvFormat.h"
#include "store/TEntryImport.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const TEntryImport::Read &read) {
    for (const TEntryImport::Entry &entry : read.entries)
        if (entry.line < 1 || entry.von < 0 || entry.von >= 1 || entry.bis < 0 || entry.bis >= 1 ||
            entry.datum != double(qint64(entry.datum)))
            std::abort();
    for (const TEntryImport::Refusal &refusal : read.refused)
        if (refusal.line < 0)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(TEntryImport::readCsv(bytes));
    for (const auto mapping : {TEntryImport::TagMapping::FirstTag,
                               TEntryImport::TagMapping::AllTags, TEntryImport::TagMapping::None})
        check(TEntryImport::readTimewarrior(bytes, mapping));

    const QString text = QString::fromUtf8(bytes);
    const QByteArray file =
        CsvFormat::document({QStringLiteral("A"), QStringLiteral("B")},
                            {{CsvFormat::textField(text), QStringLiteral("x")}});
    std::vector<CsvFormat::Record> records;
    if (!CsvFormat::parse(file, records, nullptr) || records.size() != 2 ||
        records[1].fields.size() != 2 || CsvFormat::fromTextField(records[1].fields[0]) != text)
        std::abort();
    return 0;
}
