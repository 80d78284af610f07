// Cutting segments, polylines and polygons at a rectangle, and the ellipse as chords.
#include "drawing/rect_clipping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kvx::drawing;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
const ClipRect Square{0, 0, 10, 10};

// Used only in failure messages, to show the points that were really returned.
std::string text(const std::vector<PlanePoint>& points)
{
    std::string out;
    for (const PlanePoint& p : points)
        out += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    return out;
}

// Only the first list is rotated by the shift; the second is read in its own order. Lists of
// different length fail before any index is taken, and two empty ones match without reaching the
// remainder by zero.
bool near(const std::vector<PlanePoint>& a, const std::vector<PlanePoint>& b, size_t shift = 0)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const PlanePoint& p = a[(i + shift) % a.size()];
        if (std::abs(p.x - b[i].x) > 1e-9 || std::abs(p.y - b[i].y) > 1e-9)
            return false;
    }
    return true;
}

// The same ring from whichever point it starts.
bool sameRing(const std::vector<PlanePoint>& a, const std::vector<PlanePoint>& b)
{
    // At least one round is needed so that two empty rings are compared and found equal. Direction
    // still matters: a ring running the other way round does not match.
    for (size_t shift = 0; shift < std::max<size_t>(a.size(), 1); ++shift)
        if (near(a, b, shift))
            return true;
    return false;
}

// The shoelace sum: positive for a ring running anticlockwise with Y upwards, negative the other
// way, and 0 for an empty ring, so a quarter without any part of the shape adds nothing.
double area(const std::vector<PlanePoint>& ring)
{
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const PlanePoint& p = ring[i];
        const PlanePoint& q = ring[(i + 1) % ring.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2;
}

} // namespace

