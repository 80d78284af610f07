/*
 * Deals the shapes of a laid-out drawing out to a grid of equal sheets, numbered row by row from
 * 0. A shape marked as cuttable goes to the sheets its bounding box touches, clipped to each one's
 * area; other shapes go whole to the sheet holding their anchor, with text then moved into that
 * sheet's frame. The output keeps the coordinates of the whole page, so nothing here shifts a
 * piece to its own sheet's origin. Placements are matched to shapes by index, so both lists must
 * be in the same order.
 */
#include "printing/plan_sheets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvx::printing {

using drawing::ClipRect;
using drawing::PlanePoint;

namespace {

// The chords of a cut circle stand off it by a fiftieth of a millimetre at most.
constexpr double ChordTolerance = 2;
// How far past the frame a sheet reaches at the drawing's outer edges: a double line on the
// drawing's edge keeps its outer line, half a millimetre off its axis.
constexpr double OuterMargin = 100;

// Kinds outside this list, text among them, go to one sheet whole even when their placement asks
// for a cut.
bool cuttable(ShapeKind kind)
{
    return kind == ShapeKind::Line || kind == ShapeKind::PolyPolygon || kind == ShapeKind::PolyLine
           || kind == ShapeKind::Ellipse || kind == ShapeKind::Rectangle;
}

PlanePoint planeOf(OfficePoint p)
{
    return {p.X, p.Y};
}

// What the shape covers on the page.
ClipRect boundsOf(const OfficeShape& s)
{
    // Starts inverted, so that the first point sets all four sides.
    ClipRect b{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
               -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const auto widen = [&](OfficePoint p) {
        b.minX = std::min(b.minX, p.X);
        b.maxX = std::max(b.maxX, p.X);
        b.minY = std::min(b.minY, p.Y);
        b.maxY = std::max(b.maxY, p.Y);
    };
    if (s.kind == ShapeKind::Line) {
        widen(s.lineStart());
        widen(s.lineEnd());
    } else if ((s.kind == ShapeKind::PolyPolygon || s.kind == ShapeKind::PolyLine) && !s.PolyPolygon.isEmpty()) {
        for (const OfficePoint& p : s.PolyPolygon)
            widen(p);
    } else {
        widen(s.Position);
        widen({s.Position.X + s.Size.Width, s.Position.Y + s.Size.Height});
    }
    return b;
}

// Edges count as inside, so a shape that ends exactly on the border is not cut.
bool within(const ClipRect& inner, const ClipRect& outer)
{
    return inner.minX >= outer.minX && inner.maxX <= outer.maxX && inner.minY >= outer.minY && inner.maxY <= outer.maxY;
}

// The outline of a closed shape as page points.
std::vector<PlanePoint> ringOf(const OfficeShape& s)
{
    if (s.kind == ShapeKind::Ellipse)
        return drawing::ellipseRing({s.Position.X + s.Size.Width / 2, s.Position.Y + s.Size.Height / 2},
                                    std::abs(s.Size.Width) / 2, std::abs(s.Size.Height) / 2, ChordTolerance);
    if (s.kind == ShapeKind::Rectangle) {
        const double x0 = s.Position.X, y0 = s.Position.Y, x1 = x0 + s.Size.Width, y1 = y0 + s.Size.Height;
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    std::vector<PlanePoint> ring;
    ring.reserve(size_t(s.PolyPolygon.size()));
    for (const OfficePoint& p : s.PolyPolygon)
        ring.push_back(planeOf(p));
    return ring;
}

// A shape of `like`'s line and fill through the points: its box is where the points lie, at
// least a unit each way, so that its view box is never empty.
OfficeShape pointsShape(const OfficeShape& like, ShapeKind kind, const std::vector<PlanePoint>& points)
{
    // Reads the first point before the loop, so the points must not be empty. A level run from (0,
    // 50) to (200, 50) gets the size 200 by 1.
    OfficeShape s = like;
    s.kind = kind;
    s.PolyPolygon.clear();
    s.PolyPolygon.reserve(qsizetype(points.size()));
    double minX = points.front().x, minY = points.front().y, maxX = minX, maxY = minY;
    for (const PlanePoint& p : points) {
        s.PolyPolygon.push_back({p.x, p.y});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    s.Position = {minX, minY};
    s.Size = {std::max(maxX - minX, 1.0), std::max(maxY - minY, 1.0)};
    return s;
}

} // namespace

int SheetGrid::sheetOf(OfficePoint p) const
{
    // Points off the grid count to the nearest edge sheet, and a coordinate that is not finite to
    // index 0. With sheets 100 wide in 2 columns, 99 gives column 0, 100 gives column 1, and 250
    // is clamped to column 1.
    const auto index = [](double v, double size, int count) {
        const double i = std::floor(v / size);
        return std::isfinite(i) ? int(std::clamp(i, 0.0, double(count - 1))) : 0;
    };
    return index(p.Y, height, rows) * columns + index(p.X, width, columns);
}

ClipRect SheetGrid::frame(int sheet) const
{
    const int r = sheet / columns, c = sheet % columns;
    return {c * width, r * height, (c + 1) * width, (r + 1) * height};
}

ClipRect SheetGrid::area(int sheet) const
{
    // Widened only on the grid's outer sides: inner borders stay exact, as a margin there would
    // draw the same strip on both neighbours.
    const int r = sheet / columns, c = sheet % columns;
    return {c == 0 ? -OuterMargin : c * width, r == 0 ? -OuterMargin : r * height,
            c == columns - 1 ? columns * width + OuterMargin : (c + 1) * width,
            r == rows - 1 ? rows * height + OuterMargin : (r + 1) * height};
}

std::vector<std::vector<OfficeShape>> SheetGrid::split(const std::vector<OfficeShape>& shapes,
                                                       const std::vector<SheetPlacement>& placements) const
{
    // A sheet that receives nothing stays as an empty list, so the index is still the sheet
    // number. Within a sheet the shapes keep their drawing order.
    std::vector<std::vector<OfficeShape>> sheets(static_cast<size_t>(count()));
    for (size_t i = 0; i < shapes.size(); ++i) {
        const OfficeShape& s = shapes[i];
        // A shape without a placement stays whole and is anchored at its own position.
        const SheetPlacement placement = i < placements.size() ? placements[i] : SheetPlacement{false, s.Position};
        if (!placement.cut || !cuttable(s.kind)) {
            const int sheet = sheetOf(placement.anchor);
            // The sheet gets a copy, and the text is moved in that copy, leaving the caller's
            // shapes as they were.
            sheets[size_t(sheet)].push_back(s);
            if (s.kind == ShapeKind::Text)
                keepTextInside(sheets[size_t(sheet)].back(), placement.anchor, frame(sheet));
            continue;
        }
        const ClipRect b = boundsOf(s);
        // The box's two corners give a block of rows and columns, not a run of numbers: with 3
        // columns, sheets 1 and 5 span rows 0 to 1 and columns 1 to 2, that is sheets 1, 2, 4 and
        // 5.
        const int first = sheetOf({b.minX, b.minY}), last = sheetOf({b.maxX, b.maxY});
        for (int r = first / columns; r <= last / columns; ++r)
            for (int c = first % columns; c <= last % columns; ++c)
                appendShapeInside(s, area(r * columns + c), sheets[size_t(r * columns + c)]);
    }
    return sheets;
}

void keepTextInside(OfficeShape& text, OfficePoint anchor, const ClipRect& frame)
{
    // One axis at a time: the box's start and length along it, the frame's ends and the point.
    const auto inside = [](double& start, double length, double low, double high, double point) {
        if (start >= low && start + length <= high)
            return;
        // Flips the box to the other side of its point at the same distance. In a frame from 0 to
        // 1000, a text at 900 of length 200 with its point at 890 ends at 1100, so it moves to 680
        // and ends at 880, still 10 from the point. If the flipped box does not fit either, it is
        // pushed to the edge it crosses; a text longer than the frame starts at the low edge.
        const double mirrored = 2 * point - (start + length);
        if (mirrored >= low && mirrored + length <= high)
            start = mirrored;
        else if (start + length > high)
            start = std::max(low, high - length);
        else
            start = low;
    };
    const double w = std::abs(text.Size.Width), h = std::abs(text.Size.Height);
    inside(text.Position.X, w, frame.minX, frame.maxX, anchor.X);
    inside(text.Position.Y, h, frame.minY, frame.maxY, anchor.Y);
}

void appendShapeInside(const OfficeShape& shape, const ClipRect& area, std::vector<OfficeShape>& out)
{
    // A shape wholly inside keeps its kind, so an uncut ellipse stays a true ellipse and not a
    // ring of chords.
    if (within(boundsOf(shape), area)) {
        out.push_back(shape);
        return;
    }
    if (shape.kind == ShapeKind::Line) {
        const std::optional<drawing::ClippedSegment> c =
            drawing::clipSegment(planeOf(shape.lineStart()), planeOf(shape.lineEnd()), area);
        if (!c)
            return;
        OfficeShape piece = shape;
        // The position is the box's smallest corner while the size keeps its sign, which preserves
        // the direction: from (30, 10) to (10, 40) gives position (10, 10) and size (-20, 30).
        piece.Position = {std::min(c->start.x, c->end.x), std::min(c->start.y, c->end.y)};
        piece.Size = {c->end.x - c->start.x, c->end.y - c->start.y};
        // An end made by the cut is not the line's real end, so it loses its end mark; the real
        // ends keep theirs.
        if (c->startCut)
            piece.LineStartName.clear();
        if (c->endCut)
            piece.LineEndName.clear();
        out.push_back(std::move(piece));
        return;
    }
    if (!cuttable(shape.kind))
        return;
    const std::vector<PlanePoint> ring = ringOf(shape);
    if (ring.empty())
        return;
    const bool open = shape.kind == ShapeKind::PolyLine;
    // The fill clipped without a stroke, which would draw the sheet's edge; the outline cut.
    if (!open && shape.FillStyle.value_or(0) == 1) {
        const std::vector<PlanePoint> inside = drawing::clipPolygon(ring, area);
        if (!inside.empty()) {
            OfficeShape fill = pointsShape(shape, ShapeKind::PolyPolygon, inside);
            fill.LineStyle = 0;
            fill.Dash.reset();
            out.push_back(std::move(fill));
        }
    }
    // An unset line style counts as a drawn line, whereas an unset fill style above counts as no
    // fill.
    if (shape.LineStyle.value_or(1) == 0)
        return;
    // For a closed shape the edge from the last point back to the first is cut too. The pieces
    // follow the fill in the list and carry none of their own.
    for (const std::vector<PlanePoint>& piece : drawing::clipPolyline(ring, area, !open)) {
        OfficeShape line = pointsShape(shape, ShapeKind::PolyLine, piece);
        line.FillStyle = 0;
        line.FillColor.reset();
        out.push_back(std::move(line));
    }
}

} // namespace kvx::printing
