/*
 * Presents a TPVDBGrid to assistive technology as a table whose title cells, row headers and data
 * cells are built on demand. A request comes as a table position, a screen point or a child number
 * and ends in child(), which returns the leaf registered under that number or makes and registers
 * one. Leaves and child numbers use the model's logical columns while the table interface takes
 * visible positions, so the header's mapping stands between the two. The numbers depend on the
 * column count, so modelChange() and the destructor drop the leaves. Leaves store coordinates and
 * read the grid live; a check-box toggle is queued to the grid.
 */
#include "widgets/PVDBGridAccessible.h"

#include "widgets/PVDBGrid.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The cells the grid marks with its black lines: the whole current row with whole-row
// selection, else the current cell.
bool marked(const TPVDBGrid &grid, const QModelIndex &index) {
    // Both indexes carry logical columns, so moved columns need no mapping here. With the current
    // cell at row 4, column 2, the cell at row 4, column 5 is marked only under dgRowSelect.
    const QModelIndex current = grid.currentIndex();
    return current.isValid() && index.row() == current.row() &&
           (grid.Options() & dgRowSelect || index.column() == current.column());
}

// local must be in the coordinates of the widget passed, which for cells and titles is a viewport
// and not the grid itself.
QRect globalRect(const QWidget *widget, const QRect &local) {
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// What every cell and header of the grid shares: a leaf of the grid, owned by no object.
class GridLeaf : public QAccessibleInterface {
public:
    explicit GridLeaf(TPVDBGrid *grid) : mGrid(grid) {}

    // With no QObject behind it, a leaf can be found again only by its registered id; that is why
    // child() registers it and dropChildren() deletes it by id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return mGrid ? mGrid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(mGrid.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

protected:
    // Turns null when the grid is destroyed; the isValid() methods test it before they touch the
    // model.
    QPointer<TPVDBGrid> mGrid;
};

} // namespace

