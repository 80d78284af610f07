#pragma once
// Whether a table holds data: the whole table, one row, one column or the first columns of a
// row. Only data cells are looked at (rows from 1, columns from 1). A cell is empty when its
// text is exactly ""; a cell holding exactly "-" counts as empty in some tests and as data in
// the others, as each says. No trimming: " " and "--" are data everywhere.
//
// Callers rely on these exact rules before they fill, clear, number, sort, migrate or compute
// from a table. Where a dash should count as empty for the whole table, use IsGridBlank;
// IsGridEmpty (pair column 0) counts it as data.

#include "document/flex_grid.h"

namespace kvx::document {

// Pair column 0: every data cell is "" (a dash is data). Pair column k > 0: only columns k and
// k + 1 are looked at, and a dash counts as empty there. No grid: true.
bool IsGridEmpty(const FlexGrid* grid, int pairColumn = 0);
inline bool IsGridEmpty(const FlexGrid& grid, int pairColumn = 0)
{
    return IsGridEmpty(&grid, pairColumn);
}

// Every data cell is "" or "-".
bool IsGridBlank(const FlexGrid& grid);

// Row `row`, columns 1 ... cols - 1, or 1 ... 4 (never beyond cols - 1) when `firstFour` > 0;
// a dash is data. A row outside the grid holds nothing: true.
bool IsGridRowRangeEmpty(const FlexGrid& grid, int row, int firstFour);

// Row `row`, columns 1 ... cols - 1; a dash is data.
bool IsGridRowEmpty(const FlexGrid& grid, int row);

// Column `col`, rows 1 ... rows - 1; a dash is data.
bool IsGridColumnEmpty(const FlexGrid& grid, int col);

// Row `row`, columns 1 ... min(lastColumn, cols - 1), or 1 ... 4 with `firstFour`; a dash
// counts as empty unless `exact` is not 0. No grid: true. Despite its name a row test.
bool IsGridEmptyOrDash(const FlexGrid* grid, int row, int exact = 0, bool firstFour = false, int lastColumn = 90);
inline bool IsGridEmptyOrDash(const FlexGrid& grid, int row, int exact = 0, bool firstFour = false, int lastColumn = 90)
{
    return IsGridEmptyOrDash(&grid, row, exact, firstFour, lastColumn);
}

} // namespace kvx::document
