/*
 * Turns the plan's records into calls on a DrawingSurface. DrawViewerContents fits the scale
 * first, since every later coordinate and the unit u depend on it, then keeps the surface, the
 * points and u in members while walkPlan calls back into the private PlanTarget overrides. Those
 * look styles up by record index, with a hash of distinct texts behind, and hand over to
 * drawSegment or drawPoint. The selection comes last, because it reads the LineEndIndex values and
 * has to lie over the plan. Steps that change the pen or the fill put back a solid pen of width 1
 * and no fill, which the next step relies on.
 */
#include "viewer/plan_pass.h"

#include "drawing/plane_geometry.h"
#include "drawing/point_lists.h"
#include "frame/numbers.h"
#include "frame/style_vocabularies.h"
#include "frame/text_normalisation.h"

#include <algorithm>
#include <cmath>

namespace kvx::viewer {

using drawing::LineRecord;
using drawing::PointRecord;
using platform::DrawingSurface;
using platform::PenStyle;

namespace {

constexpr qint32 HighlightColour = 0xFF8080;
constexpr qint32 White = 0xFFFFFF;

// How far a shape reaches from its point, in u.
double shapeReach(SymbolShape shape)
{
    switch (shape) {
    case SymbolShape::LargeFilledCircle:
    case SymbolShape::Station: return 2;
    case SymbolShape::Square3:
    case SymbolShape::FilledSquare3:
    case SymbolShape::HalfSquare:
    case SymbolShape::TriangleUp:
    case SymbolShape::TriangleDown: return 1.5;
    default: return 1;
    }
}

// Carries shape, unit and colour, so that the surface can have the symbol drawn at a place it
// passes to draw itself. Here x runs across the surface and y up it, so a plan point goes in as
// (Y, X).
class ShapeStamp final : public platform::SurfaceStamp {
public:
    ShapeStamp(SymbolShape shape, double u, qint32 colour) : shape_(shape), u_(u), colour_(colour) {}
    void draw(DrawingSurface& surface, double x, double y) const override
    {
        drawSymbolShape(surface, shape_, x, y, u_, colour_);
    }

private:
    SymbolShape shape_;
    double u_;
    qint32 colour_;
};

// Solid fill is switched off again before returning, so that it does not carry over into the next
// shape.
void filledCircle(DrawingSurface& s, double x, double y, double radius, qint32 c)
{
    s.setFillColour(c);
    s.setFillSolid(true);
    s.circle(x, y, radius, c);
    s.setFillSolid(false);
}

void outlineCircle(DrawingSurface& s, double x, double y, double radius, qint32 c)
{
    s.setFillSolid(false);
    s.circle(x, y, radius, c);
}

void square(DrawingSurface& s, double x, double y, double r, qint32 c, bool filled)
{
    s.box(x - r, y - r, x + r, y + r, c, filled);
}

// Up means towards greater y, because the surface's vertical carries the plan's X, which grows
// northwards. With r = 1.5 around (10, 20) the base lies at y = 18.5 from x = 8.5 to 11.5 and the
// apex at (10, 21.5).
void triangle(DrawingSurface& s, double x, double y, double r, qint32 c, bool up)
{
    const double base = up ? y - r : y + r;
    const double apex = up ? y + r : y - r;
    s.line(x - r, base, x + r, base, c);
    s.line(x - r, base, x, apex, c);
    s.line(x, apex, x + r, base, c);
}

SegmentEnds endsOf(const LineRecord& l)
{
    return {l.X1, l.Y1, l.X2, l.Y2};
}

// The segment on the surface: (Y, X) of both ends.
void segmentLine(DrawingSurface& s, const SegmentEnds& l, qint32 c)
{
    s.line(l.Y1, l.X1, l.Y2, l.X2, c);
}

// Draws a closed triangle with its tip on the chosen end. For a segment from X 0 to X 10 at Y 0,
// with the tip at the far end, the direction is (1, 0) and the base runs from (9, -1) to (9, 1),
// given as (X, Y).
void arrowHead(DrawingSurface& s, const SegmentEnds& l, bool atStart, qint32 c)
{
    const double dx = atStart ? l.X1 - l.X2 : l.X2 - l.X1;
    const double dy = atStart ? l.Y1 - l.Y2 : l.Y2 - l.Y1;
    const double tipX = atStart ? l.X1 : l.X2;
    const double tipY = atStart ? l.Y1 : l.Y2;
    const auto sign = [](double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); };
    double sx = sign(dx);
    double sy = sign(dy);
    // The larger component of the direction becomes 1 or -1 and the smaller keeps its ratio to it,
    // so no square root is needed and a diagonal head comes out longer, by up to the square root
    // of 2. When both ends coincide neither branch divides: the direction stays (0, 0) and the
    // head shrinks to its tip.
    if (std::abs(dy) < std::abs(dx))
        sy = sx * dy / dx;
    else if (dy != 0)
        sx = sy * dx / dy;
    // Sized in metres: the head grows with the plan.
    constexpr double a = 1;
    constexpr double b = 1;
    const double x1 = tipX - a * sx + b * sy, y1 = tipY - a * sy - b * sx;
    const double x3 = tipX - a * sx - b * sy, y3 = tipY - a * sy + b * sx;
    s.setPenWidth(1);
    s.line(y1, x1, tipY, tipX, c);
    s.line(y3, x3, y1, x1, c);
    s.line(y3, x3, tipY, tipX, c);
}

// Corrects by one full turn at most, so an angle within 0 to 2 pi and a turn of no more than 2 pi
// either way give a result in that range.
double quarterTurn(double angle, double turn)
{
    constexpr double TwoPi = 2 * drawing::Pi;
    angle += turn;
    if (angle > TwoPi)
        angle -= TwoPi;
    if (angle < 0)
        angle += TwoPi;
    return angle;
}

// Shifts both ends by the same vector, so the lines keep the segment's length and direction. With
// u = 2 the shift is 1.4, and for an angle of 0 it falls wholly on Y: A lies at Y + 1.4 and B at Y
// - 1.4.
std::pair<SegmentEnds, SegmentEnds> parallels(const SegmentEnds& e, double u)
{
    const double d = 0.7 * u;
    const double a = drawing::ТангенсУгла(e.X1, e.Y1, e.X2, e.Y2);
    // The way back is the opposite direction, so its quarter turns are those of the way there
    // exchanged: line A takes a + pi/2 at both ends, line B a - pi/2, one sine and cosine.
    const double aPlus = quarterTurn(a, drawing::Pi / 2);
    const double cx = d * std::cos(aPlus), cy = d * std::sin(aPlus);
    const SegmentEnds lineA{e.X1 + cx, e.Y1 + cy, e.X2 + cx, e.Y2 + cy};
    const SegmentEnds lineB{e.X1 - cx, e.Y1 - cy, e.X2 - cx, e.Y2 - cy};
    return {lineA, lineB};
}

} // namespace

