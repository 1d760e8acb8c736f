/*
 * Presents a TwwDBGrid to assistive technology as a table of cells. gridFactory gives each
 * TwwDBGrid a GridTableAccessible. That table hands out a GridCellAccessible per (row, column)
 * through cellAt(), kept in cells_. A cell stores only its place and reads text, rectangle and
 * state from the grid at each call, so cached cells follow scrolling and new data. Selection is
 * the grid's current row and nothing else.
 */
#include "GridAccessible.h"

#include "AccessibleChildren.h"
#include "AccessibleLeaf.h"
#include "TwwDBGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <utility>

namespace {

// One drawn cell. Its place (row and column) is fixed; what it reads is what the grid
// shows there now.
class GridCellAccessible : public AccessibleLeaf, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(TwwDBGrid* grid, int row, int column) : AccessibleLeaf(grid), row_(row), column_(column) {}

    // A kept cell can outlive its place: if the grid shows 3 rows, a cell made for row 5 is
    // invalid and reads as empty text, an empty rectangle and no state, rather than reading out of
    // range.
    bool isValid() const override { return grid() && row_ < grid()->shownRowCount() && column_ < grid()->FieldCount(); }
    QString text(QAccessible::Text t) const override
    {
        // Name and Value both read the shown text; every other kind of text is empty.
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        return grid()->cellText(row_, column_);
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // cellRect is relative to the viewport (childAt maps into the same space), so the viewport
        // is passed along for the mapping to screen coordinates.
        return onScreen(grid()->viewport(), grid()->cellRect(row_, column_));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.readOnly = true;
        s.selectable = true;
        s.selected = isSelected();
        // Only one cell is focused: the one in the current row and current column, and only while
        // the grid itself has focus.
        s.focused = s.selected && grid()->hasFocus() && column_ == grid()->currentColumn();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // Selection is by row, so every cell of the current row answers true.
    bool isSelected() const override { return grid() && grid()->currentRow() == row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    TwwDBGrid* grid() const { return static_cast<TwwDBGrid*>(owner()); }

    int row_;
    int column_;
};

class GridTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTableAccessible(TwwDBGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The cells, row by row; the grid's scroll bars are not read.
    int childCount() const override { return rowCount() * columnCount(); }
    // Children are numbered row by row: with 4 columns, index 9 is row 2, column 1. The
    // zero-column check keeps the division safe.
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return cellAt(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->role() != QAccessible::Cell)
            return -1;
        auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        // The inverse of child(): row 2, column 1 with 4 columns gives 9. It uses the cell's own
        // indices without checking which grid the cell belongs to.
        return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The screen point is mapped into viewport coordinates, then every shown cell is tried in
        // turn. A point outside all of them gives null.
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                if (grid()->cellRect(r, c).contains(at))
                    return cellAt(r, c);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int row = grid()->currentRow();
        // With no current column the focus falls on the first cell of the current row.
        return grid()->hasFocus() && row >= 0 ? cellAt(row, std::max(0, grid()->currentColumn())) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        // The bounds check comes first, so no cell is ever made for a place outside the grid. The
        // lambda makes the cell for a pair that cells_ has to create.
        return cells_.get({row, column}, [&] { return new GridCellAccessible(grid(), row, column); });
    }
    int rowCount() const override { return grid()->shownRowCount(); }
    int columnCount() const override { return grid()->FieldCount(); }
    QString columnDescription(int column) const override { return grid()->columnTitle(column); }
    QString rowDescription(int) const override { return {}; }

    // The whole current row is selected: 1 row times the column count, or 0 with no current row.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows())
            for (int c = 0; c < columnCount(); ++c)
                cells << cellAt(row, c);
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return grid()->currentRow() >= 0 ? 1 : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        const int row = grid()->currentRow();
        return row >= 0 ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row == grid()->currentRow(); }
    // One row is always the current one: selecting a row moves there, nothing else selects.
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        grid()->makeRowCurrent(row);
        // The current row is read back, so a move the grid refuses or lands elsewhere reports
        // false.
        return grid()->currentRow() == row;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to update: cells read the grid live, and isValid() covers places that have gone.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    TwwDBGrid* grid() const { return static_cast<TwwDBGrid*>(widget()); }

    // Mutable because cellAt(), which fills it, is const.
    mutable AccessibleChildren<std::pair<int, int>> cells_;
};

QAccessibleInterface* gridFactory(const QString& className, QObject* object)
{
    // Both the class name and the cast must match, so another class carrying the same name gets no
    // interface from this file.
    if (className == QLatin1String("TwwDBGrid"))
        if (auto* grid = qobject_cast<TwwDBGrid*>(object))
            return new GridTableAccessible(grid);
    return nullptr;
}

}

namespace GridAccessible {

void install()
{
    SkinAccessible::installFactory(gridFactory);
}

}
