#pragma once
// The routines every table of the main editor is served by: selecting a block in one call,
// numbering the rows (and shading the nested-record columns of tables that ask for it),
// renumbering every grid whose numbering is out of date, and copying the selected block to
// the clipboard.

#include "document/flex_grid.h"

#include <QString>

#include <optional>

namespace kvx::document {

class Document;

// The light orange of the cells of nested-record columns (red 255, green 192, blue 128).
inline constexpr quint32 RecordCellColour = 0x80C0FF;

// Sets the current row, the current column, then the opposite corner's row and column, in
// this order; an assignment outside the grid is skipped and the next one made.
void SetGridSelection(FlexGrid& grid, int row, int col, int rowSel, int colSel);

// The last column a user reaches: a last column narrower than 20 twips is hidden.
int LastUsableColumn(const FlexGrid& grid);

// The shown data column nearest to `col` (width above 0), the left one first at equal
// distance; `col` itself when it is shown, 0 when no data column is.
int NearestShownColumn(const FlexGrid& grid, int col);

// Moves the opposite corner of the selection by `rows` and `cols` (Shift with an arrow key),
// kept within the data cells up to the last usable column; the current cell stays. False when
// the corner did not move.
bool ExtendGridSelection(FlexGrid& grid, int rows, int cols);

// Writes 1, 2, 3 ... into column 0 of the data rows. When the grid is a table field of `doc`
// whose definition asks for shaded record columns, every data cell of its columns of editor
// kind 20 (within the grid's columns) gets RecordCellColour. The cells are coloured where
// they are: the current cell and the selection stay as they were. Returns the grid's element
// code, -1 for a grid that is no field of `doc` (then only the numbers are written).
int NumberGridRows(FlexGrid& grid, Document& doc);
int NumberGridRows(FlexGrid& grid); // on the program's document
// The same on the data rows firstRow .. lastRow alone (a long table numbered in steps).
int NumberGridRows(FlexGrid& grid, Document& doc, int firstRow, int lastRow);

// Numbers again every grid of `doc` whose last row does not carry its own number in column 0.
void RenumberAllGrids(Document& doc);
void RenumberAllGrids();

// What a delete of rows or cells did: whether it asked the user anything, and whether the
// table changed. A key that asked is used up, whatever the answer.
struct RowDeletion {
    bool asked = false;
    bool changed = false;
};

// Whether a grid may have `rows` rows, its fixed row included (FlexGrid::MaxRows at most).
// When it may not, the user is told (TooManyRowsText) and the caller changes nothing.
bool AllowGridRows(qint64 rows);
// "Таблица не может содержать больше 1000000 строк, а их стало бы 1000005. Таблица не изменена."
QString TooManyRowsText(qint64 dataRows);

// The clipboard text of a block of cells: the cells of a row joined by TAB, the rows by
// CR LF, nothing after the last cell or row. A cell holding a TAB, a CR or an LF, or
// beginning with a double quote, is written in double quotes with its quotes doubled, as
// spreadsheets write it, so that the paste (document::pasteBlock) reads it back whole; so is
// an empty last cell of a block of one column.
QString gridBlockText(const FlexGrid& grid, const FlexGrid::Block& block);

// The copy command on a grid. A single selected cell copies `editorSelectedText`, the selected
// text of the floating editor over the cell, or the cell's text when the grid itself has the
// focus (no editor). A larger block first asks whether to copy all selected cells ("Да") or
// only the current cell ("Нет"). One cell is copied as its text stands, a larger block as
// gridBlockText. The text replaces the clipboard's contents.
void CopyGridSelection(const FlexGrid& grid, const std::optional<QString>& editorSelectedText = std::nullopt);

} // namespace kvx::document
