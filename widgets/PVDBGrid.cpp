/*
 * Shows the records of a dataset as a table whose columns name fields, and keeps the table's
 * current row and the dataset's current record equal in both directions. Row and value changes
 * come from the dataset through the inner model to the view. User moves go through currentChanged,
 * the mouse and the wheel to the dataset, and mFollowingDataSet marks moves that came from the
 * dataset so that they are not sent back. Edited text passes the delegate's check, is written
 * through the model and posted at once. Columns are stored by logical index, while the public
 * methods and signals count positions as seen on screen. Title and data cells are painted here,
 * not by the style.
 */
#include "widgets/PVDBGrid.h"

#include "store/TDataSet.h"
#include "store/TDataSetModel.h"
#include "store/TField.h"
#include "widgets/ErrorBox.h"
#include "widgets/Gradient.h"
#include "widgets/PVAccessibleFactory.h"
#include "widgets/TitleWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A column without a field, or one whose field suggests nothing better.
constexpr int plainColumnWidth = 64;

bool isTitleBreak(QChar c) {
    static const QString breaks = u" ,.<>:;-*/+\"'$#()="_s;
    return breaks.contains(c);
}

// Cuts spaces and control characters (code 32 and below) from both ends; a line made only of these
// becomes empty, because both loops stop where first meets end.
QString strippedLine(const QString &line) {
    qsizetype first = 0;
    qsizetype end = line.size();
    while (first < end && line.at(first).unicode() <= 32)
        ++first;
    while (end > first && line.at(end - 1).unicode() <= 32)
        --end;
    return line.mid(first, end - first);
}

// Characters a field's default column is wide enough for.
int displayChars(const TField &field) {
    if (field.DataType() == TFieldType::Boolean)
        return 5;
    if (field.isText() && field.Size() > 0)
        return field.Size();
    return 10;
}

} // namespace

// Splits the caption after each break character, which stays with the piece before it, then fills
// lines greedily. With one unit per character and maxWidth 10, "Datum von/bis" gives the pieces
// "Datum ", "von/" and "bis" and the lines "Datum von/" (exactly 10, still fits) and "bis". A
// single piece wider than maxWidth is not cut, and an empty caption gives one empty line.
QStringList wrapTitle(const QString &caption, int maxWidth,
                      const std::function<int(const QString &)> &measure) {
    QStringList pieces;
    QString piece;
    for (QChar c : caption) {
        piece += c;
        if (isTitleBreak(c)) {
            pieces << piece;
            piece.clear();
        }
    }
    // The rest after the last break is added even when empty, so pieces has at least one entry and
    // first() below is valid.
    pieces << piece;

    QStringList lines{pieces.first()};
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        if (measure(lines.last() + pieces.at(i)) > maxWidth) {
            // A line is stripped only when the next one begins, so a space at the break was still
            // measured while the line was being filled.
            lines.last() = strippedLine(lines.last());
            lines << pieces.at(i);
        } else {
            lines.last() += pieces.at(i);
        }
    }
    return lines;
}

