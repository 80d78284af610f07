#pragma once
// Point designations across the project: the designated points of every point table
// (ProgramPointArray), the next free point number, numbering the empty designations of a
// table's selected rows, and numbering an imported point list by the insertion options.
//
// The point tables are read in the order of the section tabs: the sections in their order,
// each with its added copies ascending. A point's place is compared exactly (no tolerance).

#include "document/document.h"
#include "drawing/drawing_records.h"
#include "drawing/insertion_options.h"

#include <span>

namespace kvx::drawing {

// A point table that carries point designations, with its grid columns.
struct PointTableEntry {
    const char16_t* sectionKey;
    const char16_t* tableId;
    int designation;
    int x;
    int y;
};

// The point tables of a schema version: for 6 "МСвКоор" and "МсвХарГраниц" of
// "Местоположение", "ПУТочки" of "Построения" and "ЧУТочки" of "План"; for every other
// version "ЧУТочки" of "План" alone.
std::span<const PointTableEntry> PointTableColumns(int schemaVersionCode);

// Rebuilds ProgramPointArray from the rows of every added copy's point tables whose X, Y and
// designation (each cleaned) are neither empty nor "-": a designation with a character other
// than digits (and the ",", ".", blank or "-" between two digits) from every section, a
// purely numeric one only from the copies of data.CurrentSectionKey. X and Y are read with a
// decimal comma or point. Without such rows the array holds one empty element at 0, 0.
void ТочкиВТаблицахПрограммы(document::Document& doc, DrawingData& data = drawingData());

// One more than the largest point number of the point tables of every added copy (1 when
// there is none): a designation's leading number rounded to a whole number (halves to even),
// or, when it reads as 0 and begins with "н" or "Н", the number after that letter ("н12а"
// counts 12, " н5" counts 0). A number beyond a 32-bit integer is not counted.
int НомерТочкиБольш(document::Document& doc);

// Asks "Пронумеровать точки? (отмена будет невозможна)" and on Yes gives the rows firstRow ...
// lastRow of a point table whose designation cell is empty a designation: that of the first
// point of ProgramPointArray at exactly the row's X and Y, or else the next free number,
// with "н" before it when the first row's designation begins with "н" or is empty. Numbered
// rows join ProgramPointArray, so a later row at the same place gets the same designation.
// Sets data.CurrentSectionKey to `selectedSectionKey`, the selected tab's key. Marks the
// project modified when it wrote a designation, and says whether it did; the caller
// refreshes the caption. The Calculate command runs it on the selected rows of a table.
bool NumberPoints(document::Document& doc, const QString& tableId, document::FlexGrid& grid, int firstRow, int lastRow,
                  const QString& selectedSectionKey, DrawingData& data = drawingData());

// The designation with "н" before it: the trimmed text unchanged when it begins with "н" or
// "Н", "н" alone for an empty one.
QString AddPointPrefix(const QString& text);

// Numbers the points of an imported list contour by contour, as options.NumberingMode and
// options.PrefixMode ask, from options.NextPointNumber on, which it leaves one past the last
// number given. The closing point of a contour repeats the number the contour began with.
// Sets data.CurrentSectionKey to `selectedSectionKey`, the selected tab's key. With
// options.OneNumberForCoincident ProgramPointArray is gathered first: a point at exactly the place of a
// designated point takes its designation without using up a number, a number already used
// in the project (letter case ignored, prefix included) is passed over, and every point
// designated here joins the array.
void NumberPointList(document::Document& doc, PointArray& points, const ContourStarts& starts,
                     InsertionOptions& options, const QString& selectedSectionKey, DrawingData& data = drawingData());

} // namespace kvx::drawing
