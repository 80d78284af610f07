#pragma once
// Collecting the drawing of a section copy: its point tables become DrawingPointArray, with
// every row that has coordinates a point in its style and its contours delimited, and the
// rows of their line tables whose ends name points of the table become DrawingLineArray. The
// View command collects before it opens the viewer, the raster insertion so that the viewer
// shows the points over the new raster, and the printed drawing to measure the points.
//
// The tables, in this order, for schema version 6 (only "ЧУТочки" for the other versions), each
// taking part when its field is defined in the section collected:
//
//   point table      designation X  Y  style columns  contour designation  line table
//   "МСвКоор"        1           2  3  no             header rows          none
//   "МсвХарГраниц"   1           2  3  no             header rows          none
//   "ПУТочки"        2           3  4  yes            column 1             "ПУЛинии"
//   "ЧУТочки"        2           3  4  yes            column 1             "ЧУЛинии"
//   "ИДГеоОснова"    1           4  5  no             header rows          none
//
// Style columns follow Y: point symbol, symbol colour, line style, line colour, italic and
// underlined label. Points of tables without them are drawn as "окружн." in "черный" with a
// "сплошная" "черный" line. A header row (a designation but neither X nor Y) names the contour
// of the points below it ("-" names none). A row that is no point ends the open contour (its
// last point draws no line); so do a point that repeats the contour's first point exactly,
// a change of the contour designation and the table's last row.
//
// A coordinate is read with a comma or a point as decimal separator and blanks between digit
// groups ignored. A row whose X or Y does not begin with a number is no point: a typo cannot
// put a point at X = 0 and spoil the drawing's extent.
//
// A line row names its ends as "Строка N" (the word in any letter case; N a data row of the
// point table, rounded halves to even) or as contour designation, "|", point designation
// (the first row with those trimmed texts in columns 1 and 2). A row with an end that names
// no point row is passed over; lines get no default style.

#include "document/document.h"
#include "drawing/drawing_records.h"

#include <QStringList>

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::drawing {

struct CollectOutcome {
    bool TablesFound = false; // a table of the list belongs to the section
    bool PointsFound = false; // at least one point was collected
    // What an empty "Тип линии" leaves undrawn: the contours (runs of one contour designation)
    // with a segment whose point has an empty cell there, where the contour does not end at
    // that point anyway, and the connection lines with an empty cell; the field ids of the
    // tables that hold them, in table order.
    int ContoursWithoutLineStyle = 0;
    int LinesWithoutLineStyle = 0;
    QStringList TablesWithoutLineStyle;
};

// Empties the drawing arrays of `data` and fills them from copy `copy` of section `section`
// of the document (copy 0 counting as 1), and records the section copy in ViewerSection and
// ViewerCopy. ViewerRasterMode and ContourStartList stay as they are. A table whose grid
// does not exist contributes nothing.
CollectOutcome CollectDrawingData(document::Document& doc, int section, int copy, DrawingData& data = drawingData());

// What the user is told of the contours and lines an empty "Тип линии" leaves undrawn, the
// tables named by their captions: "Тип линии не задан у 2 контуров и 1 линии: без него линия
// не рисуется. Задайте его в столбце "Тип линии" таблиц "…" и "…"", without a closing full
// stop; without `defs` the tables go unnamed (the viewer's status bar, beside the section's
// tables). Empty when every one has a style.
QString lineStyleNotice(const CollectOutcome& outcome, const definitions::DefinitionStore* defs);

} // namespace kvx::drawing
