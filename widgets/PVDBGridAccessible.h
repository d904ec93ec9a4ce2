#pragma once

// What assistive technology learns of a TPVDBGrid: a table whose column headers carry the
// titles (the whole title, also where the title row shows only its first line), whose cells
// carry their display texts, check-box cells being checkable, and whose current row is the
// selected row. Table coordinates are rows and visible column positions.
//
// The children are numbered as Qt's table view numbers them in the focus and selection events
// it sends: index 0 is the corner, then the title row, then per row a row header followed by
// the cells, all in the model's column order. The row headers and the corner are invisible, as
// the grid never shows them. Cells are made on demand and belong to this interface.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QModelIndex>

class TPVDBGrid;

class TPVDBGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TPVDBGridAccessible(TPVDBGrid *grid);
    ~TPVDBGridAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // Makes row the current row (the dataset follows); the grid always has one selected row.
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    class Cell;
    class HeaderCell;

    TPVDBGrid *grid() const;
    // row -1 is the title row, logical -1 the row headers.
    int childIndex(int row, int logical) const;
    static void toggle(TPVDBGrid *grid, int row, int logical);
    void dropChildren();

    mutable QHash<int, QAccessible::Id> mChildren;
};