QStringList wrapTitle(const QString &caption, int maxWidth, const QFontMetrics &metrics) {
    return wrapTitle(caption, maxWidth,
                     [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
}

// For a cell at left 10 with width 50 and a text 20 wide: right gives 10 + 50 - 20 - 3 = 37,
// centre 10 + 25 - 10 = 25, left 12. A right-aligned or centred text wider than the cell starts
// left of it, so the caller has to clip.
int alignedTextX(Qt::Alignment alignment, const QRect &cell, int textWidth) {
    if (alignment & Qt::AlignRight)
        return cell.left() + cell.width() - textWidth - 3;
    if (alignment & Qt::AlignHCenter)
        return cell.left() + cell.width() / 2 - textWidth / 2;
    return cell.left() + 2;
}

int titleLineY(const QRect &cell, int line, int lineHeight) {
    return cell.top() + 2 + line * (lineHeight + 2);
}

// Takes the row's place on the screen, not its record number, so the topmost visible row has
// color1 wherever the grid is scrolled.
TColor rowColor(int screenRow, TColor color1, TColor color2) {
    return screenRow % 2 == 0 ? color1 : color2;
}

// The largest centred square that leaves 2 pixels free on each side. A cell of 20 x 16 at the
// origin has an inner area of 16 x 12, so the square has side 12 and stands at (4, 2). A cell too
// small for it gives an empty rectangle.
QRect checkBoxRect(const QRect &cell) {
    const QRect inner = cell.adjusted(2, 2, -2, -2);
    const int side = std::min(inner.width(), inner.height());
    if (side <= 0)
        return {};
    return {inner.left() + (inner.width() - side) / 2, inner.top() + (inner.height() - side) / 2,
            side, side};
}

// Only the sign of delta counts, not its size: a positive delta moves towards the first record, a
// negative one towards the last. A result of 0, also when the chosen count is 0, tells wheelEvent
// to scroll normally.
int wheelRecordMove(int delta, bool wheelLinesMode, int desktopLines, int wheelLinesMany) {
    if (delta == 0)
        return 0;
    const int records = wheelLinesMode ? desktopLines : wheelLinesMany;
    return delta > 0 ? -records : records;
}

// Disabled wins over active, so a disabled grid shows no active column.
TTitleColorPair titleColorPair(bool enabled, bool activeColumn, TTitleColorPair standard,
                               TTitleColorPair active, TTitleColorPair disabled) {
    if (!enabled)
        return disabled;
    return activeColumn ? active : standard;
}

// The grid's columns over the dataset's model. Rows are passed on one by one, never by a
// reset, so the title row keeps its moved and resized sections when the dataset reopens.
class TPVDBGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TPVDBGrid *grid) : QAbstractTableModel(grid), mGrid(grid) {}

    // A new source is the one case where the rows change by a model reset. The grid's column list
    // must already suit the new source, since columnCount reads it when the reset ends.
    void setSource(TDataSetModel *source) {
        beginResetModel();
        if (mSource)
            disconnect(mSource, nullptr, this, nullptr);
        mSource = source;
        // The model keeps its own row count because the source has already changed when its
        // signals arrive. The view must see the old count until the begin/end pair below announces
        // the change.
        mRows = source ? source->rowCount() : 0;
        if (source) {
            connect(source, &QAbstractItemModel::modelReset, this, [this] { sourceReset(); });
            connect(source, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex &, int first, int last) {
                        // While rows are inserted or removed the view may move its current index
                        // by itself. The guard keeps currentChanged from passing that move on to
                        // the dataset.
                        QScopedValueRollback guard(mGrid->mFollowingDataSet, true);
                        beginInsertRows({}, first, last);
                        mRows += last - first + 1;
                        endInsertRows();
                    });
            connect(source, &QAbstractItemModel::rowsRemoved, this,
                    [this](const QModelIndex &, int first, int last) {
                        QScopedValueRollback guard(mGrid->mFollowingDataSet, true);
                        beginRemoveRows({}, first, last);
                        mRows -= last - first + 1;
                        endRemoveRows();
                    });
            connect(source, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                        // A change in any source column repaints the whole row range across all
                        // grid columns, as several grid columns may show the same field. Without
                        // columns there is no valid index to report.
                        if (columnCount() > 0)
                            emit dataChanged(index(topLeft.row(), 0),
                                             index(bottomRight.row(), columnCount() - 1));
                    });
        }
        endResetModel();
    }

    void columnsReplaced() {
        beginResetModel();
        endResetModel();
    }

    // Takes a logical column. The row check avoids building an index for row -1 in an empty table.
    void columnChanged(int column) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        if (mRows > 0)
            emit dataChanged(index(0, column), index(mRows - 1, column));
    }

    // Translates a logical grid column into the dataset column of its field name; a negative
    // result means there is no field behind it, and the methods below then don't touch the source.
    int sourceColumn(int column) const {
        if (!mSource || column < 0 || column >= mGrid->mColumns.size())
            return -1;
        return mSource->columnOf(mGrid->mColumns.at(column).FieldName);
    }

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : mRows;
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(mGrid->mColumns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        const int source = sourceColumn(index.column());
        // Answered before the check for a field, so a column without one keeps its alignment.
        // Model indexes are logical while columnAlignment expects a screen position, hence the
        // conversion.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(mGrid->columnAlignment(mGrid->visualColumn(index.column())));
        if (source < 0)
            return {};
        return mSource->data(mSource->index(index.row(), source), role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= mGrid->mColumns.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        return mGrid->columnTitle(mGrid->visualColumn(section));
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        const int source = sourceColumn(index.column());
        if (source < 0)
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return mSource->flags(mSource->index(index.row(), source));
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        const int source = sourceColumn(index.column());
        return source >= 0 && mSource->setData(mSource->index(index.row(), source), value, role);
    }

private:
    // Replaces a reset of the source by removing all old rows and inserting all new ones. The
    // columns are not touched, so the header keeps its sections. The current row is lost on the
    // way, which is why followDataSet sets it again at the end.
    void sourceReset() {
        {
            QScopedValueRollback guard(mGrid->mFollowingDataSet, true);
            if (mRows > 0) {
                beginRemoveRows({}, 0, mRows - 1);
                mRows = 0;
                endRemoveRows();
            }
            const int rows = mSource->rowCount();
            if (rows > 0) {
                beginInsertRows({}, 0, rows - 1);
                mRows = rows;
                endInsertRows();
            }
        }
        mGrid->followDataSet();
    }

    TPVDBGrid *mGrid;
    TDataSetModel *mSource = nullptr;
    int mRows = 0;
};

// Connects the cells to the grid: painting goes to paintDataCell, and text from an editor is
// checked, written and posted here.
class TPVDBGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TPVDBGrid *grid) : QStyledItemDelegate(grid), mGrid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        painter->save();
        mGrid->paintDataCell(*painter, option.rect, index);
        painter->restore();
    }

    // Check boxes change through the dataset (edit, negate, post), never by the delegate.
    bool editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &,
                     const QModelIndex &) override {
        return false;
    }

    // Return, Tab or leaving the cell: the text is checked, written and the row saved at once.
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        // While a refused text is being told, its editor closes without writing.
        if (mGrid->mRefusedEdit)
            return;
        // Only line editors are checked, and only when the grid has an editProblem function; an
        // empty answer means the text may be written.
        if (const auto *line = qobject_cast<const QLineEdit *>(editor);
            line && mGrid->editProblem) {
            const QString problem =
                mGrid->editProblem(mGrid->visualColumn(index.column()), line->text());
            if (!problem.isEmpty()) {
                // The text is not written to the model. The grid remembers it with its cell and
                // opens the editor again after the message.
                mGrid->refuseEdit(index, line->text(), problem);
                return;
            }
        }
        QStyledItemDelegate::setModelData(editor, model, index);
        mGrid->postEdited();
    }

private:
    TPVDBGrid *mGrid;
};

// The title row. It takes its height and painting from the grid and reports mouse buttons through
// the grid's own signals, so that listeners get title and cell clicks in the same way.
class TPVDBGrid::Header : public QHeaderView {
public:
    explicit Header(TPVDBGrid *grid) : QHeaderView(Qt::Horizontal, grid), mGrid(grid) {}

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        size.setHeight(mGrid->mTitleHeight + mGrid->gridLineWidth());
        return size;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override {
        painter->save();
        mGrid->paintTitleCell(*painter, rect, logicalIndex);
        painter->restore();
    }

