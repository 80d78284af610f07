#include "drawing/drawing_test_records.h"
#include "drawing/plane_geometry.h"

#include <gtest/gtest.h>

using namespace kvx::drawing;

using kvx::test::at;
using kvx::test::line;

TEST(PlaneGeometry, DirectionAngles)
{
    struct Case {
        double x1, y1, x2, y2, angle;
    };
    const Case cases[] = {
        {0, 0, 5, 0, 0},           // north
        {0, 0, 0, 5, Pi / 2},      // east
        {0, 0, 0, -5, 3 * Pi / 2}, // west
        {0, 0, -3, 0, Pi},         // south
        {0, 0, 1, -1, 2 * Pi - Pi / 4},
        {0, 0, 1, 1, Pi / 4},
        {0, 0, -1, 1, Pi - Pi / 4},
        {0, 0, -1, -1, Pi + Pi / 4},
        {2, 2, 2, 2, Pi / 2}, // coincident points
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ТангенсУгла(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-14) << c.x2 << " " << c.y2;
        EXPECT_NEAR(PointDirectionAngle(at(c.x1, c.y1), at(c.x2, c.y2)), c.angle, 1e-14);
    }
    EXPECT_NEAR(ТангенсУгла(0, 0, 0, -5), 4.71238898038469, 1e-14);
    // Pi is the 15-digit constant, not the full double.
    EXPECT_EQ(ТангенсУгла(0, 0, -3, 0), 3.14159265358979);

    const std::array<std::vector<double>, 2> frame = {{{100, 100}, {200, 250}}};
    EXPECT_DOUBLE_EQ(DirectionAngle(frame, 0, 1), Pi / 2);
    EXPECT_DOUBLE_EQ(DirectionAngle(frame, 1, 0), 3 * Pi / 2);
    EXPECT_EQ(DirectionAngle(frame, 0, 2), 0);
    EXPECT_EQ(DirectionAngle(frame, -1, 1), 0);
}

// A text along a line reads left to right or bottom to top: within -90 ... 90 degrees.
TEST(PlaneGeometry, ReadingAngleOfALine)
{
    struct Case {
        double x2, y2, degrees;
    };
    const Case cases[] = {
        {0, 10, 0},   // east: level
        {0, -10, 0},  // west: level too, not upside down
        {10, 0, -90}, // north
        {-10, 0, 90}, // south
        {10, 10, -45}, {-10, -10, -45},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SegmentDirectionAngle(line(0, 0, c.x2, c.y2)), c.degrees, 1e-9) << c.x2 << " " << c.y2;
}

TEST(PlaneGeometry, Distances)
{
    EXPECT_EQ(CoordinateDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(CoordinateDistance(0, 0, 0, 0.125), 0.12); // halves to even
    EXPECT_EQ(CoordinateDistance(0, 0, 0, 0.375), 0.38);
    EXPECT_EQ(CoordinateDistance(0, 0, 1, 1), 1.41);
    EXPECT_EQ(PointDistance(line(10, 10, 13, 14)), 5);

    struct Case {
        double x1, y1, x2, y2, px, py, distance;
    };
    const Case cases[] = {
        {0, 0, 0, 10, 3, 5, 3},
        {0, 0, 0, 10, 3, 12, NotOnSegment}, // the foot (0, 12) is beyond the end
        {0, 0, 10, 0, 5, -2, 2},
        {0, 0, 10, 10, 10, 0, std::sqrt(50.0)},
        {0, 0, 10, 10, 30, 0, 1000000000},
        {5, 5, 5, 5, 8, 5, 3}, // both ends at one place: only on its Y
        {5, 5, 5, 5, 8, 6, NotOnSegment},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PointToSegmentDistance(c.x1, c.y1, c.x2, c.y2, at(c.px, c.py)), c.distance, 1e-9)
            << c.px << " " << c.py;
        EXPECT_NEAR(PointToLineDistance(line(c.x1, c.y1, c.x2, c.y2), at(c.px, c.py)), c.distance, 1e-9);
    }
}
