#pragma once
// The drawing pass of the plan: each redraw clears the surface, fits a world coordinate system
// to the drawing, the surface's proportions, the zoom and the scroll bars, and draws, from the
// drawing arrays alone, the registered raster, then on the plan's walk (plan_walk.h, which the
// printed plan takes too) the connection lines, the contours with their labels, every point
// with its mark, label, symbol and radius circle, and last the highlight of the selection.
//
// World coordinates are metres, X north up the surface and Y east across it: every point is
// drawn at (Y, X). Symbols, double lines and highlights are sized in the symbol unit u, the world
// length of 50 twips of the surface, so they keep their size on the screen at every zoom;
// radius circles and arrow heads are sized in metres and scale with the plan.
//
// Style texts are read where they are drawn (frame/style_vocabularies.h), each distinct text
// once for the life of the pass object. A text that names nothing draws what the rules give for
// it (a line of width 1, no symbol, black); no text stops the pass.

#include "document/raster_record.h"
#include "drawing/drawing_records.h"
#include "drawing/drawing_styles.h"
#include "platform/drawing_surface.h"
#include "viewer/plan_walk.h"
#include "viewer/view_rule.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <vector>

namespace kvx::viewer {

// What the window gives a pass.
struct PassInput {
    bool ViewerLoaded = true;
    bool WholeDrawingShown = true;
    bool labelsShown = false;  // the toolbar key "keyABC" is pressed
    bool shortNumbers = false; // the document asks for short cadastral numbers
    float ZoomFactor = 1;
    ScrollBarState HS1;
    ScrollBarState VS1;
    int SelectedPoint = -1;
    int SelectedLine = -1; // a point index for its contour segment, above the last point a line
    const document::RasterRecord* raster = nullptr; // the section copy's, read when registered
    const QImage* picture = nullptr;                // the raster picture
};

// What a pass leaves for the window. A pass that draws nothing (no points, no lines, no
// registered raster) leaves the extent and the spans as they were.
struct PassResult {
    double ExtentMinX = 1e15;
    double ExtentMaxX = -1e15;
    double ExtentMinY = 1e15;
    double ExtentMaxY = -1e15;
    double ScrollSpanWidth = 0;
    double ScrollSpanHeight = 0;
    double u = 0;            // the symbol unit
    QString selectionStatus; // "Точка №..." or "Линия: ...", empty without a selection
};

// The style decoding is the drawing library's, shared with the printed plan.
using drawing::lengthLabel;
using drawing::LineKind;
using drawing::LinePlan;
using drawing::linePlan;
using drawing::StylesByRecord;
using drawing::SymbolPlan;
using drawing::symbolPlan;
using drawing::SymbolShape;
using drawing::TextFromLastColon;

// Draws the shape around (x, y) in `colour`, u being the symbol unit.
void drawSymbolShape(platform::DrawingSurface& s, SymbolShape shape, double x, double y, double u, qint32 colour);

// A coordinate in the status texts: up to 15 significant digits and a decimal comma.
QString statusNumber(double value);

// The ends of a segment, X north and Y east.
struct SegmentEnds {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
};

// The two parallel lines of a double style, 0.7 u to either side of the segment.
struct SegmentPair {
    drawing::LineRecord A;
    drawing::LineRecord B;
};
SegmentPair ParallelSegmentPair(const drawing::LineRecord& segment, double u);

class PlanDrawing : private PlanTarget {
public:
    // `DrawViewerContents`: draws the plan of `points` and `lines` on the surface and sets
    // LineEndIndex of every point joined to the next one of its contour.
    void DrawViewerContents(platform::DrawingSurface& surface, drawing::PointArray& points,
                            const drawing::LineArray& lines, const PassInput& input, PassResult& result);

    // One segment in its style, with its length label when labels are shown and it asks for one.
    void DrawStyledSegment(platform::DrawingSurface& surface, const drawing::LineRecord& segment, double u,
                           bool labelsShown);

private:
    // The walk's records on the surface of the pass under way.
    void connectionLine(size_t index, const drawing::LineRecord& line, bool withLength) override;
    void contourSegment(size_t index, const drawing::PointRecord& from, const drawing::PointRecord& to) override;
    void contourLabel(const QString& label, double centreY, double centreX) override;
    void point(size_t index, const drawing::PointRecord& point, bool withLabel) override;
    void phaseEnd() override;

    // `lengthLabel`: the text written at the middle, empty for none.
    void drawSegment(platform::DrawingSurface& surface, const SegmentEnds& ends, const LinePlan& plan, qint32 colour,
                     const QString& lengthLabel, double u);
    const QString& lengthTextOf(size_t index, const drawing::LineRecord& line);
    qint32 colour(const QString& text);
    const SymbolPlan& symbol(const QString& text);
    const LinePlan& line(const QString& text);
    void drawPoint(platform::DrawingSurface& surface, const drawing::PointRecord& p, size_t index, double u,
                   bool labelsShown);
    void drawSelection(platform::DrawingSurface& surface, const drawing::PointArray& points,
                       const drawing::LineArray& lines, double u, const PassInput& input, PassResult& result);

    QHash<QString, qint32> colours_;
    QHash<QString, SymbolPlan> symbols_;
    QHash<QString, LinePlan> lines_;
    StylesByRecord<qint32> symbolColours_;
    StylesByRecord<SymbolPlan> symbolPlans_;
    StylesByRecord<LinePlan> contourStyles_;
    StylesByRecord<qint32> contourColours_;
    StylesByRecord<LinePlan> lineStyles_;
    StylesByRecord<qint32> lineColours_;
    // The length label of each line, made again when its ends move.
    struct LengthText {
        SegmentEnds ends;
        QString text;
    };
    std::vector<LengthText> lengthTexts_;
    platform::DrawingSurface* surface_ = nullptr;
    drawing::PointArray* points_ = nullptr; // LineEndIndex is written back
    double u_ = 0;
};

} // namespace kvx::viewer