    void mousePressEvent(QMouseEvent *event) override {
        // Sent before the base class handles the press, so listeners hear of it before a resize,
        // move or click on the title begins.
        emit mGrid->mousePressed(event->button(), event->modifiers(), gridPos(event));
        QHeaderView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override {
        emit mGrid->mousePressed(event->button(), event->modifiers(), gridPos(event));
        QHeaderView::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        emit mGrid->mouseReleased(event->button(), event->modifiers(), gridPos(event));
        QHeaderView::mouseReleaseEvent(event);
    }

private:
    // Mouse positions are relative to the header's viewport; they are mapped to the grid so that
    // they share one origin with those of the data cells.
    QPoint gridPos(const QMouseEvent *event) const {
        return viewport()->mapTo(mGrid, event->position().toPoint());
    }

    TPVDBGrid *mGrid;
};

// The header is put in place before the model, and both before the connections and applyOptions,
// which use them. The minimum section sizes of 1 allow columns and rows narrower than the style's
// own minimum.
TPVDBGrid::TPVDBGrid(QWidget *parent) : QTableView(parent) {
    installPVAccessibleFactory();
    mHeader = new Header(this);
    mHeader->setSectionsClickable(false);
    mHeader->setHighlightSections(false);
    mHeader->setMinimumSectionSize(1);
    setHorizontalHeader(mHeader);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);

    mModel = new Model(this);
    setModel(mModel);
    setItemDelegate(new Delegate(this));

    // Keeps a width the user drags, without the grid line: a section of 81 pixels with a line of 1
    // is stored as 80. Sizes set by applyColumnWidths are left out; otherwise a negative Width,
    // which asks for the default, would turn into a fixed one.
    connect(mHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!mApplyingWidths && logical >= 0 && logical < mColumns.size())
            mColumns[logical].Width = std::max(0, size - gridLineWidth());
    });
    connect(mHeader, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
    connect(mHeader, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit titleClicked(visualColumn(logical)); });
    // The second of two quick clicks arrives as a double-click; it is a click on the title too.
    connect(mHeader, &QHeaderView::sectionDoubleClicked, this,
            [this](int logical) { emit titleClicked(visualColumn(logical)); });
    applyOptions();
}

TPVDBGrid::~TPVDBGrid() = default;

// Columns made from the dataset's fields are built anew for each source; columns set by the caller
// stay and look up their fields by name in the new source. Null is allowed and leaves the grid
// without rows.
void TPVDBGrid::setDataSource(TDataSetModel *dataSource) {
    if (mDataSource)
        disconnect(mDataSource, nullptr, this, nullptr);
    mDataSource = dataSource;
    if (mDefaultColumns) {
        mColumns.clear();
        if (dataSource)
            for (const auto &field : dataSource->DataSet()->Fields())
                mColumns.append({field->FieldName(), {}, -1, Qt::AlignLeft, {}});
    }
    {
        QScopedValueRollback guard(mFollowingDataSet, true);
        mModel->setSource(dataSource);
    }
    if (dataSource) {
        // A record move made elsewhere brings the current cell along. The rows are repainted even
        // when followDataSet finds nothing to move.
        connect(dataSource, &TDataSetModel::currentRowChanged, this, [this] {
            followDataSet();
            repaintRows();
        });
        connect(dataSource, &QObject::destroyed, this, [this] { setDataSource(nullptr); });
    }
    applyColumnWidths();
    followDataSet();
}

// Copies the columns in the order seen on screen and with their present widths, so a column with a
// default width comes back with a fixed number in place of the negative one.
QList<TPVDBGridColumn> TPVDBGrid::Columns() const {
    QList<TPVDBGridColumn> columns;
    for (int pos = 0; pos < columnCount(); ++pos) {
        TPVDBGridColumn column = mColumns.at(logicalColumn(pos));
        column.Width = columnWidth(pos);
        columns << column;
    }
    return columns;
}

// An empty list gives the choice of columns back to the dataset: setDataSource then builds them
// from the fields, at once or when a source is set later.
void TPVDBGrid::setColumns(const QList<TPVDBGridColumn> &columns) {
    mColumns = columns;
    mDefaultColumns = columns.isEmpty();
    if (mDefaultColumns && mDataSource) {
        setDataSource(mDataSource);
        return;
    }
    {
        // The column list is replaced before the model is reset, and the guard keeps the loss of
        // the current cell during the reset away from the dataset.
        QScopedValueRollback guard(mFollowingDataSet, true);
        mModel->columnsReplaced();
    }
    applyColumnWidths();
    followDataSet();
}

int TPVDBGrid::columnCount() const {
    return int(mColumns.size());
}

QString TPVDBGrid::columnField(int pos) const {
    const int logical = logicalColumn(pos);
    return logical < 0 ? QString() : mColumns.at(logical).FieldName;
}

// Changing a single column also makes the whole list the caller's own, so a later setDataSource no
// longer replaces it. A position outside the columns is ignored.
void TPVDBGrid::setColumnField(int pos, const QString &fieldName) {
    const int logical = logicalColumn(pos);
    if (logical < 0)
        return;
    mDefaultColumns = false;
    mColumns[logical].FieldName = fieldName;
    mModel->columnChanged(logical);
    // A column with a default width has to be measured again, because that width depends on the
    // field.
    if (mColumns.at(logical).Width < 0)
        applyColumnWidths();
}

QString TPVDBGrid::columnTitle(int pos) const {
    const int logical = logicalColumn(pos);
    if (logical < 0)
        return {};
    const TPVDBGridColumn &column = mColumns.at(logical);
    return column.Title.isEmpty() ? column.FieldName : column.Title;
}

void TPVDBGrid::setColumnTitle(int pos, const QString &title) {
    const int logical = logicalColumn(pos);
    if (logical < 0)
        return;
    mDefaultColumns = false;
    mColumns[logical].Title = title;
    mModel->columnChanged(logical);
}

int TPVDBGrid::columnWidth(int pos) const {
    const int logical = logicalColumn(pos);
    return logical < 0 ? 0 : std::max(0, mHeader->sectionSize(logical) - gridLineWidth());
}

// Negative widths become 0, so this method cannot bring a column back to its default width; a
// Width of -1 passed to setColumns can.
void TPVDBGrid::setColumnWidth(int pos, int width) {
    const int logical = logicalColumn(pos);
    if (logical < 0)
        return;
    mDefaultColumns = false;
    mColumns[logical].Width = std::max(0, width);
    applyColumnWidths();
}

void TPVDBGrid::setTitlesClickable(bool clickable) {
    mHeader->setSectionsClickable(clickable);
}