void drawSymbolShape(DrawingSurface& s, SymbolShape shape, double x, double y, double u, qint32 c)
{
    switch (shape) {
    case SymbolShape::None: return;
    case SymbolShape::Circle: return outlineCircle(s, x, y, u, c);
    case SymbolShape::SmallCircle: return outlineCircle(s, x, y, 2 * u / 3, c);
    case SymbolShape::FilledCircle: return filledCircle(s, x, y, u, c);
    case SymbolShape::SmallFilledCircle: return filledCircle(s, x, y, 2 * u / 3, c);
    case SymbolShape::LargeFilledCircle: return filledCircle(s, x, y, 2 * u, c);
    case SymbolShape::Square2: return square(s, x, y, u, c, false);
    case SymbolShape::FilledSquare2: return square(s, x, y, u, c, true);
    case SymbolShape::Square3: return square(s, x, y, 1.5 * u, c, false);
    case SymbolShape::FilledSquare3: return square(s, x, y, 1.5 * u, c, true);
    // The filled square has to come first, as the white lines lie inside it: 1.2 u against 1.5 u.
    // They outline the triangle below the diagonal that runs from lower left to upper right.
    case SymbolShape::HalfSquare: {
        square(s, x, y, 1.5 * u, c, true);
        const double r = 1.2 * u;
        s.line(x + r, y + r, x + r, y - r, White);
        s.line(x - r, y - r, x + r, y - r, White);
        s.line(x - r, y - r, x + r, y + r, White);
        return;
    }
    case SymbolShape::Station:
        s.line(x, y + 2 * u, x, y - 2 * u, c);
        s.line(x - 2 * u, y, x + 2 * u, y, c);
        return outlineCircle(s, x, y, u, c);
    case SymbolShape::TriangleUp: return triangle(s, x, y, 1.5 * u, c, true);
    case SymbolShape::SmallTriangleUp: return triangle(s, x, y, 1.2 * u, c, true);
    case SymbolShape::TriangleDown: return triangle(s, x, y, 1.5 * u, c, false);
    }
}

