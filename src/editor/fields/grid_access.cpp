/*
 * Works on the cell texts of a grid: it moves the current cell under a shared static flag, opens a
 * gap in one column and looks for a row that repeats a point. Rows count as data from 1 up.
 */
#include "editor/fields/grid_access.h"

#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace kvx::editor::fields {

bool& SelectingCell()
{
    static bool selecting = false;
    return selecting;
}

void Cells(document::FlexGrid& grid, int row, int col)
{
    // The rollback restores the earlier value, not plain false, so a nested call does not lower
    // the flag during the outer move.
    const QScopedValueRollback guard(SelectingCell(), true);
    grid.setRow(std::max(1, std::min(row, grid.rows() - 1)));
    grid.setCol(std::max(1, std::min(col, grid.cols() - 1)));
}

void ВставитьВСтолбец(document::FlexGrid& grid, int col, int startRow, int count)
{
    if (count <= 0 || col < 0 || col >= grid.cols())
        return;
    int lastFilled = 0;
    for (int r = grid.rows() - 1; r >= 1; --r)
        if (!grid.textMatrix(r, col).isEmpty()) {
            lastFilled = r;
            break;
        }
    const int freeRows = grid.rows() - 1 - lastFilled;
    // The limit is asked before any write, so a refusal leaves the column as it was. With 6 rows,
    // row 4 the last filled and a count of 2, one row is free and the grid must grow to 7.
    if (freeRows < count && !document::AllowGridRows(qint64(grid.rows()) + count - freeRows))
        return;
    if (freeRows < count)
        grid.setRows(grid.rows() + count - freeRows);
    // Bottom up, so each text is read before its row is overwritten. Rows of the gap may pick up
    // texts from above it; the next loop blanks them.
    for (int r = grid.rows() - 1; r >= startRow && r - count >= 1; --r)
        grid.setTextMatrix(r, col, grid.textMatrix(r - count, col));
    for (int r = startRow; r < startRow + count; ++r)
        grid.setTextMatrix(r, col, QString());
}

int ОдинаковыеТочки(const document::FlexGrid& grid, int colX, int colY, int row, bool inGroup, bool checkSecond)
{
    // In a group the starting answer is the row itself, which is what the group's last row gets
    // back.
    int result = inGroup ? row : -1;
    for (int i = row + 1; i < grid.rows(); ++i) {
        if (inGroup) {
            if (grid.textMatrix(i, 1) != grid.textMatrix(row, 1) || document::IsGridEmptyOrDash(grid, i))
                return result;
            result = i;
        }
        if (grid.textMatrix(i, colX) == grid.textMatrix(row, colX)
            && grid.textMatrix(i, colY) == grid.textMatrix(row, colY)
            && (!checkSecond
                || (grid.textMatrix(i, colX + 2) == grid.textMatrix(row, colX + 2)
                    && grid.textMatrix(i, colY + 2) == grid.textMatrix(row, colY + 2))))
            return i;
    }
    return result;
}

} // namespace kvx::editor::fields