// A position without a column, such as -1, hides the order mark. The header holds the logical
// section, so the mark stays with its column when the user moves it.
void TPVDBGrid::setSortIndicator(int pos, Qt::SortOrder order) {
    const int logical = logicalColumn(pos);
    mHeader->setSortIndicatorShown(logical >= 0);
    mHeader->setSortIndicator(logical, order);
    mHeader->viewport()->update();
}

int TPVDBGrid::sortIndicatorColumn() const {
    return mHeader->isSortIndicatorShown() ? visualColumn(mHeader->sortIndicatorSection()) : -1;
}

Qt::Alignment TPVDBGrid::columnTitleAlignment(int pos) const {
    const int logical = logicalColumn(pos);
    return logical < 0 ? Qt::AlignLeft : mColumns.at(logical).TitleAlignment;
}

void TPVDBGrid::setColumnTitleAlignment(int pos, Qt::Alignment alignment) {
    const int logical = logicalColumn(pos);
    if (logical < 0)
        return;
    mDefaultColumns = false;
    mColumns[logical].TitleAlignment = alignment;
    mModel->columnChanged(logical);
}

// The column's own alignment comes first, then that of its field, then left.
Qt::Alignment TPVDBGrid::columnAlignment(int pos) const {
    const int logical = logicalColumn(pos);
    if (logical < 0)
        return Qt::AlignLeft;
    if (mColumns.at(logical).Alignment)
        return mColumns.at(logical).Alignment;
    const TField *field = fieldOfColumn(logical);
    return field ? field->Alignment() : Qt::AlignLeft;
}

void TPVDBGrid::setColumnAlignment(int pos, Qt::Alignment alignment) {
    const int logical = logicalColumn(pos);
    if (logical < 0)
        return;
    mDefaultColumns = false;
    mColumns[logical].Alignment = alignment;
    mModel->columnChanged(logical);
}

void TPVDBGrid::setOptions(TDBGridOptions options) {
    mOptions = options;
    applyOptions();
}

void TPVDBGrid::setReadOnly(bool readOnly) {
    mReadOnly = readOnly;
    applyOptions();
}

void TPVDBGrid::setDefaultDrawing(bool on) {
    mDefaultDrawing = on;
    viewport()->update();
}

// Until a title font is set, the titles follow the grid's font.
QFont TPVDBGrid::TitleFont() const {
    return mTitleFont.value_or(font());
}

void TPVDBGrid::setTitleFont(const QFont &font) {
    mTitleFont = font;
    mHeader->viewport()->update();
}

void TPVDBGrid::setTitleFontColor(TColor color) {
    mTitleFontColor = color;
    mHeader->viewport()->update();
}

// The header's sizeHint reads mTitleHeight, and updateGeometries makes the table lay out the
// header and the rows below it by that hint.
void TPVDBGrid::setTitleHeight(int height) {
    if (height == mTitleHeight)
        return;
    mTitleHeight = height;
    mHeader->updateGeometry();
    updateGeometries();
    mHeader->viewport()->update();
}

void TPVDBGrid::setRowColors(bool on) {
    mRowColors = on;
    viewport()->update();
}

void TPVDBGrid::setRowColor1(TColor color) {
    mRowColor1 = color;
    viewport()->update();
}

void TPVDBGrid::setRowColor2(TColor color) {
    mRowColor2 = color;
    viewport()->update();
}

void TPVDBGrid::setFontColor(TColor color) {
    mFontColor = color;
    viewport()->update();
}

void TPVDBGrid::setActiveColumn(int column) {
    if (column == mActiveColumn)
        return;
    mActiveColumn = column;
    mHeader->viewport()->update();
}

void TPVDBGrid::setShowBorderColor(bool show) {
    mShowBorderColor = show;
    mHeader->viewport()->update();
}

void TPVDBGrid::setColorStdBorder(TColor color) {
    mColorStdBorder = color;
    mHeader->viewport()->update();
}

void TPVDBGrid::setColorStdStart(TColor color) {
    mColorStdStart = color;
    mHeader->viewport()->update();
}

void TPVDBGrid::setColorStdEnd(TColor color) {
    mColorStdEnd = color;
    mHeader->viewport()->update();
}

void TPVDBGrid::setActiveColorStart(TColor color) {
    mActiveColorStart = color;
    mHeader->viewport()->update();
}

void TPVDBGrid::setActiveColorEnd(TColor color) {
    mActiveColorEnd = color;
    mHeader->viewport()->update();
}

void TPVDBGrid::setColorDisStart(TColor color) {
    mColorDisStart = color;
    mHeader->viewport()->update();
}

void TPVDBGrid::setColorDisEnd(TColor color) {
    mColorDisEnd = color;
    mHeader->viewport()->update();
}

void TPVDBGrid::setWheelLinesMode(bool desktop) {
    mWheelLinesMode = desktop;
}

void TPVDBGrid::setWheelLinesMany(int records) {
    mWheelLinesMany = records;
}

QString TPVDBGrid::deleteQuestion() {
    return u"Datensatz löschen?"_s;
}

void TPVDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // Column signals and the handling of check box columns run only when the column changes or the
    // current cell appears or vanishes, not on a plain move from row to row.
    if (current.column() != previous.column() || !previous.isValid() || !current.isValid()) {
        if (previous.isValid()) {
            // The options of the column being left are restored before a new one is entered. Going
            // from one check box column to another therefore remembers the full options again, not
            // those without dgEditing.
            if (mRememberedOptions)
                setOptions(*std::exchange(mRememberedOptions, std::nullopt));
            emit columnExited(visualColumn(previous.column()));
        }
        if (current.isValid()) {
            emit columnEntered(visualColumn(current.column()));
            // No text editor may open on a check box.
            if (!mReadOnly && isBooleanColumn(current.column())) {
                mRememberedOptions = mOptions;
                setOptions(mOptions & ~TDBGridOptions(dgEditing));
            }
        }
    }
    // Moves the dataset after a move by keyboard or code. Record numbers start at 1, so row 4
    // becomes record 5. Moves that came from the dataset are skipped, and so are moves within its
    // current row.
    if (!mFollowingDataSet && current.isValid() && hasOpenDataSet() &&
        current.row() != dataSet()->currentRow()) {
        try {
            dataSet()->setRecNo(current.row() + 1);
        } catch (...) {
            // The dataset stays where it was; so does the grid.
            followDataSet();
            // The error is passed on after the grid has gone back to the dataset's row.
            throw;
        }
    }
    repaintRows();
}

void TPVDBGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Scrolled rows change their screen row and with it their colour.
    if (mRowColors && dy != 0)
        viewport()->update();
}

// The selection lines are drawn with a second painter once the table has finished, so they lie
// above cells and grid lines.
void TPVDBGrid::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    paintSelectionLines(painter);
}

void TPVDBGrid::mousePressEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    emit mousePressed(event->button(), event->modifiers(), viewport()->mapTo(this, pos));
    // The dataset moves first, so a refused move leaves the grid untouched.
    const QModelIndex target = indexAt(pos);
    // When setRecNo throws, the table's own press handling below is not reached. When it succeeds,
    // the row already matches as the table selects the cell, so currentChanged does not move the
    // dataset again.
    if (target.isValid() && hasOpenDataSet() && target.row() != dataSet()->currentRow())
        dataSet()->setRecNo(target.row() + 1);
    // Remembered for mouseReleaseEvent, which changes a check box only when press and release hit
    // the same cell.
    mPressedIndex = target;
    QTableView::mousePressEvent(event);
}

void TPVDBGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    emit mousePressed(event->button(), event->modifiers(),
                      viewport()->mapTo(this, event->position().toPoint()));
    // The second press of a double-click counts as a press of its own, so its release changes a
    // check box again.
    mPressedIndex = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
}

void TPVDBGrid::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    emit mouseReleased(event->button(), event->modifiers(), viewport()->mapTo(this, pos));
    // Taking the index out lets one press cause one change at most.
    const QModelIndex pressed = std::exchange(mPressedIndex, QModelIndex());
    QTableView::mouseReleaseEvent(event);
    // The cell must also have become the current one, because toggleCurrent works on the current
    // cell and not on the one under the mouse.
    if (event->button() == Qt::LeftButton && pressed.isValid() && indexAt(pos) == pressed &&
        currentIndex() == pressed && !mReadOnly && isBooleanColumn(pressed.column()))
        toggleCurrent();
}

void TPVDBGrid::wheelEvent(QWheelEvent *event) {
    const int move = wheelRecordMove(event->angleDelta().y(), mWheelLinesMode,
                                     QApplication::wheelScrollLines(), mWheelLinesMany);
    if (move == 0) {
        // No record move: the wheel scrolls the rows as in any list.
        QTableView::wheelEvent(event);
        return;
    }
    // The wheel moves the record, not the rows; the rows follow the record.
    event->accept();
    if (hasOpenDataSet() && dataSet()->RecordCount() > 0) {
        // The row may be negative when there is no current record; counting then starts at 0. With
        // 10 records, row 8 and a move of 3, the target 11 is limited to row 9, which is record
        // 10.
        const int current = std::max(0, dataSet()->currentRow());
        const int target = std::clamp(current + move, 0, dataSet()->RecordCount() - 1);
        // At the first or last record a further turn of the wheel changes nothing, and the dataset
        // is not asked to move.
        if (target != dataSet()->currentRow())
            dataSet()->setRecNo(target + 1);
    }
    repaintRows();
}

void TPVDBGrid::keyPressEvent(QKeyEvent *event) {
    // Tab walks the cells; Ctrl+Tab and Ctrl+Shift+Tab leave the grid, as in every Qt table.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers() & Qt::ControlModifier) {
        event->accept();
        // Calls QWidget's version directly, since the grid's own override would walk the cells.
        // Backtab or Shift goes to the previous control.
        QWidget::focusNextPrevChild(
            !(event->key() == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() & Qt::ControlModifier) {
        event->accept();
        deleteCurrent();
        return;
    }
    // Gives up the changes of the row, or a new row, as long as the dataset is editing; otherwise
    // Escape goes to the table.
    if (event->key() == Qt::Key_Escape && hasOpenDataSet() &&
        (dataSet()->state() == TDataSet::State::Edit ||
         dataSet()->state() == TDataSet::State::Insert)) {
        event->accept();
        dataSet()->Cancel();
        return;
    }
    // The table handles the key first, and only then does a space change a check box in the
    // current cell.
    QTableView::keyPressEvent(event);
    if (event->text() == u" "_s && !mReadOnly && currentIndex().isValid() &&
        isBooleanColumn(currentIndex().column()))
        toggleCurrent();
}

// Decides whether Tab moves to the next cell or leaves the grid. Without this check the table
// would wrap around at its end and the focus would never get out by Tab alone.
bool TPVDBGrid::focusNextPrevChild(bool next) {
    // Past the last cell (or before the first) Tab goes on to the next control.
    const QModelIndex current = currentIndex();
    const int rows = model() ? model()->rowCount() : 0;
    int firstColumn = -1;
    int lastColumn = -1;
    // Finds the outermost visible columns in screen order, since the user may have moved columns;
    // the results are logical because the current index is too.
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (isColumnHidden(logical))
            continue;
        if (firstColumn < 0)
            firstColumn = logical;
        lastColumn = logical;
    }
    const bool atEdge = !current.isValid() || rows == 0 ||
                        (next ? current.row() == rows - 1 && current.column() == lastColumn
                              : current.row() == 0 && current.column() == firstColumn);
    if (!tabKeyNavigation() || atEdge)
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void TPVDBGrid::focusOutEvent(QFocusEvent *event) {
    QTableView::focusOutEvent(event);
    // Only a move within the window counts; another window opening keeps a new row alive.
    const bool withinWindow =
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    // A new row is dropped only while nothing has been entered in it. The test for the focus
    // widget keeps the row when the focus merely goes to a cell editor inside the grid.
    if (mOptions & dgCancelOnExit && withinWindow && hasOpenDataSet() &&
        dataSet()->state() == TDataSet::State::Insert && !dataSet()->Modified() &&
        !isAncestorOf(QApplication::focusWidget()))
        dataSet()->Cancel();
}

void TPVDBGrid::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateRowHeight();
        updateGeometries();
    } else if (event->type() == QEvent::EnabledChange) {
        mHeader->viewport()->update();
    }
}