// The column is kept as a logical index, so the cell stays with its field when the user moves
// columns; columnIndex() works out the visible position at each call.
class TPVDBGridAccessible::Cell : public GridLeaf,
                                  public QAccessibleTableCellInterface,
                                  public QAccessibleActionInterface {
public:
    Cell(TPVDBGrid *grid, int row, int logical) : GridLeaf(grid), mRow(row), mLogical(logical) {}

    int row() const { return mRow; }
    int logical() const { return mLogical; }

    // Only the upper bounds need a test, as child() makes cells with non-negative coordinates. A
    // cell whose row has since been removed reports itself invalid here.
    bool isValid() const override {
        return mGrid && mRow < mGrid->model()->rowCount() &&
               mLogical < mGrid->model()->columnCount();
    }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        // A check box cell shows no text; it is named after its column, its state says the rest.
        if (index().data(Qt::CheckStateRole).isValid())
            return mGrid->columnTitle(mGrid->horizontalHeader()->visualIndex(mLogical));
        // What is shown is read: the blank the month names of the settlement end with is not.
        return index().data(Qt::DisplayRole).toString().trimmed();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        // visualRect() is relative to the viewport; mapping through the grid would shift the cell
        // by the title row and frame.
        return globalRect(mGrid->viewport(), mGrid->visualRect(index()));
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QModelIndex cell = index();
        state.selectable = true;
        // Selection follows the black lines, not Qt's selection model. Under dgRowSelect a whole
        // row is selected while at most one cell of it is focused.
        state.selected = marked(*mGrid, cell);
        state.focusable = true;
        state.focused = mGrid->hasFocus() && mGrid->currentIndex() == cell;
        const QVariant check = cell.data(Qt::CheckStateRole);
        if (check.isValid()) {
            state.checkable = true;
            // Only Qt::Checked counts; a partially checked value is reported as not checked.
            state.checked = check.toInt() == Qt::Checked;
        }
        state.readOnly = !writable();
        // A check box can be writable without being editable, because no text is typed into it.
        state.editable = writable() && !check.isValid();
        state.disabled = !mGrid->isEnabled();
        state.invisible = !mGrid->isVisible();
        // A cell that is partly scrolled out still intersects the viewport and counts as on
        // screen.
        state.offscreen = !mGrid->viewport()->rect().intersects(mGrid->visualRect(cell));
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: each base class sits at its own address in the object, and the void
        // pointer loses the type, so a plain this would point the caller at the wrong base.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && marked(*mGrid, index()); }
    QList<QAccessibleInterface *> columnHeaderCells() const override {
        if (!isValid() || mGrid->horizontalHeader()->isHidden())
            return {};
        // The cast gives null when the interface registered for the grid is of another class; the
        // list is then empty.
        const auto *grid = dynamic_cast<const TPVDBGridAccessible *>(parent());
        if (!grid)
            return {};
        // Row -1 stands for the title row in childIndex().
        return {grid->child(grid->childIndex(-1, mLogical))};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override {
        return mGrid ? mGrid->horizontalHeader()->visualIndex(mLogical) : -1;
    }
    int rowIndex() const override { return mRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    QStringList actionNames() const override {
        if (isValid() && state().checkable && writable())
            return {toggleAction()};
        return {};
    }
    void doAction(const QString &actionName) override {
        // The names are worked out again because the grid may have become read-only since the
        // caller asked for them. toggle() tests once more when its queued call runs.
        if (actionName == toggleAction() && actionNames().contains(actionName))
            TPVDBGridAccessible::toggle(mGrid, mRow, mLogical);
    }
    QStringList keyBindingsForAction(const QString &actionName) const override {
        if (actionName == toggleAction() && actionNames().contains(actionName))
            return {u"Space"_s};
        return {};
    }

private:
    // Does not test mGrid or the bounds, so callers check isValid() first.
    QModelIndex index() const { return mGrid->model()->index(mRow, mLogical); }

    // dgEditing governs typed cells only. Without it a text cell is read-only, while a check box
    // stays writable as long as the grid is not ReadOnly and the model flags the cell as
    // user-checkable.
    bool writable() const {
        const QModelIndex cell = index();
        if (mGrid->ReadOnly())
            return false;
        if (cell.data(Qt::CheckStateRole).isValid())
            return cell.flags() & Qt::ItemIsUserCheckable;
        return cell.flags() & Qt::ItemIsEditable && mGrid->Options() & dgEditing;
    }

    int mRow;
    int mLogical;
};

// One class covers the corner, the titles and the row headers, so that every child number has a
// leaf. Only titles have a rectangle on screen.
class TPVDBGridAccessible::HeaderCell : public GridLeaf {
public:
    enum class Kind { Corner, Column, Row };

    // section: the logical column of a column header, the row of a row header.
    HeaderCell(TPVDBGrid *grid, Kind kind, int section)
        : GridLeaf(grid), mKind(kind), mSection(section) {}

    int section() const { return mSection; }
    Kind kind() const { return mKind; }

    bool isValid() const override {
        if (!mGrid)
            return false;
        switch (mKind) {
        // The corner stays valid with no rows or columns, since child number 0 exists even then.
        case Kind::Corner:
            return true;
        case Kind::Column:
            return mSection < mGrid->model()->columnCount();
        case Kind::Row:
            return mSection < mGrid->model()->rowCount();
        }
        return false;
    }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        switch (mKind) {
        case Kind::Corner:
            return {};
        case Kind::Column: {
            const QString title =
                mGrid->columnTitle(mGrid->horizontalHeader()->visualIndex(mSection));
            // The mark ▲ or ▼ the title shows, in words.
            const QHeaderView *header = mGrid->horizontalHeader();
            // sortIndicatorSection() is a logical index and is compared with mSection directly,
            // whereas columnTitle() above needs the visible position.
            if (!header->isSortIndicatorShown() || header->sortIndicatorSection() != mSection)
                return title;
            return title + (header->sortIndicatorOrder() == Qt::AscendingOrder
                                ? u", aufsteigend sortiert"_s
                                : u", absteigend sortiert"_s);
        }
        case Kind::Row:
            // Rows are read out counting from 1, so section 0 is named "1".
            return QString::number(mSection + 1);
        }
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override {
        if (!isValid() || mKind != Kind::Column || mGrid->horizontalHeader()->isHidden())
            return {};
        const QHeaderView *header = mGrid->horizontalHeader();
        // sectionViewportPosition() includes the scrolling, so a title scrolled out to the left
        // gets an x left of the viewport.
        return globalRect(header->viewport(),
                          QRect(header->sectionViewportPosition(mSection), 0,
                                header->sectionSize(mSection), header->height()));
    }

    QAccessible::Role role() const override {
        switch (mKind) {
        case Kind::Corner:
            return QAccessible::Pane;
        case Kind::Column:
            return QAccessible::ColumnHeader;
        case Kind::Row:
            return QAccessible::RowHeader;
        }
        return QAccessible::NoRole;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QHeaderView *header =
            mKind == Kind::Column ? mGrid->horizontalHeader() : mGrid->verticalHeader();
        // The corner is reported invisible because it exists only to keep the numbering a full
        // rectangle.
        state.invisible = mKind == Kind::Corner || header->isHidden() || !mGrid->isVisible();
        state.disabled = !mGrid->isEnabled();
        return state;
    }

private:
    Kind mKind;
    int mSection;
};

TPVDBGridAccessible::TPVDBGridAccessible(TPVDBGrid *grid)
    : QAccessibleWidget(grid, QAccessible::Table) {}

// The leaves are held by QAccessible's registry and would outlive this object if they were not
// deleted here.
TPVDBGridAccessible::~TPVDBGridAccessible() {
    dropChildren();
}

// The cast holds because the constructor accepts nothing but a TPVDBGrid.
TPVDBGrid *TPVDBGridAccessible::grid() const {
    return static_cast<TPVDBGrid *>(widget());
}

// Numbers run line by line, with -1 for the title row and for the row header column. With 3
// columns each line has 4 children: the corner is 0, the titles 1 to 3, the header of row 0 is 4,
// and the cell at row 1, column 2 is 2 * 4 + 3 = 11.
int TPVDBGridAccessible::childIndex(int row, int logical) const {
    return (row + 1) * (columnCount() + 1) + logical + 1;
}

// Two rows of 3 columns give 3 * 4 = 12 children, the last being number 11. An empty model still
// has the corner.
int TPVDBGridAccessible::childCount() const {
    return (rowCount() + 1) * (columnCount() + 1);
}

QAccessibleInterface *TPVDBGridAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // value() gives 0 for a number not yet asked for. An id whose interface no longer exists falls
    // through as well, and a new leaf takes its place.
    if (const QAccessible::Id id = mChildren.value(index)) {
        if (QAccessibleInterface *made = QAccessible::accessibleInterface(id))
            return made;
    }
    // Reverses childIndex(): with 3 columns, 11 / 4 - 1 is row 1 and 11 % 4 - 1 is column 2. The
    // added 1 also rules out a division by zero.
    const int columns = columnCount() + 1;
    const int row = index / columns - 1;
    const int logical = index % columns - 1;
    QAccessibleInterface *made = nullptr;
    if (row < 0 && logical < 0)
        made = new HeaderCell(grid(), HeaderCell::Kind::Corner, -1);
    else if (row < 0)
        made = new HeaderCell(grid(), HeaderCell::Kind::Column, logical);
    else if (logical < 0)
        made = new HeaderCell(grid(), HeaderCell::Kind::Row, row);
    else
        made = new Cell(grid(), row, logical);
    // Registering hands the leaf to QAccessible; from here on it is deleted through its id, not
    // with delete.
    mChildren.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

// A leaf whose row or column has gone answers -1, since its old number may now belong to another
// child.
int TPVDBGridAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (const auto *cell = dynamic_cast<const Cell *>(child))
        return cell->isValid() ? childIndex(cell->row(), cell->logical()) : -1;
    if (const auto *header = dynamic_cast<const HeaderCell *>(child)) {
        if (!header->isValid())
            return -1;
        switch (header->kind()) {
        case HeaderCell::Kind::Corner:
            return 0;
        case HeaderCell::Kind::Column:
            return childIndex(-1, header->section());
        case HeaderCell::Kind::Row:
            return childIndex(header->section(), -1);
        }
    }
    return -1;
}

QAccessibleInterface *TPVDBGridAccessible::childAt(int x, int y) const {
    const QPoint global(x, y);
    const QHeaderView *header = grid()->horizontalHeader();
    // The title row is tried first. A point in it beyond the last column yields null and does not
    // go on to the data area.
    if (!header->isHidden()) {
        const QPoint pos = header->viewport()->mapFromGlobal(global);
        if (header->viewport()->rect().contains(pos)) {
            const int logical = header->logicalIndexAt(pos.x());
            return logical < 0 ? nullptr : child(childIndex(-1, logical));
        }
    }
    const QPoint pos = grid()->viewport()->mapFromGlobal(global);
    if (!grid()->viewport()->rect().contains(pos))
        return nullptr;
    const QModelIndex index = grid()->indexAt(pos);
    return index.isValid() ? child(childIndex(index.row(), index.column())) : nullptr;
}

QAccessibleInterface *TPVDBGridAccessible::focusChild() const {
    const QModelIndex current = grid()->currentIndex();
    // While a cell editor holds the focus, hasFocus() is false and the base class looks for the
    // focused child widget instead.
    if (grid()->hasFocus() && current.isValid())
        return child(childIndex(current.row(), current.column()));
    return QAccessibleWidget::focusChild();
}

void *TPVDBGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *TPVDBGridAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    // column is a visible position. If the column with logical index 2 was moved to the far left,
    // position 0 leads to the child for logical 2.
    return child(childIndex(row, grid()->horizontalHeader()->logicalIndex(column)));
}

