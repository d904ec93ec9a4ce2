/*
 * Keeps a table's rows in memory with a cursor over them and writes edits through to a source that
 * subclasses supply as virtual calls. Opening only prepares; the first look at the rows runs the
 * fetch, sorts mRecords and builds mView, the list of record indexes that pass the filter. The
 * cursor mCurrent counts in mView, never directly in mRecords. An edit or insert lives in mBuffer,
 * which stands in for the current row until it is posted or cancelled, and moving the cursor
 * settles it first. Signals for views are dropped while the controls are disabled and made up for
 * by one reset afterwards.
 */
#include "store/TDataSet.h"

#include "store/EDatabaseError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TDataSet::TDataSet(const QString &name, QObject *parent) : QObject(parent), mName(name) {}

TDataSet::~TDataSet() = default;

// The index handed to the field is its position in mFields and also its slot in a record's values,
// so the order of the calls fixes the layout. The dataset owns the field; the returned pointer
// survives further additions because the vector moves only the unique_ptr.
TField *TDataSet::addField(TFieldDef def) {
    mFields.push_back(std::make_unique<TField>(this, int(mFields.size()), std::move(def)));
    return mFields.back().get();
}

// Names are compared without regard to case and the first match wins. Returns nullptr for an
// unknown name, where FieldByName throws.
TField *TDataSet::FindField(const QString &name) const {
    for (const auto &field : mFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const {
    if (TField *field = FindField(name))
        return field;
    throw EDatabaseError(u"%1: Feld '%2' nicht gefunden"_s.arg(mName, name));
}

void TDataSet::Open() {
    if (Active())
        return;
    // This and prepareRecords may throw, for instance on an unknown sort field. Both come before
    // mState changes, so a failed opening leaves the dataset closed.
    markFieldsReadOnOpening();
    prepareRecords();
    mRecords.clear();
    mView.clear();
    mState = State::Browse;
    mFetchPending = true;
    mModified = false;
    mCalcRow = -1;
    notifyReset();
    fire(AfterOpen);
    fire(AfterScroll);
}

// Methods that look at rows or the cursor call this first, because after Open the members still
// describe an empty dataset. On a closed dataset both conditions are clear, so it does nothing.
void TDataSet::ensureFetched() const {
    if (mFetchError)
        std::rethrow_exception(mFetchError);
    if (mFetchPending)
        const_cast<TDataSet *>(this)->fetchPending();
}

void TDataSet::fetchPending() {
    // Cleared before the fetch, so that anything asking for rows meanwhile does not start a second
    // one, and a failed fetch is not retried on the next look.
    mFetchPending = false;
    try {
        mRecords = fetchRecords();
        sortRecords();
    } catch (...) {
        // Every later look at the rows reports the same failure, until the dataset closes.
        mFetchError = std::current_exception();
        mRecords.clear();
        throw;
    }
    rebuildView();
    mCurrent = mView.empty() ? -1 : 0;
    mBof = true;
    mEof = mView.empty();
}

// An unsaved row is discarded here, not posted. Clearing mFetchError lets a later Open try the
// source again.
void TDataSet::Close() {
    if (!Active())
        return;
    mState = State::Inactive;
    mFetchPending = false;
    mFetchError = nullptr;
    mRecords.clear();
    mView.clear();
    mBuffer = Record();
    mModified = false;
    mCurrent = -1;
    mCalcRow = -1;
    mBof = mEof = true;
    notifyReset();
}

void TDataSet::Refresh() {
    checkActive();
    // A modified row is posted and an untouched one cancelled before the rows are read anew;
    // otherwise mBuffer would belong to a row that no longer exists.
    checkBrowseMode();
    const int row = mCurrent;
    markFieldsReadOnOpening();
    prepareRecords();
    mFetchPending = false;
    mFetchError = nullptr;
    // Fetched into a local first: if the source throws here, mRecords and mView still hold the old
    // rows.
    std::vector<Record> records = fetchRecords();
    mRecords = std::move(records);
    sortRecords();
    mCalcRow = -1;
    rebuildView();
    // The row number is kept, not the record. With the cursor on row 7 and only 5 rows left it
    // lands on row 4; an empty view gives -1.
    mCurrent = mView.empty() ? -1 : std::clamp(row, 0, int(mView.size()) - 1);
    mBof = mCurrent <= 0;
    mEof = mView.empty();
    notifyReset();
    fire(AfterRefresh);
    fire(AfterScroll);
}

void TDataSet::First() {
    checkActive();
    ensureFetched();
    checkBrowseMode();
    moveTo(mView.empty() ? -1 : 0);
    mBof = true;
    mEof = mView.empty();
}

// The end is reached only by trying to step past the last row. With 3 rows, two calls after
// First() go to rows 1 and 2, and the third leaves the cursor on row 2 and sets mEof, so a loop
// running until Eof() still sees the last row.
void TDataSet::Next() {
    checkActive();
    ensureFetched();
    checkBrowseMode();
    mBof = false;
    if (mCurrent + 1 < int(mView.size()))
        moveTo(mCurrent + 1);
    else
        mEof = true;
}

void TDataSet::Prior() {
    checkActive();
    ensureFetched();
    checkBrowseMode();
    mEof = false;
    if (mCurrent > 0)
        moveTo(mCurrent - 1);
    else
        mBof = true;
}

void TDataSet::Last() {
    checkActive();
    ensureFetched();
    checkBrowseMode();
    moveTo(int(mView.size()) - 1);
    mEof = true;
    mBof = mView.empty();
}

int TDataSet::RecordCount() const {
    ensureFetched();
    return Active() ? int(mView.size()) : 0;
}

int TDataSet::RecNo() const {
    ensureFetched();
    return mCurrent + 1;
}

int TDataSet::currentRow() const {
    ensureFetched();
    return mCurrent;
}

bool TDataSet::Eof() const {
    ensureFetched();
    return mEof;
}

bool TDataSet::Bof() const {
    ensureFetched();
    return mBof;
}

// Numbers out of range are clamped: with 3 rows, 0 leads to the first row and 10 to the third. An
// empty view has no row to go to, so nothing changes.
void TDataSet::setRecNo(int recNo) {
    checkActive();
    ensureFetched();
    checkBrowseMode();
    if (mView.empty())
        return;
    moveTo(std::clamp(recNo - 1, 0, int(mView.size()) - 1));
    mBof = mCurrent == 0;
    mEof = false;
}

// The new row gets a placeholder in mRecords and mView at once, so views can show it, while its
// values stay in mBuffer. It enters the view without asking the filter; that is decided when it is
// posted.
void TDataSet::Append() {
    checkActive();
    ensureFetched();
    checkBrowseMode();
    mBuffer = Record();
    // One empty value per field, since the values are later accessed by field index without a
    // check.
    mBuffer.values.resize(qsizetype(mFields.size()));
    mRecords.push_back(mBuffer);
    mView.push_back(int(mRecords.size()) - 1);
    mCurrent = int(mView.size()) - 1;
    mState = State::Insert;
    mModified = false;
    mBof = mEof = false;
    mCalcRow = -1;
    if (!ControlsDisabled()) {
        // Views must learn of the new row before they are told that it is the current one.
        emit rowInserted(mCurrent);
        emit currentRowChanged(mCurrent);
    }
    fire(AfterInsert);
    fire(AfterScroll);
}

void TDataSet::Edit() {
    checkActive();
    ensureFetched();
    if (mState == State::Edit || mState == State::Insert)
        return;
    if (mView.empty()) {
        // An empty dataset starts its first row instead, so a later post writes one.
        Append();
        return;
    }
    // Must run before mState becomes Edit, because from then on recordAt returns mBuffer itself
    // for this row. It also reads the row's values from the source if they were left out on
    // opening.
    mBuffer = recordAt(mCurrent);
    mState = State::Edit;
    mModified = false;
    fire(AfterEdit);
}

// The source is written first and storeBuffer runs only when that succeeded, so an exception
// leaves the state and the buffer as they were and the user can try again or cancel. An edit
// without changes is not written at all.
void TDataSet::Post() {
    checkActive();
    if (mState == State::Browse)
        return;
    Record &stored = editedRecord();
    stored.loaded = true;
    if (mState == State::Insert) {
        // Takes the buffer by non-const reference, so a key the source fills in goes with it into
        // mRecords.
        insertRecord(mBuffer);
    } else if (mModified) {
        updateRecord(stored, mBuffer);
    }
    storeBuffer();
}

TDataSet::Record &TDataSet::editedRecord() {
    return mRecords[size_t(mView[size_t(mCurrent)])];
}

// Compares the record as first read, not the buffer, with what the source holds now. The reload
// goes into a copy, so the stored record keeps the values the edit started from.
TDataSet::SourceRow TDataSet::sourceRow() {
    checkActive();
    if (mState != State::Edit)
        throw EDatabaseError(name() + u": Es wird kein Datensatz bearbeitet."_s);
    const Record &read = editedRecord();
    Record now = read;
    SourceRow row;
    if (!reloadRecord(now)) {
        row.deleted = true;
        return row;
    }
    row.changed = now.values != read.values;
    row.values = now.values;
    return row;
}

void TDataSet::editOverSourceRow() {
    checkActive();
    if (mState != State::Edit)
        throw EDatabaseError(name() + u": Es wird kein Datensatz bearbeitet."_s);
    Record now = editedRecord();
    if (!reloadRecord(now))
        throw EDatabaseError(u"Der Datensatz wurde inzwischen von einem anderen Programm "
                             u"gelöscht."_s);
    // Only the stored record is replaced; the user's input in mBuffer stays. Post then hands the
    // fresh values to updateRecord as the original.
    editedRecord() = now;
    // Every field the buffer holds is written, also where it equals what was read first.
    mModified = true;
}

void TDataSet::PostAsNew() {
    checkActive();
    if (mState != State::Edit) {
        Post();
        return;
    }
    // A copy, so that if the insert fails mBuffer still carries the old key and the row can still
    // be posted as an ordinary edit.
    Record row = mBuffer;
    row.key = QVariant();
    insertRecord(row);
    mBuffer = row;
    storeBuffer();
}

// The buffer, written to the source, becomes the current row.
void TDataSet::storeBuffer() {
    Record &stored = editedRecord();
    stored = mBuffer;
    mBuffer = Record();
    mState = State::Browse;
    mModified = false;
    mCalcRow = -1;

    // A row the filter no longer admits leaves the view; the cursor stays at its place.
    if (mFiltered && !matchesFilter(stored)) {
        const int row = mCurrent;
        rebuildView();
        // The next row moves up into the freed place. If row 4 of 5 leaves, the cursor falls back
        // to row 3; an empty view gives -1.
        mCurrent = mView.empty() ? -1 : std::min(row, int(mView.size()) - 1);
        notifyReset();
    } else if (!ControlsDisabled()) {
        emit rowChanged(mCurrent);
    }
    fire(AfterPost);
}

// Field changes are made only in mBuffer, so undoing an edit means dropping the buffer. An insert
// must also take back the placeholder that Append added to mRecords and mView.
void TDataSet::Cancel() {
    checkActive();
    if (mState == State::Browse)
        return;
    const bool wasInsert = mState == State::Insert;
    mState = State::Browse;
    mBuffer = Record();
    mModified = false;
    mCalcRow = -1;
    if (!wasInsert) {
        if (!ControlsDisabled())
            emit rowChanged(mCurrent);
        return;
    }
    // The unsaved row is always the last record.
    const int row = mCurrent;
    mRecords.pop_back();
    mView.erase(mView.begin() + row);
    // The row removed was the last, so the cursor steps to the one before it, or to -1 when none
    // is left.
    mCurrent = std::min(row, int(mView.size()) - 1);
    mEof = mView.empty();
    if (!ControlsDisabled()) {
        emit rowRemoved(row);
        emit currentRowChanged(mCurrent);
    }
    fire(AfterScroll);
}

void TDataSet::Delete() {
    checkActive();
    ensureFetched();
    // An unsaved row does not exist in the source, so cancelling it is all the deletion it needs.
    if (mState == State::Insert) {
        Cancel();
        return;
    }
    if (mCurrent < 0)
        throw EDatabaseError(u"%1: Kein Datensatz zum Löschen vorhanden."_s.arg(mName));
    if (mState == State::Edit)
        Cancel();
    // Fired before anything is changed, so a hook that throws prevents the deletion.
    fire(BeforeDelete);
    deleteRecord(recordAt(mCurrent));

    const int row = mCurrent;
    const int index = mView[size_t(row)];
    mRecords.erase(mRecords.begin() + index);
    mView.erase(mView.begin() + row);
    // Erasing a record shifts the ones behind it, so higher indexes drop by one. With mView {0, 2,
    // 3}, deleting view row 1 removes record 2 and leaves {0, 3}, which becomes {0, 2}.
    for (int &i : mView)
        if (i > index)
            --i;
    mCurrent = std::min(row, int(mView.size()) - 1);
    mEof = mView.empty();
    mCalcRow = -1;
    if (!ControlsDisabled()) {
        emit rowRemoved(row);
        emit currentRowChanged(mCurrent);
    }
    fire(AfterDelete);
    fire(AfterScroll);
}

void TDataSet::setFilter(const QString &filter) {
    // Parsed at once, so a bad expression is refused before it can take effect.
    std::optional<TFilterExpression> expression;
    if (!filter.trimmed().isEmpty())
        expression = TFilterExpression::parse(filter);
    mFilterText = filter;
    mFilterExpression = expression;
    if (mFiltered && Active()) {
        // Switched off first because setFiltered returns early when the flag does not change; this
        // way the view is rebuilt with the new expression.
        mFiltered = false;
        setFiltered(true);
    }
}

// On a closed dataset only the flag is kept, and the next fetch applies it. On an open one the
// cursor goes to the first row, as old row numbers mean nothing in the new view.
void TDataSet::setFiltered(bool filtered) {
    ensureFetched();
    if (Active())
        checkBrowseMode();
    if (filtered == mFiltered)
        return;
    mFiltered = filtered;
    if (!Active())
        return;
    rebuildView();
    mCurrent = mView.empty() ? -1 : 0;
    mBof = true;
    mEof = mView.empty();
    mCalcRow = -1;
    notifyReset();
    fire(AfterScroll);
}

// Calls nest: after two of these only the second EnableControls announces a reset. Surplus
// enabling calls are ignored.
void TDataSet::DisableControls() {
    ++mDisableCount;
}

void TDataSet::EnableControls() {
    if (mDisableCount > 0 && --mDisableCount == 0)
        notifyReset();
}

// Searches mRecords, not mView, so rows hidden by the filter are found too. Keys are compared as
// integers, so the text "5" matches the number 5. Returns an invalid value when the dataset is
// closed, a field is unknown, the key is null or no row matches.
QVariant TDataSet::lookup(const QString &keyField, const QVariant &key,
                          const QString &resultField) const {
    const TField *keyF = FindField(keyField);
    const TField *resultF = FindField(resultField);
    if (!Active() || !keyF || !resultF || key.isNull())
        return QVariant();
    ensureFetched();
    // The key and result fields may not have been read on opening, so unread rows must be filled
    // before the search.
    loadAll();
    for (const Record &record : mRecords) {
        const QVariant &value = record.values[keyF->index()];
        if (!value.isNull() && value.toLongLong() == key.toLongLong())
            return record.values[resultF->index()];
    }
    return QVariant();
}

QVariant TDataSet::valueAt(int viewRow, const TField *field) const {
    ensureFetched();
    if (viewRow < 0 || viewRow >= int(mView.size()))
        return QVariant();
    switch (field->FieldKind()) {
    case TFieldKind::Data: {
        // Fields read on opening are at hand without reading the rest of the row.
        const int index = mView[size_t(viewRow)];
        const Record &stored = mRecords[size_t(index)];
        if (!stored.loaded && mReadOnOpening[size_t(field->index())])
            return stored.values[field->index()];
        return recordAt(viewRow).values[field->index()];
    }
    case TFieldKind::Lookup: {
        const TFieldDef &def = field->def();
        const TField *keyField = FindField(def.keyField);
        if (!def.lookupDataSet || !keyField)
            return QVariant();
        const QVariant key = valueAt(viewRow, keyField);
        const QVariant result =
            def.lookupDataSet->lookup(def.lookupKeyField, key, def.lookupResultField);
        // Files of older programs write 0 for "none", as NULL: no row, nothing missing.
        bool number = false;
        const bool noKey = key.isNull() || (key.toLongLong(&number) == 0 && number);
        if (!result.isValid() && !noKey && def.lookupDataSet->Active() &&
            !def.lookupMissingText.isEmpty())
            return def.lookupMissingText;
        return result;
    }
    case TFieldKind::Calculated:
        // The hook is reading a calculated field of the row it is just filling. It gets what has
        // been set so far; calling fillCalculated here would start the hook again without end.
        if (mCalcContext == viewRow)
            return mCalcValues[field->index()];
        fillCalculated(viewRow);
        return mCalcValues[field->index()];
    }
    return QVariant();
}

// Inside OnCalcFields the fields refer to the row being calculated, which may be any row a view
// paints, not the cursor's row.
QVariant TDataSet::currentValue(const TField *field) const {
    ensureFetched();
    const int row = mCalcContext >= 0 ? mCalcContext : mCurrent;
    return valueAt(row, field);
}

void TDataSet::setCurrentValue(const TField *field, const QVariant &value) {
    // The hook may set calculated fields without edit state: they go to the per-row cache and
    // never to the source.
    if (field->FieldKind() == TFieldKind::Calculated && mCalcContext >= 0) {
        mCalcValues[field->index()] = value;
        return;
    }
    if (mState != State::Edit && mState != State::Insert)
        throw EDatabaseError(
            u"%1: Die Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus."_s.arg(mName));
    if (field->FieldKind() != TFieldKind::Data || field->ReadOnly())
        throw EDatabaseError(
            u"%1: Das Feld '%2' kann nicht geändert werden."_s.arg(mName, field->FieldName()));
    mBuffer.values[field->index()] = value;
    mModified = true;
    // Calculated values may depend on the changed field, so the cached ones are dropped.
    mCalcRow = -1;
    if (!ControlsDisabled())
        emit rowChanged(mCurrent);
}

void TDataSet::checkActive() const {
    if (!Active())
        throw EDatabaseError(u"%1: Die Datenmenge ist geschlossen."_s.arg(mName));
}

// Settles an open edit before the cursor or the rows change: changed input is posted, and may
// throw and so stop the move; an untouched row, even one just appended, is cancelled.
void TDataSet::checkBrowseMode() {
    if (mState == State::Edit || mState == State::Insert) {
        if (mModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::sortRecords() {
    std::vector<int> columns;
    // Resolved before the early return, so an unknown sort field throws even when the source does
    // the sorting.
    for (const QString &name : mSortFields)
        columns.push_back(FieldByName(name)->index());
    if (columns.empty() || fetchesSorted())
        return;
    auto less = [&columns](const Record &a, const Record &b) {
        for (const int c : columns) {
            const QVariant &x = a.values[c];
            const QVariant &y = b.values[c];
            // Empty values come before any other and equal each other, so that the next column
            // decides between them.
            if (x.isNull() || y.isNull()) {
                if (x.isNull() != y.isNull())
                    return x.isNull();
                continue;
            }
            if (x.typeId() == QMetaType::Double && y.typeId() == QMetaType::Double) {
                const double dx = x.toDouble(), dy = y.toDouble();
                if (dx != dy)
                    return dx < dy;
                continue;
            }
            const auto order = QVariant::compare(x, y);
            if (order != QPartialOrdering::Equivalent)
                return order == QPartialOrdering::Less;
        }
        return false;
    };
    // Rows the source already ordered need no sorting.
    if (std::is_sorted(mRecords.begin(), mRecords.end(), less))
        return;
    std::stable_sort(mRecords.begin(), mRecords.end(), less);
}

// Unread records are filled first when filtering, since matchesFilter takes values straight from
// the record. If the middle one of three records is refused, mView becomes {0, 2}.
void TDataSet::rebuildView() {
    if (mFiltered)
        loadAll();
    mView.clear();
    mView.reserve(mRecords.size());
    for (int i = 0; i < int(mRecords.size()); ++i)
        if (!mFiltered || matchesFilter(mRecords[size_t(i)]))
            mView.push_back(i);
}

// Staying on the same row sends no signal and fires no AfterScroll. The caller maintains mBof and
// mEof.
void TDataSet::moveTo(int viewRow) {
    if (viewRow == mCurrent)
        return;
    mCurrent = viewRow;
    if (!ControlsDisabled())
        emit currentRowChanged(mCurrent);
    fire(AfterScroll);
}

void TDataSet::fire(const Event &event) {
    if (event)
        event(*this);
}

// Caches the calculated values of a single row. The cache is tied to a view row number, so
// whatever changes rows or their order must set mCalcRow to -1.
void TDataSet::fillCalculated(int viewRow) const {
    if (mCalcRow == viewRow)
        return;
    mCalcValues = QVariantList(qsizetype(mFields.size()));
    if (OnCalcFields) {
        mCalcContext = viewRow;
        struct Reset {
            int &context;
            // Runs also when the hook throws; otherwise currentValue would go on reading that row
            // instead of the cursor's.
            ~Reset() { context = -1; }
        } reset{mCalcContext};
        OnCalcFields(const_cast<TDataSet &>(*this));
    }
    mCalcRow = viewRow;
}

// The row under edit shows the buffer, so views display unsaved input while mRecords keeps the
// values as read.
const TDataSet::Record &TDataSet::recordAt(int viewRow) const {
    if (viewRow == mCurrent && (mState == State::Edit || mState == State::Insert))
        return mBuffer;
    return storedRecord(mView[size_t(viewRow)]);
}

const TDataSet::Record &TDataSet::storedRecord(int index) const {
    Record &record = mRecords[size_t(index)];
    if (record.loaded)
        return record;
    // Read a page of neighbours with it: views and walks go row by row.
    constexpr int page = 256;
    // Pages start at multiples of 256. With 400 records, index 300 gives first 256 and last 400,
    // so up to 144 records are read in one call.
    const int first = index - index % page;
    const int last = std::min(first + page, int(mRecords.size()));
    std::vector<Record *> pending;
    for (int i = first; i < last; ++i)
        if (!mRecords[size_t(i)].loaded)
            pending.push_back(&mRecords[size_t(i)]);
    const_cast<TDataSet *>(this)->loadRecords(pending);
    return record;
}

// Collects the unread records into one call to the source instead of going page by page.
void TDataSet::loadAll() const {
    std::vector<Record *> pending;
    for (Record &record : mRecords)
        if (!record.loaded)
            pending.push_back(&record);
    if (!pending.empty())
        const_cast<TDataSet *>(this)->loadRecords(pending);
}

// Rebuilt on each opening because the sort and prefetch fields may have been changed since the
// last one.
void TDataSet::markFieldsReadOnOpening() {
    mReadOnOpening.assign(mFields.size(), false);
    for (const int index : fieldsReadOnOpening())
        mReadOnOpening[size_t(index)] = true;
}

std::vector<int> TDataSet::fieldsReadOnOpening() const {
    std::vector<int> indexes;
    for (const QStringList *names : {&mSortFields, &mPrefetchFields})
        for (const QString &name : *names)
            indexes.push_back(FieldByName(name)->index());
    return indexes;
}

// Without an expression every record passes, even with filtering on. A dataset lacking a Visible
// or ID field passes an empty value for it.
bool TDataSet::matchesFilter(const Record &record) const {
    if (!mFilterExpression)
        return true;
    const TField *visible = FindField(u"Visible"_s);
    const TField *id = FindField(u"ID"_s);
    return mFilterExpression->matches(visible ? record.values[visible->index()] : QVariant(),
                                      id ? record.values[id->index()] : QVariant());
}

void TDataSet::notifyReset() {
    if (ControlsDisabled())
        return;
    // The reset comes first, so a view has the new rows before it is told which one is current.
    emit rowsReset();
    emit currentRowChanged(mCurrent);
}
