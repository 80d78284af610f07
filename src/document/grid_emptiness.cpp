/*
 * Answers whether part of a table has data by turning each question into a rectangle of cells and
 * a choice of how a lone dash counts. One shared scan clips that rectangle to the data cells and
 * stops at the first cell holding data. The grid is only read, and nothing is kept between calls.
 */
#include "document/grid_emptiness.h"

#include <algorithm>

namespace kvx::document {

namespace {

enum class Dash { IsData, IsEmpty };

// Read in place: a scan of many cells makes no text.
bool holdsData(QAnyStringView text, Dash dash)
{
    if (text.isEmpty())
        return false;
    return !(dash == Dash::IsEmpty && text == QLatin1StringView("-"));
}

// Scans rows [r1, r2] x columns [c1, c2], clipped to the data cells of the grid.
bool blockEmpty(const FlexGrid& g, int r1, int r2, int c1, int c2, Dash dash)
{
    r1 = std::max(r1, FlexGrid::FixedRows);
    c1 = std::max(c1, FlexGrid::FixedCols);
    // Clipping can leave a range reversed; the loops then run zero times and the block counts as
    // empty. In a grid of 5 rows, row 7 gives r1 = 7 and r2 = 4, hence true.
    r2 = std::min(r2, g.rows() - 1);
    c2 = std::min(c2, g.cols() - 1);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            if (holdsData(g.textView(r, c), dash))
                return false;
    return true;
}

int firstFourLast(const FlexGrid& g)
{
    return std::min(4, g.cols() - 1);
}

} // namespace

bool IsGridEmpty(const FlexGrid* grid, int pairColumn)
{
    if (!grid)
        return true;
    if (pairColumn == 0)
        return blockEmpty(*grid, 1, grid->rows() - 1, 1, grid->cols() - 1, Dash::IsData);
    // The clipping takes care of a pair that starts in the last column: with 6 columns, pair
    // column 5 scans column 5 alone.
    return blockEmpty(*grid, 1, grid->rows() - 1, pairColumn, pairColumn + 1, Dash::IsEmpty);
}

bool IsGridBlank(const FlexGrid& grid)
{
    return blockEmpty(grid, 1, grid.rows() - 1, 1, grid.cols() - 1, Dash::IsEmpty);
}

bool IsGridRowRangeEmpty(const FlexGrid& grid, int row, int firstFour)
{
    const int last = firstFour > 0 ? firstFourLast(grid) : grid.cols() - 1;
    return blockEmpty(grid, row, row, 1, last, Dash::IsData);
}

bool IsGridRowEmpty(const FlexGrid& grid, int row)
{
    return blockEmpty(grid, row, row, 1, grid.cols() - 1, Dash::IsData);
}

bool IsGridColumnEmpty(const FlexGrid& grid, int col)
{
    return blockEmpty(grid, 1, grid.rows() - 1, col, col, Dash::IsData);
}

bool IsGridEmptyOrDash(const FlexGrid* grid, int row, int exact, bool firstFour, int lastColumn)
{
    if (!grid)
        return true;
    // A lastColumn below 1 leaves no cell to scan, so the row counts as empty.
    const int last = firstFour ? firstFourLast(*grid) : std::min(lastColumn, grid->cols() - 1);
    return blockEmpty(*grid, row, row, 1, last, exact == 0 ? Dash::IsEmpty : Dash::IsData);
}

} // namespace kvx::document
