#pragma once
// The plan in the printed document: a drawing section's copy ("План", and "Построения" in
// version 06) drawn into the template's drawing frame (the text frame marked "Чертеж"), whose
// marker text goes. The copy's points, symbols, radius circles, labels and lines with their
// styles and length labels are drawn on the viewer's walk of the plan (viewer/plan_walk.h: its
// order, contours and labels) in the office drawing primitives, every length and point label
// written, a contour of one point left without one, at the scale of the copy's field
// "Масштаб 1:" (empty: the smallest scale at which the drawing fits the frame, the field left
// as it is), Y across the frame's width and X along its height. A line with an empty "Тип линии"
// draws none, as on the screen; the print's protocol says how many there are. A drawing larger
// than the frame goes on further sheets of the frame's size, each holding the part of the
// drawing in its frame (plan_sheets.h) and headed "Лист N из M" as the sheet dialog numbers it,
// the dialog saying which sheets hold nothing; those are left out unless asked for. A picture
// named by the copy's field "КР" + key + "Чертеж" takes the frame in place of the drawing.
//
// In a text document each further sheet is a page of its own repeating the template's text
// above the frame (heading, requisites, scale), and the frame lets text run through it, so that
// no office program lays the drawing out below it. In a spreadsheet (the Excel print) the
// drawing goes beside the frame on the sheet that holds it, each further sheet a copy of that
// sheet, and each is headed above the frame by the section's title, "Масштаб 1:" with the scale
// drawn at, and its number.
//
//     drawPlanIntoDocument(filled, doc, section, copy, PrintApplication::Writer);

#include "drawing/drawing_records.h"
#include "printing/label_styles.h"
#include "printing/office_drawing.h"
#include "printing/template_lookup.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace kvx::document {
class Document;
}

namespace kvx::printing {

class OdfDocument;
struct SheetPlacement;

// The denominator the copy is drawn at: its field "Масштаб 1:" when that holds a positive
// number, else the one at which an extent of dX by dY metres fits the frame (0 when nothing
// measures).
double printScale(document::Document& doc, int section, int copy, double dX, double dY, double frameWidth,
                  double frameHeight);

// The drawing of the points and lines onto the page, in page units: the world point (minX..,
// minY..) box laid out at `scale` with Y to the right and X upwards from `origin`.
struct PlanLayout {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    double scale = 1; // the denominator
    bool shortNumbers = false;
    double unitsPerMetre() const { return 100000.0 / scale; }
    double pageX(double worldY) const { return (worldY - minY) * unitsPerMetre(); }
    double pageY(double worldX) const { return (maxX - worldX) * unitsPerMetre(); }
};
// The labels take their fonts from `labels` (LabelStyles). With `placement`, each shape's
// part in the sheets' cutting is noted there as it is drawn.
void drawPlan(OfficeDrawingDocument& document, ShapeTarget& page, const drawing::PointArray& points,
              const drawing::LineArray& lines, const PlanLayout& layout, ShapeTarget* textObject,
              const LabelStyleTable& labels = {}, SheetPlacement* placement = nullptr);

// The scale a copy whose field "Масштаб 1:" is empty is drawn at, for the page to state it (the
// field left empty): the field's row and the denominator; none when the field holds a value or
// nothing is drawn.
struct DrawnScale {
    int row = -1;
    double scale = 0;
};
std::optional<DrawnScale> drawnPlanScale(OdfDocument& unfilled, document::Document& doc, int section, int copy,
                                         PrintApplication application);

// Whether a document of `section` printed from that template can get a drawing at all (its scale
// and drawing frame): false for the sections that draw nothing.
bool mayDrawPlan(const OdfDocument& unfilled, const definitions::DefinitionStore& defs, int section);

// Whether the template has the drawing frame of `section` ("Чертеж", of a size) where
// `application` looks for it.
bool hasPlanFrame(const OdfDocument& unfilled, const definitions::DefinitionStore& defs, int section,
                  PrintApplication application);

// What drawing a copy's plan found to tell the user, for the print's protocol.
struct PlanReport {
    QString lineStyleNotice;       // drawing::lineStyleNotice of the copy, empty when nothing lacks one
    QList<int> emptySheetsLeftOut; // the sheets, numbered from 1, left out for holding nothing
    int sheetCount = 0;            // the drawing's sheets; 0 when nothing was drawn
};

// The drawing (or picture) of copy `copy` of `section` into the drawing frames of the filled
// document; nothing when the section draws nothing or the template has no such frame.
PlanReport drawPlanIntoDocument(OdfDocument& filled, document::Document& doc, int section, int copy,
                                PrintApplication application);

} // namespace kvx::printing
