/*
 * Divides a point array into contours, measures its bounding box and exchanges its coordinates.
 * Boxes start inverted, with the minimum above the maximum, and are widened point by point through
 * takeIn, so a range without points leaves them empty. The extent used for drawing also asks
 * SymbolRadii for each point's circle and, for a full range, adds the line ends.
 */
#include "drawing/point_lists.h"

#include "document/raster_record.h"
#include "frame/array_bounds.h"
#include "frame/style_vocabularies.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace kvx::drawing {

// For points A B C A D E of one designation, j stops at 3 because A repeats, so start 0 is
// recorded; the scan goes on at 4, stops at the end and records 4, giving {0, 4}.
void FindCoincidentPoints(const PointArray& points, ContourStarts& starts)
{
    starts.clear();
    const int last = frame::SafeUBound(points);
    int i = 0;
    while (i <= last) {
        const PointRecord& first = points[size_t(i)];
        int j = i + 1;
        for (; j <= last; ++j) {
            const PointRecord& p = points[size_t(j)];
            const bool closes = p.X == first.X && p.Y == first.Y;
            // The test for the last index must come before the look at the following point, which
            // would otherwise read past the array.
            if (closes || j == last || points[size_t(j) + 1].ContourDesignation != first.ContourDesignation) {
                starts.push_back(i);
                break;
            }
        }
        i = j + 1;
    }
    if (starts.empty())
        starts.push_back(0);
}

namespace {

// A coordinate as its shortest decimal text gives it back: 15 significant digits.
double fifteenDigits(double v)
{
    // Both conversions ignore the locale. A sum such as 0.30000000000000004 comes back as 0.3, so
    // binary noise does not reach the edge of a symbol's circle.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
    double out = v;
    std::from_chars(text, written.ptr, out);
    return out;
}

void takeIn(Extent& e, double x, double y)
{
    // Minimum and maximum are tested independently because the first point has to replace both
    // starting values. A NaN fails every comparison and leaves the box alone.
    if (x > e.maxX)
        e.maxX = x;
    if (y > e.maxY)
        e.maxY = y;
    if (x < e.minX)
        e.minX = x;
    if (y < e.minY)
        e.minY = y;
}

} // namespace

Extent PointsBox(const PointArray& points, int first, int last)
{
    Extent e;
    for (int i = std::max(first, 0); i <= std::min(last, frame::SafeUBound(points)); ++i)
        takeIn(e, points[size_t(i)].X, points[size_t(i)].Y);
    return e;
}

Extent PointsExtent(const PointArray& points, int first, int& last, const LineArray& lines)
{
    const int lastIndex = frame::SafeUBound(points);
    if (last == -1)
        last = lastIndex;
    Extent e;
    SymbolRadii radii;
    for (int i = std::max(first, 0); i <= std::min(last, lastIndex); ++i) {
        const PointRecord& p = points[size_t(i)];
        takeIn(e, p.X, p.Y);
        const double r = radii.radius(p.Symbol);
        if (r > 0) {
            const double x = fifteenDigits(p.X);
            const double y = fifteenDigits(p.Y);
            e.minX = std::min(e.minX, x - r);
            e.maxX = std::max(e.maxX, x + r);
            e.minY = std::min(e.minY, y - r);
            e.maxY = std::max(e.maxY, y + r);
        }
    }
    // A caller's -1 has been replaced by now, so it counts as the whole array here; a partial
    // range leaves the lines out.
    if (first == 0 && last == lastIndex) {
        for (const LineRecord& l : lines) {
            takeIn(e, l.X1, l.Y1);
            takeIn(e, l.X2, l.Y2);
        }
    }
    return e;
}

Extent PointsExtent(const PointArray& points, int first, int& last)
{
    return PointsExtent(points, first, last, drawingData().DrawingLineArray);
}

void widenByRaster(Extent& e, const document::RasterRecord& raster)
{
    e.minX = std::min(e.minX, raster.WorldMinX);
    e.minY = std::min(e.minY, raster.WorldMinY);
    e.maxX = std::max(e.maxX, raster.WorldMaxX);
    e.maxY = std::max(e.maxY, raster.WorldMaxY);
}

void SwapPointXY(PointArray& points)
{
    for (PointRecord& p : points)
        std::swap(p.X, p.Y);
}

double SymbolRadii::radius(const QString& symbol)
{
    // Runs of equal symbols skip the hash. Without hasLast_, an empty symbol asked for first would
    // match the empty last_ and return 0 unparsed.
    if (hasLast_ && symbol == last_)
        return lastRadius_;
    auto it = known_.constFind(symbol);
    if (it == known_.constEnd())
        it = known_.insert(symbol, frame::ParsePointSymbol(symbol).radius);
    last_ = symbol;
    lastRadius_ = *it;
    hasLast_ = true;
    return lastRadius_;
}

} // namespace kvx::drawing