// Only the decimal sign is changed after formatting, so 12.5 reads 12,5.
QString statusNumber(double value)
{
    return frame::formatNumber(value).replace(u'.', u',');
}

// Only the four coordinates of each record are set; style, colour and label flag keep the defaults
// of a new LineRecord.
SegmentPair ParallelSegmentPair(const LineRecord& segment, double u)
{
    const auto [a, b] = parallels(endsOf(segment), u);
    SegmentPair p;
    p.A.X1 = a.X1;
    p.A.Y1 = a.Y1;
    p.A.X2 = a.X2;
    p.A.Y2 = a.Y2;
    p.B.X1 = b.X1;
    p.B.Y1 = b.Y1;
    p.B.X2 = b.X2;
    p.B.Y2 = b.Y2;
    return p;
}

// ---- PlanDrawing ------------------------------------------------------------------------

const QString& PlanDrawing::lengthTextOf(size_t index, const LineRecord& l)
{
    // Grows the cache on demand: index 4 with two entries makes it five long, the new ones with
    // empty texts. Growing can move the entries, so a returned reference holds only until the next
    // call.
    if (index >= lengthTexts_.size())
        lengthTexts_.resize(index + 1);
    LengthText& t = lengthTexts_[index];
    const SegmentEnds e = endsOf(l);
    // An empty text marks an entry not made yet. The ends are compared exactly, so the smallest
    // move of either one makes the label again.
    if (t.text.isEmpty() || t.ends.X1 != e.X1 || t.ends.Y1 != e.Y1 || t.ends.X2 != e.X2 || t.ends.Y2 != e.Y2) {
        t.ends = e;
        t.text = lengthLabel(drawing::PointDistance(l));
    }
    return t.text;
}

qint32 PlanDrawing::colour(const QString& text)
{
    auto it = colours_.constFind(text);
    if (it == colours_.constEnd())
        it = colours_.insert(text, frame::ColorFromName(text));
    return *it;
}

// The reference points into the hash, and a later lookup that inserts may invalidate it, so use it
// before asking for another symbol. The same goes for line().
const SymbolPlan& PlanDrawing::symbol(const QString& text)
{
    auto it = symbols_.constFind(text);
    if (it == symbols_.constEnd())
        it = symbols_.insert(text, symbolPlan(text));
    return *it;
}

const LinePlan& PlanDrawing::line(const QString& text)
{
    auto it = lines_.constFind(text);
    if (it == lines_.constEnd())
        it = lines_.insert(text, linePlan(text));
    return *it;
}

// There is no record index here, so the styles come straight from the hashes by text and the
// length label is made afresh on each call instead of through lengthTextOf.
void PlanDrawing::DrawStyledSegment(DrawingSurface& s, const LineRecord& l, double u, bool labelsShown)
{
    drawSegment(s, endsOf(l), line(l.LineStyle), colour(l.LineColour),
                labelsShown && l.LabelLength ? lengthLabel(drawing::PointDistance(l)) : QString(), u);
}

