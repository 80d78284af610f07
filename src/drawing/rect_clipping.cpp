#include "drawing/rect_clipping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvx::drawing {

namespace {

bool finitePoint(PlanePoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The rectangle's edges in the order the polygon is cut at them: the bound and the axis.
enum class Edge { MinX, MaxX, MinY, MaxY };

double boundOf(const ClipRect& r, Edge e)
{
    switch (e) {
    case Edge::MinX: return r.minX;
    case Edge::MaxX: return r.maxX;
    case Edge::MinY: return r.minY;
    case Edge::MaxY: return r.maxY;
    }
    return 0;
}

bool insideOf(PlanePoint p, Edge e, double bound)
{
    switch (e) {
    case Edge::MinX: return p.x >= bound;
    case Edge::MaxX: return p.x <= bound;
    case Edge::MinY: return p.y >= bound;
    case Edge::MaxY: return p.y <= bound;
    }
    return false;
}

// Where p–q crosses the edge's line, lying on it exactly and, along it, between p and q: both
// lie within the edges cut before, and so does the crossing, whatever the rounding.
PlanePoint crossing(PlanePoint p, PlanePoint q, Edge e, double bound)
{
    const auto between = [](double v, double a, double b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
    if (e == Edge::MinX || e == Edge::MaxX)
        return {bound, between(p.y + (bound - p.x) / (q.x - p.x) * (q.y - p.y), p.y, q.y)};
    return {between(p.x + (bound - p.y) / (q.y - p.y) * (q.x - p.x), p.x, q.x), bound};
}

void dropRepeats(std::vector<PlanePoint>& ring)
{
    ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
    while (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
}

} // namespace

std::optional<ClippedSegment> clipSegment(PlanePoint a, PlanePoint b, const ClipRect& r)
{
    if (!finitePoint(a) || !finitePoint(b))
        return std::nullopt;
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0) {
        if (r.contains(a))
            return ClippedSegment{a, b, false, false};
        return std::nullopt;
    }
    // Liang–Barsky: the part of the parameter range [0, 1] inside every edge.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.minX, r.maxX - a.x, a.y - r.minY, r.maxY - a.y};
    double t0 = 0, t1 = 1;
    int enter = -1, leave = -1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t0) {
                t0 = t;
                enter = i;
            }
        } else if (t < t1) {
            t1 = t;
            leave = i;
        }
    }
    if (!(t0 < t1))
        return std::nullopt;
    const auto at = [&](double t, int edge) {
        PlanePoint c{std::clamp(a.x + t * dx, r.minX, r.maxX), std::clamp(a.y + t * dy, r.minY, r.maxY)};
        const double bound = boundOf(r, Edge(edge));
        (edge < 2 ? c.x : c.y) = bound;
        return c;
    };
    ClippedSegment s{a, b, enter >= 0, leave >= 0};
    if (s.startCut)
        s.start = at(t0, enter);
    if (s.endCut)
        s.end = at(t1, leave);
    // An end outside by less than the rounding of its parameter (t = 1 exactly) is cut too,
    // onto the edge it lies beyond.
    const auto ontoEdge = [&r](PlanePoint& p, bool& cut) {
        if (r.contains(p))
            return;
        p = {std::clamp(p.x, r.minX, r.maxX), std::clamp(p.y, r.minY, r.maxY)};
        cut = true;
    };
    ontoEdge(s.start, s.startCut);
    ontoEdge(s.end, s.endCut);
    if (!finitePoint(s.start) || !finitePoint(s.end))
        return std::nullopt;
    return s;
}

std::vector<std::vector<PlanePoint>> clipPolyline(const std::vector<PlanePoint>& points, const ClipRect& r, bool closed)
{
    std::vector<std::vector<PlanePoint>> pieces;
    const size_t n = points.size();
    if (n < 2)
        return pieces;
    const size_t segments = closed ? n : n - 1;
    bool running = false;      // the last segment's end was not cut: the next one goes on from it
    bool firstAtStart = false; // the first piece begins at the polyline's first point
    for (size_t i = 0; i < segments; ++i) {
        const std::optional<ClippedSegment> c = clipSegment(points[i], points[(i + 1) % n], r);
        if (!c) {
            running = false;
            continue;
        }
        if (running && !c->startCut) {
            if (pieces.back().back() != c->end)
                pieces.back().push_back(c->end);
        } else {
            pieces.push_back({c->start});
            if (c->end != c->start)
                pieces.back().push_back(c->end);
            firstAtStart = firstAtStart || (i == 0 && !c->startCut);
        }
        running = !c->endCut;
    }
    // A closed polyline cut once or more: the stretch through its first point is one piece.
    if (closed && running && firstAtStart && pieces.size() > 1) {
        std::vector<PlanePoint>& last = pieces.back();
        last.insert(last.end(), pieces.front().begin() + 1, pieces.front().end());
        pieces.front() = std::move(last);
        pieces.pop_back();
    }
    std::erase_if(pieces, [](const std::vector<PlanePoint>& p) { return p.size() < 2; });
    return pieces;
}

std::vector<PlanePoint> clipPolygon(const std::vector<PlanePoint>& ring, const ClipRect& r)
{
    if (ring.size() < 3 || !std::all_of(ring.begin(), ring.end(), finitePoint))
        return {};
    std::vector<PlanePoint> out = ring;
    std::vector<PlanePoint> in;
    for (const Edge e : {Edge::MinX, Edge::MaxX, Edge::MinY, Edge::MaxY}) {
        const double bound = boundOf(r, e);
        if (!std::isfinite(bound))
            continue;
        in.swap(out);
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const PlanePoint previous = in[(i + in.size() - 1) % in.size()], current = in[i];
            const bool previousIn = insideOf(previous, e, bound), currentIn = insideOf(current, e, bound);
            if (currentIn != previousIn)
                out.push_back(crossing(previous, current, e, bound));
            if (currentIn)
                out.push_back(current);
        }
        if (out.empty())
            return {};
    }
    dropRepeats(out);
    if (out.size() < 3)
        return {};
    return out;
}

std::vector<PlanePoint> ellipseRing(PlanePoint c, double rx, double ry, double tolerance)
{
    constexpr int Fewest = 8, Most = 1024;
    if (!finitePoint(c) || !(rx > 0) || !(ry > 0) || !std::isfinite(rx) || !std::isfinite(ry))
        return {};
    // A chord of angle a stands off a circle of radius R by R (1 - cos(a / 2)) at its middle.
    const double R = std::max(rx, ry);
    int chords = Most;
    if (tolerance >= R)
        chords = Fewest;
    else if (tolerance > 0)
        // Clamped before it becomes an int: a tolerance too small to tell from 0 gives an
        // infinite count.
        chords =
            int(std::clamp(std::ceil(std::numbers::pi / std::acos(1 - tolerance / R)), double(Fewest), double(Most)));
    std::vector<PlanePoint> ring;
    ring.reserve(size_t(chords));
    for (int k = 0; k < chords; ++k) {
        const double angle = 2 * std::numbers::pi * k / chords;
        ring.push_back({c.x + rx * std::cos(angle), c.y + ry * std::sin(angle)});
    }
    return ring;
}

} // namespace kvx::drawing