void TPVDBGrid::keyboardSearch(const QString &) {
    // Typing does not jump to rows; the space key belongs to the check boxes.
}

TDataSet *TPVDBGrid::dataSet() const {
    return mDataSource ? mDataSource->DataSet() : nullptr;
}

// Has to hold before the current row, record count or state of the dataset is used.
bool TPVDBGrid::hasOpenDataSet() const {
    return dataSet() && dataSet()->Active();
}

// With the columns A, B, C and C dragged to the front, position 0 gives logical 2, and
// visualColumn(2) gives 0. While the column list is already new but the header still has the old
// count, positions are taken as they are. A position outside the list gives -1.
int TPVDBGrid::logicalColumn(int pos) const {
    if (pos < 0 || pos >= mColumns.size())
        return -1;
    return mHeader->count() == mColumns.size() ? mHeader->logicalIndex(pos) : pos;
}

int TPVDBGrid::visualColumn(int logical) const {
    if (logical < 0 || logical >= mColumns.size())
        return -1;
    return mHeader->count() == mColumns.size() ? mHeader->visualIndex(logical) : logical;
}

// Null without a source or for an index outside the columns; callers must also expect null when no
// field belongs to the name.
TField *TPVDBGrid::fieldOfColumn(int logical) const {
    if (!mDataSource || logical < 0 || logical >= mColumns.size())
        return nullptr;
    return mDataSource->fieldAt(mDataSource->columnOf(mColumns.at(logical).FieldName));
}

bool TPVDBGrid::isBooleanColumn(int logical) const {
    const TField *field = fieldOfColumn(logical);
    return field && field->DataType() == TFieldType::Boolean;
}

// Follows the current cell, not the table's selection model: with dgRowSelect the whole current
// row counts as selected, otherwise one cell.
bool TPVDBGrid::cellSelected(const QModelIndex &index) const {
    const QModelIndex current = currentIndex();
    return current.isValid() && index.row() == current.row() &&
           (mOptions & dgRowSelect || index.column() == current.column());
}

// One of the two line options is enough for a line of 1 pixel in both directions. Section sizes
// include it, while the widths in mColumns do not.
int TPVDBGrid::gridLineWidth() const {
    return mOptions & (dgColLines | dgRowLines) ? 1 : 0;
}

// For a text field of size 20 and an average character of 6 pixels the width is 20 * 6 + 4 = 124.
// If the titles are shown and the title is 130 pixels wide, it becomes 134.
int TPVDBGrid::defaultWidth(const TPVDBGridColumn &column) const {
    const TField *field =
        mDataSource ? mDataSource->fieldAt(mDataSource->columnOf(column.FieldName)) : nullptr;
    if (!field)
        return plainColumnWidth;
    int width = displayChars(*field) * fontMetrics().averageCharWidth() + 4;
    if (mOptions & dgTitles) {
        const QString title = column.Title.isEmpty() ? column.FieldName : column.Title;
        width = std::max(width, QFontMetrics(TitleFont()).horizontalAdvance(title) + 4);
    }
    return width;
}

// Sets every section to its column's width plus the grid line, so a width of 80 gives 81. While
// the header does not yet have the new number of columns nothing is done; setDataSource and
// setColumns call this again after the model's reset.
void TPVDBGrid::applyColumnWidths() {
    if (mHeader->count() != mColumns.size())
        return;
    QScopedValueRollback guard(mApplyingWidths, true);
    for (int i = 0; i < mColumns.size(); ++i) {
        const TPVDBGridColumn &column = mColumns.at(i);
        const int width = column.Width >= 0 ? column.Width : defaultWidth(column);
        mHeader->resizeSection(i, width + gridLineWidth());
    }
}