void PlanDrawing::drawSegment(DrawingSurface& s, const SegmentEnds& l, const LinePlan& plan, qint32 c,
                              const QString& label, double u)
{
    // Puts the solid pen back after each part, since the other kinds draw without setting a pen
    // style.
    const auto broken = [&](const SegmentEnds& part, PenStyle pen) {
        s.setPenStyle(pen);
        segmentLine(s, part, c);
        s.setPenStyle(PenStyle::Solid);
    };
    switch (plan.kind) {
    // No line is drawn, but a label is still written after the switch.
    case LineKind::None: break;
    case LineKind::Dotted: broken(l, PenStyle::Dot); break;
    case LineKind::LongDash: broken(l, PenStyle::Dash); break;
    case LineKind::WideDotted: {
        s.setPenWidth(1);
        s.setPenStyle(PenStyle::Dot);
        segmentLine(s, l, c);
        // As u is the world length of 50 twips, this shift is one twip at every zoom. The second
        // dotted line beside the first makes the pair look thicker.
        const double d = u / 50;
        s.line(l.Y1 + d, l.X1 + d, l.Y2 + d, l.X2 + d, c);
        s.setPenStyle(PenStyle::Solid);
        s.setPenWidth(1);
        break;
    }
    case LineKind::DashDot: broken(l, PenStyle::DashDot); break;
    case LineKind::DashDotDot: broken(l, PenStyle::DashDotDot); break;
    case LineKind::Double: {
        const auto [a, b] = parallels(l, u);
        segmentLine(s, a, c);
        segmentLine(s, b, c);
        break;
    }
    case LineKind::DoubleDotted: {
        const auto [a, b] = parallels(l, u);
        broken(a, PenStyle::Dot);
        broken(b, PenStyle::Dot);
        break;
    }
    case LineKind::ArrowStart:
    case LineKind::ArrowEnd:
        segmentLine(s, l, c);
        arrowHead(s, l, plan.kind == LineKind::ArrowStart, c);
        break;
    case LineKind::Solid:
    case LineKind::Width:
        s.setPenWidth(plan.penWidth);
        segmentLine(s, l, c);
        s.setPenWidth(1);
        break;
    }
    // The print call takes no coordinates, so the pixel at the middle of the segment comes first
    // to name the place.
    if (!label.isEmpty()) {
        s.setTextColour(c);
        s.setPixel((l.Y1 + l.Y2) / 2, (l.X1 + l.X2) / 2, c);
        s.print(label, true);
    }
}

// Pixel and label come before the symbol, so the symbol lies over them. Italic and underline are
// reset after the designation, or they would spread to texts printed later.
void PlanDrawing::drawPoint(DrawingSurface& s, const PointRecord& p, size_t index, double u, bool labelsShown)
{
    const qint32 c = symbolColours_.get(index, p.SymbolColour, [this](const QString& t) { return colour(t); });
    s.setPixel(p.Y, p.X, c);
    if (labelsShown) {
        s.print(QStringLiteral(" "), false);
        s.setTextColour(c);
        s.setItalic(p.LabelItalic);
        s.setUnderline(p.LabelUnderline);
        s.print(p.Designation, true);
        s.setItalic(false);
        s.setUnderline(false);
    }
    const SymbolPlan& plan = symbolPlans_.get(index, p.Symbol, [this](const QString& t) { return symbol(t); });
    if (plan.shape != SymbolShape::None) {
        const ShapeStamp stamp(plan.shape, u, c);
        // The key puts the shape in the upper 32 bits and the colour in the lower. The cast to
        // quint32 matters: a negative colour widened directly would set the upper bits and hide
        // the shape.
        s.stamp((quint64(plan.shape) << 32) | quint32(c), p.Y, p.X, shapeReach(plan.shape) * u, stamp);
    }
    if (plan.radius > 0)
        outlineCircle(s, p.Y, p.X, plan.radius, c);
}

// Needs surface_ and u_, which are set only while the walk runs. The cached length text is asked
// for only when it will be written.
void PlanDrawing::connectionLine(size_t index, const LineRecord& l, bool withLength)
{
    const LinePlan& plan = lineStyles_.get(index, l.LineStyle, [this](const QString& t) { return line(t); });
    const qint32 c = lineColours_.get(index, l.LineColour, [this](const QString& t) { return colour(t); });
    drawSegment(*surface_, endsOf(l), plan, c, withLength ? lengthTextOf(index, l) : QString(), u_);
}

