#pragma once
// Figures of the plane cut at an axis-parallel rectangle: a segment, an open or closed polyline
// (a piece per stretch inside) and a filled polygon (Sutherland–Hodgman), and a circle or
// ellipse as a polygon of chords. The rectangle is closed: a point on its edge lies inside; an
// edge at infinity cuts nothing. A point moved onto an edge lies on it exactly, so two
// rectangles that share an edge get pieces that meet there.
//
//     const ClipRect sheet{0, 0, 18000, 25000};
//     if (const auto piece = clipSegment({-10, 5}, {100, 5}, sheet))  // (0, 5) to (100, 5)
//         ...;

#include <optional>
#include <vector>

namespace kvx::drawing {

struct PlanePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const PlanePoint&, const PlanePoint&) = default;
};

struct ClipRect {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    bool contains(PlanePoint p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

// The part of a segment inside; `startCut` and `endCut` tell an end moved onto an edge.
struct ClippedSegment {
    PlanePoint start;
    PlanePoint end;
    bool startCut = false;
    bool endCut = false;
};

// Nothing when no part lies inside, or when a segment of some length only touches the
// rectangle; a segment of no length is kept where it lies inside. A coordinate that is not
// finite gives nothing.
std::optional<ClippedSegment> clipSegment(PlanePoint a, PlanePoint b, const ClipRect& r);

// The stretches of the polyline inside, each of two points or more in the polyline's order. A
// closed one also runs from its last point back to its first, and a stretch through that point
// stays one piece.
std::vector<std::vector<PlanePoint>> clipPolyline(const std::vector<PlanePoint>& points, const ClipRect& r,
                                                  bool closed = false);

// The part of the closed polygon inside as one ring (the first point not repeated), empty when
// fewer than three points remain; where the polygon leaves the rectangle the ring runs along its
// edge.
std::vector<PlanePoint> clipPolygon(const std::vector<PlanePoint>& ring, const ClipRect& r);

// The ellipse of centre c and half axes rx, ry as a ring of chords whose middles stand off the
// curve by `tolerance` at most (8 chords at the least, 1024 at the most), from the point of
// greatest x on, in the sense of growing angle.
std::vector<PlanePoint> ellipseRing(PlanePoint c, double rx, double ry, double tolerance);

} // namespace kvx::drawing
