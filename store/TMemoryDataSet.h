#pragma once

#include "store/TDataSet.h"

// A read-only dataset over rows held in memory, for tables that are computed rather than
// stored. Each row has one value per declared field, in field order.
class TMemoryDataSet : public TDataSet {
    Q_OBJECT

public:
    using TDataSet::TDataSet;

    // The rows the next opening shows.
    void setRows(std::vector<QVariantList> rows) { mRows = std::move(rows); }

protected:
    void prepareRecords() override {}
    std::vector<Record> fetchRecords() override;
    void insertRecord(Record &record) override;
    void updateRecord(const Record &original, const Record &changed) override;
    void deleteRecord(const Record &record) override;

private:
    std::vector<QVariantList> mRows;
};
