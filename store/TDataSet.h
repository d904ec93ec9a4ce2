#pragma once

#include "store/TField.h"
#include "store/TFilterExpression.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <exception>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

// A dataset with a static client-side cursor: opening reads every row of the source; changes
// are written through to the source row by row and become visible to others at once, while
// changes made by others show only after a reopen.
//
// Rows are addressed 0-based in the filtered order ("view rows"); RecNo() counts from 1.
// Every failing operation throws EDatabaseError (or EConvertError from a field conversion) and
// leaves the dataset in the state it had before, with an unsaved row kept in its buffer.
//
// Event hooks run inside the operation that fires them, after it has completed. The Qt
// signals serve views (item models) and are held back while the controls are disabled.
class TDataSet : public QObject {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = std::function<void(TDataSet &)>;

    explicit TDataSet(const QString &name, QObject *parent = nullptr);
    ~TDataSet() override;

    const QString &name() const { return mName; }

    TField *addField(TFieldDef def);
    TField *FindField(const QString &name) const;
    TField *FieldByName(const QString &name) const; // throws when there is no such field
    const std::vector<std::unique_ptr<TField>> &Fields() const { return mFields; }

    void Open();
    void Close();
    void Refresh(); // reopen, keeping the current row number where possible
    bool Active() const { return mState != State::Inactive; }
    State state() const { return mState; }

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    int RecordCount() const;
    int RecNo() const;
    void setRecNo(int recNo);

    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return mModified; }

    // For a row being edited whose Post failed: the row as the source holds it now, read anew
    // by its key; whether another program deleted it or changed it since it was read.
    struct SourceRow {
        bool deleted = false;
        bool changed = false;
        QVariantList values; // one per field, as read now; empty when deleted
    };
    SourceRow sourceRow();
    // The row as the source holds it now becomes the one the edit started from, so the next
    // Post overwrites what another program changed. Throws EDatabaseError when it is gone.
    void editOverSourceRow();
    // Stores the row being edited as a new row, whatever became of the one it was read from.
    void PostAsNew();

    // Only the two forms "Visible=1" and "Visible=1 or ID=<number>" are understood.
    void setFilter(const QString &filter);
    const QString &Filter() const { return mFilterText; }
    void setFiltered(bool filtered);
    bool Filtered() const { return mFiltered; }

    // Rows are ordered by these fields (ascending, empty values first) whenever the dataset is
    // opened; rows that compare equal keep the source's order.
    void setSortFields(const QStringList &fieldNames) { mSortFields = fieldNames; }
    const QStringList &sortFields() const { return mSortFields; }
    // Fields read for every row when the dataset opens. A large result may leave the other
    // fields of a row to be read when the row is first looked at; these stay at hand.
    void setPrefetchFields(const QStringList &fieldNames) { mPrefetchFields = fieldNames; }

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return mDisableCount > 0; }

    // Controls disabled for a scope, enabled again however the scope is left.
    class SuspendedControls {
    public:
        explicit SuspendedControls(TDataSet &dataSet) : mDataSet(dataSet) {
            dataSet.DisableControls();
        }
        ~SuspendedControls() { mDataSet.EnableControls(); }
        SuspendedControls(const SuspendedControls &) = delete;
        SuspendedControls &operator=(const SuspendedControls &) = delete;

    private:
        TDataSet &mDataSet;
    };

    // First row (in source order, ignoring the filter) whose keyField equals key; -1 if none.
    QVariant lookup(const QString &keyField, const QVariant &key, const QString &resultField) const;

    // For views: the value of a field in any view row, calculated and lookup fields included.
    int currentRow() const;
    QVariant valueAt(int viewRow, const TField *field) const;

    Event AfterOpen;
    Event AfterInsert;
    Event AfterEdit;
    Event AfterPost;
    Event BeforeDelete;
    Event AfterDelete;
    Event AfterRefresh;
    Event AfterScroll;
    Event OnCalcFields;

signals:
    void rowsReset();
    void rowInserted(int viewRow);
    void rowRemoved(int viewRow);
    void rowChanged(int viewRow);
    void currentRowChanged(int viewRow);

protected:
    struct Record {
        QVariantList values; // one per field; calculated and lookup slots stay empty
        QVariant key;        // the source's key of the row, empty for a row not yet stored
        bool loaded = true;  // false: only the key and the fields read on opening are set
    };

    // The source. Opening prepares the statement and checks the declared fields; the rows are
    // read when something first asks for them, so an opening replaced before any look (as
    // start-up's first view) costs nothing.
    virtual void prepareRecords() = 0;
    virtual std::vector<Record> fetchRecords() = 0;
    virtual void insertRecord(Record &record) = 0;
    virtual void updateRecord(const Record &original, const Record &changed) = 0;
    virtual void deleteRecord(const Record &record) = 0;
    // Fills records that were opened without their values (loaded false).
    virtual void loadRecords(const std::vector<Record *> &) {}
    // Reads the record's stored fields anew from the source by its key; false when the source
    // no longer has it. A source that only this dataset writes has nothing new.
    virtual bool reloadRecord(Record &) { return true; }
    // True when the source itself delivers the rows in the order of the sort fields.
    virtual bool fetchesSorted() const { return false; }

    // Indexes of the fields every opening must read: sort and prefetch fields.
    std::vector<int> fieldsReadOnOpening() const;

private:
    friend class TField;
    QVariant currentValue(const TField *field) const;
    void setCurrentValue(const TField *field, const QVariant &value);

    void checkActive() const;
    void ensureFetched() const;
    void fetchPending();
    void checkBrowseMode();
    Record &editedRecord();
    void storeBuffer();
    void sortRecords();
    void rebuildView();
    void moveTo(int viewRow);
    void fire(const Event &event);
    void fillCalculated(int viewRow) const;
    const Record &recordAt(int viewRow) const;
    const Record &storedRecord(int index) const; // reads its values first where needed
    void loadAll() const;
    void markFieldsReadOnOpening();
    bool matchesFilter(const Record &record) const;
    void notifyReset();

    QString mName;
    std::vector<std::unique_ptr<TField>> mFields;
    mutable std::vector<Record> mRecords; // rows are read into it as they are looked at
    std::vector<int> mView;               // indexes into mRecords in view order
    int mCurrent = -1;
    bool mEof = true;
    bool mBof = true;
    State mState = State::Inactive;
    bool mFetchPending = false;
    std::exception_ptr mFetchError;
    Record mBuffer; // the row being edited or inserted
    bool mModified = false;
    QStringList mSortFields;
    QStringList mPrefetchFields;
    std::vector<bool> mReadOnOpening; // per field: set even in rows not read yet
    QString mFilterText;
    std::optional<TFilterExpression> mFilterExpression;
    bool mFiltered = false;
    int mDisableCount = 0;

    // Calculated values of one row, filled by OnCalcFields when that row is read.
    mutable int mCalcRow = -1;
    mutable QVariantList mCalcValues;
    mutable int mCalcContext = -1; // the row the hook is filling, -1 outside the hook
};
