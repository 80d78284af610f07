/*
 * Turns the points gathered in an import buffer into rows of one section's point table.
 * landContourTargets says which sections can receive points and in which table and columns;
 * PutImportedContoursIntoSection looks up the selected section there, lets PreparePointList rework
 * the points in place, stamps the styles and hands them to the grid writer. The contour starts
 * live in the program's shared drawing data, so the returned reference is good only until another
 * list is prepared.
 */
#include "import/extracts/contour_writer.h"

#include "definitions/definition_store.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "document/section_keys.h"
#include "drawing/contour_order.h"
#include "drawing/point_grid_writer.h"
#include "drawing/point_lists.h"
#include "drawing/point_numbering.h"

namespace kvx::import_extracts {

ContourTargets landContourTargets(int schemaVersionCode, int sectionCopy)
{
    ContourTargets t;
    if (schemaVersionCode == 6) {
        t.SectionKeys = {document::sections::Constructions, document::sections::Plan};
        t.PointTableIds = {QStringLiteral("ПУТочки"), QStringLiteral("ЧУТочки")};
    } else {
        t.SectionKeys = {document::sections::Plan};
        t.PointTableIds = {QStringLiteral("ЧУТочки")};
    }
    // The lists are parallel and must stay equally long: in version 6 the plan has index 1 in
    // SectionKeys, and the same 1 must find "ЧУТочки" and its columns.
    for (qsizetype i = 0; i < t.SectionKeys.size(); ++i) {
        t.XColumns << 3;
        t.YColumns << 4;
        t.NameColumns << 2;
    }
    t.SectionCopy = sectionCopy;
    return t;
}

drawing::ContourStarts& PreparePointList(document::Document& doc, drawing::PointArray& points,
                                         drawing::InsertionOptions& options, const QString& selectedSectionKey)
{
    // Swapping the axes mirrors a contour and so reverses its direction of travel; it has to
    // precede the step that settles start and direction. Numbering comes last so that it sees the
    // final order.
    if (options.SwapXY)
        drawing::SwapPointXY(points);
    drawing::ContourStarts& starts = drawing::drawingData().ContourStartList;
    drawing::FindCoincidentPoints(points, starts);
    drawing::OrderContours(points, starts, options);
    drawing::NumberPointList(doc, points, starts, options, selectedSectionKey);
    return starts;
}

bool PutImportedContoursIntoSection(document::Document& doc, ImportPointBuffer& buffer, const ContourTargets& targets,
                                    ContourWriting& run)
{
    const qsizetype i = targets.SectionKeys.indexOf(run.selectedSectionKey);
    drawing::PointArray& points = buffer.DrawingPointArray;
    if (i < 0 || points.empty() || i >= targets.PointTableIds.size() || i >= targets.XColumns.size()
        || i >= targets.YColumns.size() || i >= targets.NameColumns.size())
        return false;
    const int row = doc.definitions().НомерЗакладки(targets.PointTableIds[i]);
    if (row < 0)
        return false;
    const int code = document::elementCode(targets.SectionCopy, row);
    document::FlexGrid* grid = doc.Элемент(code).grid();
    if (!grid)
        return false;
    // From here on every exit must turn redrawing back on, the failing one included, or the table
    // stays frozen on screen.
    grid->setRedraw(false);
    const drawing::ContourStarts& starts = PreparePointList(doc, points, run.options, run.selectedSectionKey);
    // A cancelled style dialog means no styles, as in the coordinate import.
    if (run.style.StyleConfirmedFlag) {
        for (drawing::PointRecord& p : points) {
            p.Symbol = run.style.pointSymbol;
            p.SymbolColour = run.style.pointColour;
            p.LineStyle = run.style.lineStyle;
            p.LineColour = run.style.lineColour;
        }
    }
    drawing::PointGridColumns columns;
    columns.name = targets.NameColumns[i];
    columns.x = targets.XColumns[i];
    columns.y = targets.YColumns[i];
    columns.contour = 1;
    columns.symbol = 5;
    columns.symbolColour = 6;
    columns.lineStyle = 7;
    columns.lineColour = 8;
    if (!drawing::WritePointsToGrid(*grid, points, starts, columns, run.options.FromCurrentRow,
                                    run.options.EmptyRowAfterContour, false)) {
        grid->setRedraw(true);
        return false;
    }
    if (run.roundTable)
        run.roundTable(code);
    grid->setRedraw(true);
    // The caller's flag: WriteLandImportPlan reads it to decide whether a later buffer needs a new
    // section copy.
    run.ContoursWrittenFlag = true;
    return true;
}

} // namespace kvx::import_extracts