// Brings the table in line with mOptions and mReadOnly; it has to run after each change of either.
// Widths and row height are included because they depend on the line and title options.
void TPVDBGrid::applyOptions() {
    mHeader->setVisible(mOptions & dgTitles);
    mHeader->setSectionsMovable(mOptions & dgColumnResize);
    mHeader->setSectionResizeMode(mOptions & dgColumnResize ? QHeaderView::Interactive
                                                            : QHeaderView::Fixed);
    setShowGrid(mOptions & (dgColLines | dgRowLines));
    setTabKeyNavigation(mOptions & dgTabs);
    setSelectionBehavior(mOptions & dgRowSelect ? QAbstractItemView::SelectRows
                                                : QAbstractItemView::SelectItems);
    // Editing starts with F2 or a double-click, as in every Qt list: a key typed on a row
    // must not replace what the cell holds.
    setEditTriggers(mOptions & dgEditing && !mReadOnly
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    applyColumnWidths();
    updateRowHeight();
    updateGeometries();
    viewport()->update();
    mHeader->viewport()->update();
}

// For a font 14 pixels high the row is 14 + 3 + 1 = 18 with row lines, plus 1 for the grid line,
// 19 in all. With column lines alone it is 17 + 1 = 18.
void TPVDBGrid::updateRowHeight() {
    // Cell height as the text needs it, one more with row lines, then the grid line itself.
    const int cell = QFontMetrics(font()).height() + 3 + (mOptions & dgRowLines ? 1 : 0);
    verticalHeader()->setDefaultSectionSize(cell + gridLineWidth());
}

// Puts the current cell on the dataset's record and keeps the column, or takes the first column on
// screen when there is no current cell. A row the model does not have yet is ignored; sourceReset
// calls this again once the rows are there.
void TPVDBGrid::followDataSet() {
    if (!hasOpenDataSet() || mModel->rowCount() == 0 || mColumns.isEmpty())
        return;
    const int row = dataSet()->currentRow();
    if (row < 0 || row >= mModel->rowCount())
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : logicalColumn(0);
    const QModelIndex target = mModel->index(row, column);
    if (target == currentIndex())
        return;
    // Marks the move as coming from the dataset, so currentChanged sends its column signals but
    // does not set the record again.
    QScopedValueRollback guard(mFollowingDataSet, true);
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
    if (mOptions & dgRowSelect)
        command |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(target, command);
}

void TPVDBGrid::toggleCurrent() {
    TField *field = fieldOfColumn(currentIndex().column());
    if (!field || !hasOpenDataSet())
        return;
    // Repaints also when Edit, the change or Post throws, so the cell shows what the field then
    // holds. The error itself goes on to the caller.
    const auto repaint = qScopeGuard([this] { repaintRows(); });
    TDataSet *data = dataSet();
    data->Edit();
    field->setAsBoolean(!field->AsBoolean());
    data->Post();
}

// True when the row was saved or there was nothing to save, false only after an error has been
// shown. An error thrown by aboutToPost stops the Post and is shown in the same way.
bool TPVDBGrid::postEdited() {
    if (!hasOpenDataSet())
        return true;
    TDataSet *data = dataSet();
    if ((data->state() != TDataSet::State::Edit && data->state() != TDataSet::State::Insert) ||
        !data->Modified())
        return true;
    try {
        if (aboutToPost)
            aboutToPost();
        data->Post();
        return true;
    } catch (...) {
        // The row keeps what was typed, for another try when the row or the window is left.
        showErrorBox(std::current_exception());
        return false;
    }
}

// As long as mRefusedEdit is set, setModelData writes nothing, so the refused text cannot reach
// the dataset when its editor closes.
void TPVDBGrid::refuseEdit(const QModelIndex &index, const QString &text, const QString &problem) {
    mRefusedEdit = RefusedEdit{index, text, problem};
    // Told once the editor has closed, so the box does not commit it a second time.
    QTimer::singleShot(0, this, [this] { tellRefusedEdit(); });
}

// Runs from the timer or directly from commitEdit, whichever comes first; the later call finds
// nothing left to tell.
void TPVDBGrid::tellRefusedEdit() {
    // The box's own event loop may run the queued call meanwhile.
    if (!mRefusedEdit || mTellingRefusal)
        return;
    const RefusedEdit refused = *mRefusedEdit;
    {
        const QScopedValueRollback telling(mTellingRefusal, true);
        showErrorBox(refused.problem);
    }
    // Cleared only after the box has closed, so no text is written while it is open, and before
    // the cell is opened again, or the mended text would be ignored too.
    mRefusedEdit.reset();
    if (!refused.index.isValid() || !isVisible())
        return;
    // The cell is opened again with the text as typed, to be mended.
    setFocus(Qt::OtherFocusReason);
    // If the user had already moved on, this also takes the dataset back to the row of the refused
    // text.
    setCurrentIndex(refused.index);
    edit(refused.index);
    if (auto *line = qobject_cast<QLineEdit *>(indexWidget(refused.index))) {
        line->setText(refused.text);
        line->selectAll();
    }
}

// Finishes an open editor as if the cell had been left, for callers that need the row saved first.
// False means that a text was refused or the row could not be posted.
bool TPVDBGrid::commitEdit() {
    if (state() == EditingState)
        if (QWidget *editor = indexWidget(currentIndex())) {
            // This runs the delegate's setModelData, which may set mRefusedEdit; it is therefore
            // tested only after the editor has closed.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    if (mRefusedEdit) {
        tellRefusedEdit();
        return false;
    }
    return postEdited();
}

// Deletes the dataset's current record. A deleteRequested function that returns true has dealt
// with the request itself, so neither the question nor Delete follows.
void TPVDBGrid::deleteCurrent() {
    if (mReadOnly || !hasOpenDataSet() || dataSet()->RecordCount() == 0)
        return;
    if (deleteRequested && deleteRequested())
        return;
    if (mOptions & dgConfirmDelete) {
        QMessageBox box(QMessageBox::Question, u"Bestätigen"_s, deleteQuestion(),
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.button(QMessageBox::Ok)->setText(u"OK"_s);
        box.button(QMessageBox::Cancel)->setText(u"Abbrechen"_s);
        box.setDefaultButton(QMessageBox::Ok);
        fitWidthToTitle(box);
        if (box.exec() != QMessageBox::Ok)
            return;
    }
    dataSet()->Delete();
}

void TPVDBGrid::repaintRows() {
    viewport()->update();
}

void TPVDBGrid::paintTitleCell(QPainter &painter, const QRect &section, int logical) const {
    const int line = gridLineWidth();
    // The section includes the grid line and the cell does not: a section of 81 with a line of 1
    // and a title height of 17 leaves a cell of 80 x 17, with the lines just right of it and below
    // it.
    const QRect cell(section.left(), section.top(), section.width() - line, mTitleHeight);
    if (line > 0) {
        const QColor gridColor = QColor::fromRgba(
            QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, this)));
        painter.fillRect(cell.right() + 1, section.top(), line, section.height(), gridColor);
        painter.fillRect(section.left(), cell.bottom() + 1, section.width(), line, gridColor);
    }

    const int pos = visualColumn(logical);
    const TTitleColorPair pair =
        titleColorPair(isEnabled(), pos == mActiveColumn, {mColorStdStart, mColorStdEnd},
                       {mActiveColorStart, mActiveColorEnd}, {mColorDisStart, mColorDisEnd});
    // The pair goes in reversed: the end colour is at the top and runs towards the start colour at
    // the bottom.
    paintGradient(painter, cell, pair.end, pair.start, Qt::Vertical);
    if (mShowBorderColor) {
        // On the grid lines around the cell.
        painter.setPen(toQColor(mColorStdBorder, palette()));
        painter.setBrush(Qt::NoBrush);
        // An outline reaches one pixel beyond the width of its rectangle, so a cell from x = 0 to
        // 79 gets its border at x = -1 and x = 80.
        painter.drawRect(cell.adjusted(-1, -1, 0, 0));
    }

    const QFont font = TitleFont();
    const QFontMetrics metrics(font);
    const Qt::Alignment alignment = columnTitleAlignment(pos);
    // The 4 pixels leave a margin of 2 on each side. Lines that do not fit the title height are
    // cut off by the clip below.
    const QStringList lines = wrapTitle(columnTitle(pos), cell.width() - 4, metrics);
    painter.setClipRect(cell);
    painter.setFont(font);
    painter.setPen(toQColor(mTitleFontColor, palette()));
    // The order mark keeps the right end of the title, however long the caption.
    if (mHeader->isSortIndicatorShown() && mHeader->sortIndicatorSection() == logical) {
        const QString mark = mHeader->sortIndicatorOrder() == Qt::AscendingOrder ? u"▲"_s : u"▼"_s;
        const int width = metrics.horizontalAdvance(mark);
        painter.drawText(cell.right() - width - 2,
                         titleLineY(cell, 0, metrics.height()) + metrics.ascent(), mark);
        // Narrows the clip only after the mark is drawn, so the caption lines that follow stop
        // short of it.
        painter.setClipRect(cell.adjusted(0, 0, -width - 4, 0));
    }
    for (int k = 0; k < lines.size(); ++k) {
        const QString &text = lines.at(k);
        const int x = alignedTextX(alignment, cell, metrics.horizontalAdvance(text));
        const int y = titleLineY(cell, k, metrics.height());
        // titleLineY gives the top of the line, but drawText expects the baseline, hence the
        // ascent.
        painter.drawText(x, y + metrics.ascent(), text);
    }
}