// The link is stored in the pass's own array, the one being walked; its size must not change here,
// since p and next refer into it. The last point of a run gets no call and keeps the LineEndIndex
// it had.
void PlanDrawing::contourSegment(size_t index, const PointRecord& p, const PointRecord& next)
{
    (*points_)[index].LineEndIndex = int(index + 1);
    const LinePlan& plan = contourStyles_.get(index, p.LineStyle, [this](const QString& t) { return line(t); });
    const qint32 c = contourColours_.get(index, p.LineColour, [this](const QString& t) { return colour(t); });
    drawSegment(*surface_, {p.X, p.Y, next.X, next.Y}, plan, c, QString(), u_);
}

void PlanDrawing::contourLabel(const QString& label, double centreY, double centreX)
{
    surface_->setTextPosition(centreY, centreX);
    surface_->print(label, true);
}

void PlanDrawing::point(size_t index, const PointRecord& p, bool withLabel)
{
    drawPoint(*surface_, p, index, u_, withLabel);
}

void PlanDrawing::phaseEnd()
{
    surface_->flush();
}

// Point and line are handled independently, and when both are selected the line's status text
// replaces the point's. An index that leads to no record draws nothing and leaves the status as it
// is.
void PlanDrawing::drawSelection(DrawingSurface& s, const drawing::PointArray& points, const drawing::LineArray& lines,
                                double u, const PassInput& input, PassResult& result)
{
    s.setPenStyle(PenStyle::Solid);
    s.setPenWidth(1);
    s.setFillSolid(false);
    if (const PointRecord* p = input.SelectedPoint >= 0 ? drawing::pointAt(points, input.SelectedPoint) : nullptr) {
        // The highlight fits the point's own symbol.
        const double r = symbol(p->Symbol).half * u;
        s.circle(p->Y, p->X, 1.5 * r, HighlightColour);
        s.line(p->Y - 4 * r, p->X, p->Y + 4 * r, p->X, HighlightColour);
        s.line(p->Y, p->X - 4 * r, p->Y, p->X + 4 * r, HighlightColour);
        result.selectionStatus = QStringLiteral("Точка №") + frame::trimSpaces(p->Designation)
                                 + QStringLiteral(": x = ") + statusNumber(p->X) + QStringLiteral("; y = ")
                                 + statusNumber(p->Y);
    }
    if (input.SelectedLine < 0)
        return;
    // One number covers both kinds of line. With 5 points ub is 4, so 0 to 4 name the segment
    // starting at that point and 7 gives lines[2]. Without points ub is -1 and 0 is the first
    // line.
    const int ub = int(points.size()) - 1;
    LineRecord l;
    if (input.SelectedLine > ub) {
        const int j = input.SelectedLine - ub - 1;
        if (j >= int(lines.size()))
            return;
        l = lines[size_t(j)];
    } else {
        // The segment's far end is found through LineEndIndex, which the walk refreshes before
        // this runs when contours are shown.
        const PointRecord& a = points[size_t(input.SelectedLine)];
        const PointRecord* b = drawing::pointAt(points, a.LineEndIndex);
        if (!b)
            return;
        l.X1 = a.X;
        l.Y1 = a.Y;
        l.X2 = b->X;
        l.Y2 = b->Y;
    }
    s.setPenWidth(2);
    segmentLine(s, endsOf(l), HighlightColour);
    s.circle(l.Y1, l.X1, u, HighlightColour);
    s.circle(l.Y2, l.X2, u, HighlightColour);
    result.selectionStatus = QStringLiteral("Линия: x1 = ") + statusNumber(l.X1) + QStringLiteral("; y1 = ")
                             + statusNumber(l.Y1) + QStringLiteral("; x2 = ") + statusNumber(l.X2)
                             + QStringLiteral("; y2 = ") + statusNumber(l.Y2);
    s.setPenWidth(1);
}

