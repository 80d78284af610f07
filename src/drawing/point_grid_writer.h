#pragma once
// Writing a point list into a coordinate table, contour by contour: the imports' last step,
// and how contour sorting rewrites a table.
//
// The rows: from the current row down, overwriting and adding rows at the bottom as needed
// (never into the caption row), or appended at the end, the first one into the last row of a
// table holding no data. Between two contours an empty row may be left (from the current row
// the row is passed over and keeps what it holds). A table without a contour column gets a
// heading row with the contour's designation before each change of it; the first contour's
// heading carries it in column 1 only, the later ones in columns 0 and 1. A contour that is
// not closed gets its first point once more as its closing row, unless the first point has
// KeepContourOrder set.
//
// Coordinates are written as numbers with up to 15 significant digits and a decimal comma
// ("2500,75", "2500"), whatever the machine's locale, or as the texts XText and YText. Style
// cells show their style (document::PaintStyleCell); the current cell is then the last one
// styled. The grid grows once and is redrawn once, so a table shown on its page does not
// repaint row by row; the grid's handlers stay quiet (BusyFlag) throughout.

#include "document/flex_grid.h"
#include "drawing/drawing_records.h"

#include <functional>
#include <optional>

namespace kvx::drawing {

// Grid columns of the fields written; a column below 1 is not written (name, X and Y always
// are). Without a contour column, heading rows are written.
struct PointGridColumns {
    int name = 1;
    int x = 2;
    int y = 3;
    int contour = 0;
    int extra1 = 0;
    int extra2 = 0;
    int precision = 0;
    int symbol = 0;
    int lineStyle = 0;
    int symbolColour = 0;
    int lineColour = 0;
    int underline = 0; // "+" when set
    int italic = 0;
};

// The columns of a point table: "ПУТочки" and "ЧУТочки" (for schema version 6; "ЧУТочки" alone
// for the others) have a contour column, the style and label columns and a note
// (ExtraText1); "МСвКоор" and "МсвХарГраниц" (version 6) have title rows and the mean square
// error (PrecisionText). Nothing for another table.
std::optional<PointGridColumns> PointTableGridColumns(const QString& tableId, int schemaVersionCode);

// False, with the user told and the grid as it was, when the rows would pass the grid's bound
// (document::AllowGridRows).
bool WritePointsToGrid(document::FlexGrid& grid, const PointArray& points, const ContourStarts& starts,
                       const PointGridColumns& columns, bool fromCurrentRow, bool emptyRowAfterContour,
                       bool useSourceText);
// The same in steps of `chunk` points, `written` told before the first (none written, the
// rows made) and after each (points written of all, the last time all of them) with the rows
// so far in the grid: a caller may show its progress and
// let its window turn meanwhile, as long as nothing else changes the grid. The list is used up:
// its points are let go as their rows are written, so a long list and its rows are not held
// twice, and it is empty once they are; refused, it is left as it was.
using PointsWritten = std::function<void(int done, int total)>;
// The rows the write adds to the grid (from its row count before the write on) may be made as
// the table's own passes after it would leave them, so those passes can leave them alone:
// each text as `cellText` makes it (true: changed into `out`), column 0 the row number.
struct NewRowPasses {
    std::function<bool(int col, QStringView text, QString& out)> cellText;
    bool numbered = false;
};
bool WritePointsToGrid(document::FlexGrid& grid, PointArray&& points, const ContourStarts& starts,
                       const PointGridColumns& columns, bool fromCurrentRow, bool emptyRowAfterContour,
                       bool useSourceText, const PointsWritten& written, int chunk, const NewRowPasses& newRows = {});

// The rows the grid would have once WritePointsToGrid wrote the list: its closing and empty
// rows counted, without writing, so a list too long for the grid is refused before anything.
int PointGridRowCount(const document::FlexGrid& grid, const PointArray& points, const ContourStarts& starts,
                      const PointGridColumns& columns, bool fromCurrentRow, bool emptyRowAfterContour);

// A coordinate as the tables show it: up to 15 significant digits, a decimal comma.
QString coordinateText(double value);

} // namespace kvx::drawing