TEST(RectClipping, Segments)
{
    // The rectangle comes last with a default, so only a case with its own bounds has to name one.
    struct Case {
        const char* what;
        PlanePoint a, b;
        bool kept;
        PlanePoint start, end;
        bool startCut, endCut;
        ClipRect rect = Square;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A flag is set only where an end was moved: a segment from inside that ends on an edge is
    // kept uncut. Across the corner, the line from -2, 4 to 4, -2 has x + y = 2 and so is cut at
    // 0, 2 and 2, 0. A segment that merely touches the rectangle from outside is dropped, while a
    // zero-length one lying on an edge is kept.
    const Case cases[] = {
        {"inside", {1, 1}, {9, 9}, true, {1, 1}, {9, 9}, false, false},
        {"outside", {11, 1}, {20, 5}, false, {}, {}, false, false},
        {"outside, beside a corner", {-5, 4}, {4, -5}, false, {}, {}, false, false},
        {"crossing one edge", {5, 5}, {15, 5}, true, {5, 5}, {10, 5}, false, true},
        {"crossing it backwards", {15, 5}, {5, 5}, true, {10, 5}, {5, 5}, true, false},
        {"crossing two edges", {-5, 5}, {15, 5}, true, {0, 5}, {10, 5}, true, true},
        {"across a corner", {-2, 4}, {4, -2}, true, {0, 2}, {2, 0}, true, true},
        {"touching a corner only", {-5, 5}, {5, -5}, false, {}, {}, false, false},
        {"through two corners", {-5, -5}, {15, 15}, true, {0, 0}, {10, 10}, true, true},
        {"ending on an edge", {5, 5}, {10, 5}, true, {5, 5}, {10, 5}, false, false},
        {"from outside onto an edge", {15, 5}, {10, 5}, false, {}, {}, false, false},
        {"along an edge", {2, 0}, {8, 0}, true, {2, 0}, {8, 0}, false, false},
        {"a point inside", {3, 3}, {3, 3}, true, {3, 3}, {3, 3}, false, false},
        {"a point on an edge", {10, 4}, {10, 4}, true, {10, 4}, {10, 4}, false, false},
        {"a point outside", {-3, 3}, {-3, 3}, false, {}, {}, false, false},
        {"not a number", {nan, 1}, {5, 5}, false, {}, {}, false, false},
        {"an infinite end", {Inf, 1}, {5, 5}, false, {}, {}, false, false},
        {"open to the left", {-1e9, 5}, {20, 5}, true, {-1e9, 5}, {10, 5}, false, true, {-Inf, 0, 10, Inf}},
    };
    for (const Case& c : cases) {
        const std::optional<ClippedSegment> s = clipSegment(c.a, c.b, c.rect);
        ASSERT_EQ(s.has_value(), c.kept) << c.what;
        // A dropped segment has no ends to compare; the check above already confirmed that it
        // should be dropped.
        if (!s)
            continue;
        EXPECT_NEAR(s->start.x, c.start.x, 1e-12) << c.what;
        EXPECT_NEAR(s->start.y, c.start.y, 1e-12) << c.what;
        EXPECT_NEAR(s->end.x, c.end.x, 1e-12) << c.what;
        EXPECT_NEAR(s->end.y, c.end.y, 1e-12) << c.what;
        EXPECT_EQ(s->startCut, c.startCut) << c.what;
        EXPECT_EQ(s->endCut, c.endCut) << c.what;
    }
}

// Two rectangles side by side: the pieces of a segment meet at their edge to the last bit.
TEST(RectClipping, PiecesMeetAtASharedEdge)
{
    const PlanePoint a{3, 1.234567}, b{17.3, 8.7654321};
    const std::optional<ClippedSegment> left = clipSegment(a, b, Square);
    // The rectangle begins at X = 10, just where the first one ends, and the whole segment is
    // passed again, not the remainder of the first cut.
    const std::optional<ClippedSegment> right = clipSegment(a, b, {10, 0, 20, 10});
    ASSERT_TRUE(left && right);
    // Exact equality is meant: a tolerance would hide a gap of one bit between the neighbouring
    // pieces.
    EXPECT_EQ(left->end, right->start);
    EXPECT_EQ(left->end.x, 10);
    EXPECT_FALSE(left->startCut);
    EXPECT_TRUE(left->endCut && right->startCut);
    EXPECT_FALSE(right->endCut);
}

// An end outside the rectangle by less than the rounding of its parameter is still cut onto
// the edge: no piece reaches outside.
TEST(RectClipping, AnEndJustOutsideIsCut)
{
    // The end lies about 1.6e-16 left of the edge. Over an X run of about 2.95 that is some 5e-17
    // of the segment, too little to change a parameter of 1 in a double, so the parameter alone
    // cannot show that a cut is needed.
    const ClipRect r{0.051000000000000156, 0, 10, 10};
    const std::optional<ClippedSegment> s = clipSegment({3, 4}, {0.050999999999999997, 0}, r);
    ASSERT_TRUE(s);
    // This is checked without tolerance, since the rule is that nothing sticks out at all.
    EXPECT_TRUE(r.contains(s->end));
    EXPECT_TRUE(s->endCut);
    EXPECT_FALSE(s->startCut);
    EXPECT_EQ(s->start, (PlanePoint{3, 4}));
}

TEST(RectClipping, Polylines)
{
    // Out across the right edge and back in, out again across the left one.
    const std::vector<std::vector<PlanePoint>> pieces =
        clipPolyline({{2, 2}, {12, 4}, {8, 6}, {8, 8}, {-3, 8}}, Square);
    ASSERT_EQ(pieces.size(), 2u);
    // The first side rises 0.2 per unit of X, so from 2, 2 it reaches X = 10 at Y = 3.6. The way
    // back from 12, 4 falls on the edge at Y = 5 and begins a new piece.
    EXPECT_TRUE(near(pieces[0], {{2, 2}, {10, 3.6}})) << text(pieces[0]);
    EXPECT_TRUE(near(pieces[1], {{10, 5}, {8, 6}, {8, 8}, {0, 8}})) << text(pieces[1]);

    // A closed ring cut at the right edge is one piece through its first point.
    const std::vector<PlanePoint> ring{{5, 2}, {15, 2}, {15, 8}, {5, 8}};
    const std::vector<std::vector<PlanePoint>> closed = clipPolyline(ring, Square, true);
    ASSERT_EQ(closed.size(), 1u);
    // The closing side from 5, 8 to 5, 2 joins the piece that ends the ring to the one that begins
    // it, so the result starts at the cut 10, 8 and not at the ring's first point.
    EXPECT_TRUE(near(closed[0], {{10, 8}, {5, 8}, {5, 2}, {10, 2}})) << text(closed[0]);
    // Left open, the same points keep their last side off.
    const std::vector<std::vector<PlanePoint>> open = clipPolyline(ring, Square);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_TRUE(near(open[1], {{10, 8}, {5, 8}}));
    // Wholly inside, a closed one comes back round to its first point.
    const std::vector<std::vector<PlanePoint>> whole = clipPolyline({{1, 1}, {9, 1}, {5, 9}}, Square, true);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(near(whole[0], {{1, 1}, {9, 1}, {5, 9}, {1, 1}}));
    // Repeated points, a point alone, a polyline wholly outside.
    EXPECT_TRUE(near(clipPolyline({{1, 1}, {1, 1}, {4, 1}}, Square).at(0), {{1, 1}, {4, 1}}));
    // A single point forms no side, so it gives no piece, unlike a zero-length segment passed to
    // clipSegment.
    EXPECT_TRUE(clipPolyline({{1, 1}}, Square).empty());
    EXPECT_TRUE(clipPolyline({{11, 1}, {14, 3}, {12, 9}}, Square, true).empty());
}

TEST(RectClipping, Polygons)
{
    struct Case {
        const char* what;
        std::vector<PlanePoint> ring, expected;
    };
    // The slanted side of the triangle over the corner runs exactly through 0, 0, which leaves the
    // square from 0, 0 to 4, 4. The sliver shares only a stretch of the edge X = 10 and has no
    // area inside, so nothing is returned.
    const Case cases[] = {
        {"inside", {{1, 1}, {9, 1}, {5, 9}}, {{1, 1}, {9, 1}, {5, 9}}},
        {"outside", {{11, 1}, {19, 1}, {15, 9}}, {}},
        {"crossing one edge", {{5, 2}, {15, 2}, {15, 8}, {5, 8}}, {{5, 2}, {10, 2}, {10, 8}, {5, 8}}},
        {"over a corner", {{-4, 4}, {4, -4}, {4, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"around the rectangle", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"two points", {{1, 1}, {5, 5}}, {}},
        {"a sliver on an edge", {{10, 2}, {14, 2}, {14, 5}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<PlanePoint> got = clipPolygon(c.ring, Square);
        // The starting point of the result is left open, so the rings are compared at every
        // rotation.
        EXPECT_TRUE(sameRing(got, c.expected)) << c.what << ": " << text(got);
    }
    // Open edges cut nothing.
    const std::vector<PlanePoint> big{{-1e7, -1e7}, {1e7, -1e7}, {0, 1e7}};
    EXPECT_TRUE(sameRing(clipPolygon(big, {-Inf, -Inf, Inf, Inf}), big));
}

// An L over the four quarters of a square: the quarters' areas make the whole one.
TEST(RectClipping, QuartersOfAPolygonMakeItsArea)
{
    const std::vector<PlanePoint> l{{1, 1}, {19, 1}, {19, 6}, {7, 6}, {7, 18}, {1, 18}};
    double sum = 0;
    // The quarters share their edges without overlapping, so no part of the shape is counted twice
    // or lost. The last one, beyond 10, 10, holds nothing of the L.
    for (const ClipRect& q :
         {ClipRect{0, 0, 10, 10}, ClipRect{10, 0, 20, 10}, ClipRect{0, 10, 10, 20}, ClipRect{10, 10, 20, 20}})
        sum += area(clipPolygon(l, q));
    EXPECT_NEAR(sum, area(l), 1e-9);
    // The foot is 18 by 5 and the upright above it 6 by 12, together 162; this checks the helper
    // itself against a known figure.
    EXPECT_NEAR(area(l), 18 * 5 + 6 * 12, 1e-9);
}

TEST(RectClipping, EllipseAsChords)
{
    const std::vector<PlanePoint> ring = ellipseRing({100, 200}, 1000, 1000, 2);
    // A chord of n sides strays from the circle by 1000 * (1 - cos(pi / n)): about 2.05 for 49 and
    // 1.97 for 50, so 50 is the smallest count within 2.
    EXPECT_EQ(ring.size(), 50u);
    EXPECT_NEAR(ring[0].x, 1100, 1e-9);
    EXPECT_NEAR(ring[0].y, 200, 1e-9);
    for (size_t i = 0; i < ring.size(); ++i) {
        const PlanePoint& p = ring[i];
        const PlanePoint& q = ring[(i + 1) % ring.size()];
        EXPECT_NEAR(std::hypot(p.x - 100, p.y - 200), 1000, 1e-9);
        // The middle of a chord is where it lies farthest inside the circle, so measuring there is
        // enough.
        const double middle = std::hypot((p.x + q.x) / 2 - 100, (p.y + q.y) / 2 - 200);
        EXPECT_LE(1000 - middle, 2);
        EXPECT_GT(1000 - middle, 1.5); // no more chords than the tolerance needs
    }
    const std::vector<PlanePoint> flat = ellipseRing({0, 0}, 300, 100, 2);
    // The ring starts on the positive X axis and turns towards positive Y, so a quarter of the way
    // round it reaches the end of the shorter half-axis.
    EXPECT_NEAR(flat[flat.size() / 4].y, 100, 1e-9);
    // A tolerance larger than the radius still gives 8 points, and a tolerance of 0 stops at 1024
    // instead of growing without end.
    EXPECT_EQ(ellipseRing({0, 0}, 1, 1, 5).size(), 8u);
    EXPECT_EQ(ellipseRing({0, 0}, 1e9, 1e9, 0).size(), 1024u);
    EXPECT_EQ(ellipseRing({0, 0}, 1e20, 1e20, 1).size(), 1024u); // a tolerance lost beside the radius
    EXPECT_TRUE(ellipseRing({0, 0}, 0, 10, 1).empty());
}