void PlanDrawing::DrawViewerContents(DrawingSurface& s, drawing::PointArray& points, const drawing::LineArray& lines,
                                     const PassInput& input, PassResult& result)
{
    if (!input.ViewerLoaded)
        return;
    s.clear();
    s.setTextColour(0);
    // Cleared before the test for an empty plan, so that a text from an earlier pass does not
    // outlive its drawing.
    result.selectionStatus.clear();
    const document::RasterRecord* raster = input.raster && input.raster->Registered ? input.raster : nullptr;
    if (points.empty() && lines.empty() && !raster)
        return;

    // The extent of the plan and its raster, widened to the surface's proportions.
    int last = -1;
    drawing::Extent e = drawing::PointsExtent(points, 0, last, lines);
    if (raster)
        drawing::widenByRaster(e, *raster);
    double minX = e.minX, maxX = e.maxX, minY = e.minY, maxY = e.maxY;
    // Replaces a zero by 1, so that a single point, a straight row of points or a surface without
    // size does not cause a division by zero below.
    const auto orOne = [](double v) { return v == 0 ? 1.0 : v; };
    const double dX = orOne(std::abs(maxX - minX));
    const double dY = orOne(std::abs(maxY - minY));
    const double H = orOne(s.heightTwips());
    const double W = orOne(s.widthTwips());
    // Widens only the direction in which the surface has room to spare. A plan of 100 by 100 m on
    // a surface 10000 twips wide and 5000 high gives 0.5 <= 1, so Y needs 200 m and each side
    // gains 50.
    if (H / W <= dX / dY) {
        const double d = std::abs((maxY - minY - W * dX / H) / 2);
        maxY += d;
        minY -= d;
    } else {
        const double d = std::abs((maxX - minX - H * dY / W) / 2);
        maxX += d;
        minX -= d;
    }
    result.ExtentMinX = minX;
    result.ExtentMaxX = maxX;
    result.ExtentMinY = minY;
    result.ExtentMaxY = maxY;

    // Adds a tenth to the spans for a margin, so 200 m becomes 220. The extent stored in the
    // result stays without it.
    const double spanY = orOne(std::abs(maxY - minY) * 1.1);
    const double spanX = orOne(std::abs(maxX - minX) * 1.1);
    const ViewWindow view =
        applyViewRule((maxY + minY) / 2, (maxX + minX) / 2, spanY, spanX, input.ZoomFactor, input.HS1, input.VS1);
    result.ScrollSpanWidth = view.ScrollSpanWidth;
    result.ScrollSpanHeight = view.ScrollSpanHeight;
    s.setScale(view.left, view.top, view.right, view.bottom);
    // With 200 m across 10000 twips u is 1 m; zooming in to 100 m halves it.
    const double u = std::abs(view.right - view.left) / W * 50;
    result.u = u;

    s.setPenStyle(PenStyle::Solid);
    s.setPenWidth(1);
    s.setFillSolid(false);
    // Painted before the walk, so that the plan lies over it. The corners go as left, top, right,
    // bottom, hence the smallest Y with the largest X first.
    if (raster && input.picture)
        s.paintPicture(*input.picture, raster->WorldMinY, raster->WorldMaxX, raster->WorldMaxY, raster->WorldMinX);

    WalkOptions walk;
    walk.contours = input.WholeDrawingShown;
    walk.shortNumbers = input.shortNumbers;
    walk.lengthLabels = input.labelsShown;
    walk.pointLabels = input.labelsShown;
    // The overrides use these pointers unchecked, so they must be set before walkPlan. They are
    // cleared afterwards, as the surface and the points belong to the caller.
    surface_ = &s;
    points_ = &points;
    u_ = u;
    walkPlan(points, lines, walk, *this);
    surface_ = nullptr;
    points_ = nullptr;
    drawSelection(s, points, lines, u, input, result);
    // The highlight is drawn after the walk's last phaseEnd, so it needs a flush of its own.
    s.flush();
}

} // namespace kvx::viewer
