/*
 * Hands the rows given beforehand to the dataset as records and refuses inserts, updates and
 * deletes with an EDatabaseError.
 */
#include "store/TMemoryDataSet.h"

#include "store/EDatabaseError.h"

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void refuse(const QString &name) {
    throw EDatabaseError(
        u"%1: Die Zeilen werden berechnet und können nicht geändert werden."_s.arg(name));
}

} // namespace

std::vector<TDataSet::Record> TMemoryDataSet::fetchRecords() {
    std::vector<Record> records;
    records.reserve(mRows.size());
    // The position in mRows is the record's key, so a key stays with its row only until setRows()
    // brings other rows.
    for (qsizetype i = 0; i < qsizetype(mRows.size()); ++i)
        records.push_back(Record{mRows[size_t(i)], i, true});
    return records;
}

void TMemoryDataSet::insertRecord(Record &) {
    refuse(name());
}

void TMemoryDataSet::updateRecord(const Record &, const Record &) {
    refuse(name());
}

void TMemoryDataSet::deleteRecord(const Record &) {
    refuse(name());
}