// Paints in layers: background, the text by default drawing, whatever drawColumnCell handlers add,
// and the check box last.
void TPVDBGrid::paintDataCell(QPainter &painter, const QRect &cell, const QModelIndex &index) {
    QColor background = palette().color(QPalette::Base);
    QColor textColor = palette().color(QPalette::Text);
    if (mRowColors) {
        // With row 5 at the top, row 6 has screen row 1 and so the second colour. rowAt gives -1
        // when no row is there, which counts as 0.
        const int screenRow = index.row() - std::max(0, rowAt(0));
        background = toQColor(rowColor(screenRow, mRowColor1, mRowColor2), palette());
        textColor = toQColor(mFontColor, palette());
    }
    // A closed dataset has no values to show, so the cell gets only its background and no signal
    // is sent.
    if (!hasOpenDataSet()) {
        painter.fillRect(cell, background);
        return;
    }

    const bool selected = cellSelected(index);
    const bool showsSelection = hasFocus() || mOptions & dgAlwaysShowSelection;
    // With row colours on, the selected cell keeps its row's colours, and the lines of
    // paintSelectionLines mark it instead.
    if (selected && showsSelection && !mRowColors) {
        background = palette().color(QPalette::Highlight);
        textColor = palette().color(QPalette::HighlightedText);
    }

    const int pos = visualColumn(index.column());
    painter.setClipRect(cell);
    if (mDefaultDrawing) {
        painter.fillRect(cell, background);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(font());
        painter.setFont(font());
        painter.setPen(textColor);
        const int x = alignedTextX(columnAlignment(pos), cell, metrics.horizontalAdvance(text));
        painter.drawText(x, cell.top() + 2 + metrics.ascent(), text);
    }

    TGridDrawState state;
    if (selected) {
        state |= gdSelected;
        // Set after the default text has been drawn, so the bold font affects only what
        // drawColumnCell handlers write.
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
    }
    if (selected && hasFocus())
        state |= gdFocused;
    emit drawColumnCell(&painter, cell, pos, state);

    if (isBooleanColumn(index.column())) {
        // Covers the default text and anything a handler has drawn, so a Boolean cell shows
        // nothing but its check box.
        painter.fillRect(cell, background);
        QStyleOptionButton box;
        box.initFrom(this);
        box.rect = checkBoxRect(cell);
        box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off;
        // The option was initialised from the whole grid; its focus and mouse states would
        // otherwise appear on every check box.
        box.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
    }
}

// Draws a black line along the top and bottom of each selected cell; with dgRowSelect these join
// into two lines across the row.
void TPVDBGrid::paintSelectionLines(QPainter &painter) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !hasOpenDataSet())
        return;
    // After the grid lines, so the lines of a row's cells join across them.
    painter.setPen(Qt::black);
    for (int column = 0; column < mModel->columnCount(); ++column) {
        const QModelIndex index = mModel->index(current.row(), column);
        if (!cellSelected(index))
            continue;
        const QRect cell = visualRect(index);
        // One pixel more on either side bridges the grid lines between neighbouring cells.
        painter.drawLine(cell.left() - 1, cell.top(), cell.right() + 1, cell.top());
        painter.drawLine(cell.left() - 1, cell.bottom(), cell.right() + 1, cell.bottom());
    }
    // The focus frame marks a single cell, so it is left out when whole rows are selected and when
    // the default drawing is off.
    if (mDefaultDrawing && hasFocus() && !(mOptions & dgRowSelect)) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = visualRect(current);
        focus.backgroundColor = palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// Overwrites fonts, colours and title height, so a grid that differs in some of them must set its
// own values afterwards.
void applyPVDBGridScheme(TPVDBGrid &grid) {
    QFont font(u"Arial"_s);
    font.setPixelSize(11);
    grid.setFont(font);
    QFont title = font;
    title.setBold(true);
    grid.setTitleFont(title);
    grid.setTitleFontColor(clWindowText);
    grid.setTitleHeight(17);
    grid.setRowColors(true);
    grid.setRowColor1(PVDBGridColors::RowColor1);
    grid.setRowColor2(PVDBGridColors::RowColor2);
    grid.setFontColor(PVDBGridColors::FontColor);
    // No column has the position -1, so all titles use the standard colours.
    grid.setActiveColumn(-1);
    grid.setShowBorderColor(false);
}
