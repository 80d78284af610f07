#include "drawing/contour_order.h"

#include "drawing/plane_geometry.h"
#include "drawing/point_lists.h"
#include "frame/array_bounds.h"

#include <algorithm>
#include <vector>

namespace kvx::drawing {

namespace {

// Resolves an end of -1 and tells whether start ... end lies within the array.
bool validSpan(const PointArray& points, int start, int& end)
{
    const int last = frame::SafeUBound(points);
    if (end == -1)
        end = last;
    return start >= 0 && start <= end && end <= last;
}

bool samePlace(const PointRecord& a, const PointRecord& b)
{
    return a.X == b.X && a.Y == b.Y;
}

} // namespace

int NorthWestPointIndex(const PointArray& points, int start, int& end)
{
    if (!validSpan(points, start, end))
        return -1;
    const Extent box = PointsBox(points, start, end);
    const auto cornerDistance = [&](const PointRecord& p) { return CoordinateDistance(p.X, p.Y, box.maxX, box.minY); };

    std::vector<double> distance(size_t(end - start + 1));
    double best = 1e15;
    int w = start;
    for (int k = start; k <= end; ++k) {
        const double d = cornerDistance(points[size_t(k)]);
        distance[size_t(k - start)] = d;
        if (d < best) {
            best = d;
            w = k;
        }
    }
    std::vector<int> candidates;
    for (int k = w; k <= end; ++k)
        if (distance[size_t(k - start)] == best)
            candidates.push_back(k);
    if (candidates.size() == 1)
        return w;

    // Nearest the diagonal from the corner towards south-east, as long as the box is high.
    const double height = CoordinateDistance(box.minX, box.minY, box.maxX, box.minY);
    const auto diagonalDistance = [&](int k) {
        return PointToSegmentDistance(box.maxX, box.minY, box.minX, box.minY + height, points[size_t(k)]);
    };
    double best2 = 1e15;
    for (int k : candidates)
        best2 = std::min(best2, diagonalDistance(k));
    std::erase_if(candidates, [&](int k) { return diagonalDistance(k) != best2; });
    if (candidates.empty()) // a distance that equals nothing (NaN)
        return w;
    int chosen = candidates.front();
    for (int k : candidates)
        if (points[size_t(k)].Y > points[size_t(chosen)].Y)
            chosen = k;
    return chosen;
}

namespace {

// A contour seen in an order of its records: entry k is the array index of its k-th record.
// The records are reordered once, when the order is applied.
using Order = std::vector<int>;

Order inArrayOrder(int start, int end)
{
    Order o(size_t(end - start + 1));
    for (size_t k = 0; k < o.size(); ++k)
        o[k] = start + int(k);
    return o;
}

bool closed(const PointArray& points, const Order& o)
{
    return samePlace(points[size_t(o.front())], points[size_t(o.back())]);
}

// Begins at position f. A closed contour drops its first record and is closed by a copy of
// the new first one.
Order rotated(const PointArray& points, const Order& o, size_t f)
{
    if (f == 0 || f >= o.size())
        return o;
    Order out(o.begin() + std::ptrdiff_t(f), o.end());
    if (closed(points, o)) {
        out.insert(out.end(), o.begin() + 1, o.begin() + std::ptrdiff_t(f));
        out.push_back(o[f]);
    } else {
        out.insert(out.end(), o.begin(), o.begin() + std::ptrdiff_t(f));
    }
    return out;
}

// Runs the other way from the same first record; a closed contour is closed by a copy of it.
Order reversed(const PointArray& points, const Order& o)
{
    const size_t n = o.size();
    if (n < 2)
        return o;
    const bool isClosed = closed(points, o);
    Order out{o.front()};
    if (!isClosed)
        out.push_back(o.back());
    for (size_t k = n - 2; k >= 1; --k)
        out.push_back(o[k]);
    if (isClosed)
        out.push_back(o.front());
    return out;
}

bool clockwise(const PointArray& points, const Order& o)
{
    const int last = int(o.size()) - 1;
    const auto at = [&](int k) -> const PointRecord& { return points[size_t(o[size_t(k)])]; };
    if (last < 2)
        return true;
    if (last == 2 && samePlace(at(0), at(2)))
        return true;
    double west = at(0).Y;
    for (int k = 1; k <= last; ++k)
        west = std::min(west, at(k).Y);
    int w = 0;
    while (w <= last && at(w).Y != west)
        ++w;
    if (w > last)
        return true;
    const PointRecord& vertex = at(w);
    const auto after = [&](int k) { return k + 1 > last ? 0 : k + 1; };
    const auto before = [&](int k) { return k - 1 < 0 ? last : k - 1; };
    int next = after(w);
    if (samePlace(at(next), vertex))
        next = after(next);
    int previous = before(w);
    if (samePlace(at(previous), vertex))
        previous = before(previous);
    return PointDirectionAngle(vertex, at(previous)) > PointDirectionAngle(vertex, at(next));
}

// Puts the records of the order at start, start + 1, ...; an entry repeating the first one
// is a copy of it.
void apply(PointArray& points, int start, const Order& o)
{
    PointArray moved;
    moved.reserve(o.size());
    for (size_t k = 0; k < o.size(); ++k) {
        if (k > 0 && o[k] == o.front())
            moved.push_back(moved.front());
        else
            moved.push_back(std::move(points[size_t(o[k])]));
    }
    std::move(moved.begin(), moved.end(), points.begin() + start);
}

} // namespace

void RotateContourToPoint(PointArray& points, int first, int start, int& end)
{
    if (!validSpan(points, start, end) || first <= start || first > end)
        return;
    apply(points, start, rotated(points, inArrayOrder(start, end), size_t(first - start)));
}

bool IsContourClockwise(const PointArray& points, int start, int& end)
{
    return !validSpan(points, start, end) || clockwise(points, inArrayOrder(start, end));
}

void ReverseContour(PointArray& points, int start, int& end)
{
    if (validSpan(points, start, end) && end > start)
        apply(points, start, reversed(points, inArrayOrder(start, end)));
}

void OrderContours(PointArray& points, const ContourStarts& starts, const InsertionOptions& options)
{
    for (int c = 0; c < int(starts.size()); ++c) {
        const std::optional<ContourSpan> span = contourSpan(points, starts, c);
        if (!span || points[size_t(span->first)].KeepContourOrder)
            continue;
        int end = span->last;
        Order o = inArrayOrder(span->first, end);
        const Order unchanged = o;
        if (options.StartNorthWest)
            o = rotated(points, o, size_t(NorthWestPointIndex(points, span->first, end) - span->first));
        if (options.Clockwise && !clockwise(points, o))
            o = reversed(points, o);
        if (o != unchanged)
            apply(points, span->first, o);
    }
}

} // namespace kvx::drawing
