#pragma once
// The style cells of the point and line tables show their style: a cell of a column headed
// "Цвет точки" or "Цвет линии" is painted in the colour its text names, with black or white
// text; a cell headed "Тип линии" or "Тип точки" shows the picture of its line style or
// point symbol at its right edge beside the text.

#include "document/flex_grid.h"

namespace kvx::document {

// What restyling gives a cell of a column with caption `header` holding `text`: taken once
// for a text, it can be given to many cells.
struct StyleLook {
    enum class Kind { None, Colour, Picture };
    Kind kind = Kind::None;
    quint32 back = 0;
    quint32 fore = 0;
    CellPicture picture; // only with Kind::Picture, none for an unknown name
};
StyleLook StyleLookOf(const QString& header, const QString& text);
// Gives the cell the look, as StyleCellFromText does (the current cell does not move).
void ApplyStyleLook(FlexGrid& grid, int row, int col, const StyleLook& look);
// The change ApplyStyleLook makes, for giving one look to many cells.
FlexGrid::StyleChange StyleChangeOf(const StyleLook& look);

// Restyles one cell from its text by the caption of its column (the text of row 0), where it
// is: the current cell does not move. The cell first loses its picture; a colour cell gets
// the colour of its text (black written as 1, since 0 is the grid's default colour) and the
// contrasting text colour (black also as 1); a style cell gets the picture of its name
// (letter case ignored, not trimmed), aligned right and centred, or none for an unknown
// name. A cell of any other column only loses its picture. Nothing happens to a cell
// outside the grid.
void StyleCellFromText(FlexGrid& grid, int row, int col);

// The same with BusyFlag set throughout, leaving (row, col) the grid's current cell.
void PaintStyleCell(FlexGrid& grid, int row, int col);

} // namespace kvx::document
