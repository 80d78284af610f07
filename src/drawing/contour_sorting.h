#pragma once
// Putting the contours of a point list, or of a point table, into the order of the numbers of
// their designations.
//
// A contour's key is its first point's ContourDesignation up to a "/" and then up to a "\"
// ("12/1" sorts as 12, "3\а" as 3), when what remains is a number (digits, with ",", ".",
// blanks or "-" between digits, and a leading "-"); a designation that is no number, "-" or
// empty gives no key, and such a contour keeps its place in the list. Keys are compared by
// their leading number.

#include "document/document.h"
#include "drawing/drawing_records.h"

namespace kvx::drawing {

// The key of contour k of the list; empty for none.
QString ContourSortKey(const PointArray& points, const ContourStarts& starts, int k);

// Reorders the contours, each with all its points, by their keys, and the starts with them.
// The order is that of a selection by swaps from the first position on: the contour with the
// first smallest key after a position changes places with the one there, so contours with
// equal keys may change their order (5, 3, 5', 1 gives 1, 3, 5', 5). A list of starts that do
// not lie within the points in order is left alone.
void SortContourList(PointArray& points, ContourStarts& starts);

// The contour sort a point table offers when its whole first column is selected: for a
// point table of the schema version in effect that holds points and a filled contour column,
// asks "Сортировать контуры по обозначению?" and on Yes reads the table into
// DrawingPointArray and ContourStartList (merging runs of empty rows), sorts them and
// rewrites the table with one empty row between contours, its rows numbered, and the
// project marked modified. Says whether it rewrote the table; the caller hides the cell
// editors and refreshes the caption.
//
// Reading: in a table with a contour column, a row whose contour cell is filled and differs
// from the current contour's starts a new contour, and so does a row after an empty row
// unless its cell is filled and the current contour has a temporary name; in the tables
// without it ("МСвКоор", "МсвХарГраниц") a title row (no X, no Y) names and starts each
// contour. A contour without a designation is named k - 99999 while sorting (k its place),
// so such contours come first in their order, and loses the name again.
bool SortContours(document::Document& doc, document::FlexGrid& fg, const QString& s, DrawingData& data = drawingData());

} // namespace kvx::drawing
