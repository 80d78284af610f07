#pragma once
// Small operations on the grids of the table fields that the cell editors and the table
// commands share.

#include "document/flex_grid.h"

namespace kvx::editor::fields {

// True only while Cells moves a grid's current cell: the contour sort that entering a cell
// may offer stays away from such moves.
bool& SelectingCell();

// Makes (row, col) the grid's current cell, both clamped into the data cells (below 1 gives
// 1, past the last gives the last).
void Cells(document::FlexGrid& grid, int row, int col);

// The running index of a cell: row * cols + col.
inline int GetCellIndex(const document::FlexGrid& grid, int row, int col)
{
    return row * grid.cols() + col;
}

// Inserts `count` empty cells into column `col` at `startRow`, pushing the column's contents
// down; rows are added at the end only when the column's free rows below its last filled cell
// do not suffice. Other columns are not touched.
void ВставитьВСтолбец(document::FlexGrid& grid, int col, int startRow, int count);

// The row after `row` that holds the same point: equal texts in columns colX and colY (and,
// with checkSecond, in colX + 2 and colY + 2). Within a group (inGroup), the search ends at the
// first row whose column 1 differs from the given row's or that is blank, and then gives the
// group's last row; otherwise no match gives -1.
int ОдинаковыеТочки(const document::FlexGrid& grid, int colX, int colY, int row, bool inGroup, bool checkSecond);

} // namespace kvx::editor::fields