int TPVDBGridAccessible::selectedCellCount() const {
    // Counting builds and registers the leaves of the marked cells as a side effect.
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> TPVDBGridAccessible::selectedCells() const {
    QList<QAccessibleInterface *> cells;
    const QModelIndex current = grid()->currentIndex();
    if (!current.isValid())
        return cells;
    // Walks the visible positions so that the list runs from left to right as on screen. Without
    // dgRowSelect only the current cell passes marked().
    for (int column = 0; column < columnCount(); ++column) {
        const int logical = grid()->horizontalHeader()->logicalIndex(column);
        if (marked(*grid(), grid()->model()->index(current.row(), logical)))
            cells << child(childIndex(current.row(), logical));
    }
    return cells;
}

QString TPVDBGridAccessible::columnDescription(int column) const {
    // As the column's header cell names it, with its order.
    const int logical = grid()->horizontalHeader()->logicalIndex(column);
    // The test for -1 is needed: childIndex(-1, -1) is 0, so an unknown position would otherwise
    // be described by the corner.
    QAccessibleInterface *header = logical >= 0 ? child(childIndex(-1, logical)) : nullptr;
    return header ? header->text(QAccessible::Name) : grid()->columnTitle(column);
}

QString TPVDBGridAccessible::rowDescription(int) const {
    return {};
}

int TPVDBGridAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

int TPVDBGridAccessible::columnCount() const {
    return grid()->model()->columnCount();
}

int TPVDBGridAccessible::rowCount() const {
    return grid()->model()->rowCount();
}

// The current row counts as selected even without dgRowSelect, where selectedCells() lists just
// one cell of it.
QList<int> TPVDBGridAccessible::selectedRows() const {
    const QModelIndex current = grid()->currentIndex();
    if (!current.isValid())
        return {};
    return {current.row()};
}

bool TPVDBGridAccessible::isRowSelected(int row) const {
    const QModelIndex current = grid()->currentIndex();
    return current.isValid() && current.row() == row;
}

bool TPVDBGridAccessible::selectRow(int row) {
    // Without columns there is no cell to make current, so the request is refused.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return false;
    const QModelIndex current = grid()->currentIndex();
    // Keeps the current column so that only the row changes; with no current cell the leftmost
    // column is taken.
    const int logical =
        current.isValid() ? current.column() : grid()->horizontalHeader()->logicalIndex(0);
    grid()->setCurrentIndex(grid()->model()->index(row, logical));
    // Reads the result back from the grid, so a move that did not take effect is reported as
    // false.
    return isRowSelected(row);
}

// The event is ignored, so each kind of change drops the leaves. Going from 3 to 4 columns, for
// example, moves the cell at row 1, column 2 from number 11 to 2 * 5 + 3 = 13.
void TPVDBGridAccessible::modelChange(QAccessibleTableModelChangeEvent *) {
    // Inserted or removed rows and columns shift the numbering of every later child.
    dropChildren();
}

// Takes coordinates and not the cell, because the leaf may have been dropped by the time the
// queued call runs.
void TPVDBGridAccessible::toggle(TPVDBGrid *grid, int row, int logical) {
    // Later, like the button's press: a refused toggle raises the data layer's error, which
    // must reach the program's error box and not the assistive technology's request.
    QMetaObject::invokeMethod(
        grid,
        [grid = QPointer<TPVDBGrid>(grid), row, logical] {
            // The grid may have been destroyed or its model may have shrunk while the call was
            // waiting.
            if (!grid || row >= grid->model()->rowCount() ||
                logical >= grid->model()->columnCount())
                return;
            const QModelIndex index = grid->model()->index(row, logical);
            // toggleCurrent() acts on the current cell, so the cursor has to move first. If the
            // move does not land on this cell, the test below keeps another record from being
            // toggled.
            grid->setCurrentIndex(index);
            if (grid->currentIndex() == index && !grid->ReadOnly() &&
                grid->isBooleanColumn(logical))
                grid->toggleCurrent();
        },
        Qt::QueuedConnection);
}

void TPVDBGridAccessible::dropChildren() {
    // The map is emptied before the deletions start, so nothing called during them can find an id
    // that is about to go.
    const QHash<int, QAccessible::Id> children = std::exchange(mChildren, {});
    for (const QAccessible::Id id : children)
        QAccessible::deleteAccessibleInterface(id);
}
