// Picking on a press, stepping the pick from the status bar and the pointer read-out.
#include "viewer/selection.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::viewer;

namespace {

drawing::PointRecord point(double x, double y, const char* contour, int lineEnd)
{
    drawing::PointRecord p;
    p.X = x;
    p.Y = y;
    p.ContourDesignation = QString::fromUtf8(contour);
    p.LineEndIndex = lineEnd;
    return p;
}

// Contour "1" drawn 0 - 1 - 2 (2 ends it), contour "2" of two points 5 apart whose last pass
// joined nothing (point 4's end index is stale), one connection line along X = 200.
struct Plan {
    drawing::PointArray points{point(0, 0, "1", 1), point(0, 100, "1", 2), point(100, 100, "1", 0),
                               point(500, 500, "2", 3), point(500, 505, "2", 3)};
    drawing::LineArray lines{[] {
        drawing::LineRecord l;
        l.X1 = l.X2 = 200;
        l.Y1 = 0;
        l.Y2 = 100;
        return l;
    }()};
};

} // namespace

TEST(Selection, ToleranceIsA280thOfTheScreen)
{
    EXPECT_DOUBLE_EQ(PickTolerance(280, 100, 1000), 10);
    EXPECT_DOUBLE_EQ(PickTolerance(-280, 200, 1000), 5); // a surface whose scale runs leftwards
}

TEST(Selection, PicksPointsThenLinesThenSegments)
{
    const Plan plan;
    struct Case {
        double h, v;
        Selection expected;
    };
    const Case cases[] = {
        {500, 510, {}},                         // exactly t above both points: strict, nothing
        {490, 500, {}},                         // exactly t left of point 3
        {500, 509.9, {3, -1}},                  // inside, and inside for point 4 too: the lower index
        {490.1, 500, {3, -1}}, {0, 0, {0, -1}}, // a point on its own segment: the point
        {50, 195, {-1, 5}},                     // the connection line, P + 1 + 0
        {150, 200, {}},                         // on the line's prolongation
        {50, 5, {-1, 0}},                       // the segment 0 - 1
        {100, 50, {-1, 1}},                     // the segment 1 - 2
        {300, 300, {}},                         // between the end of contour "1" and contour "2": no segment
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickElement(plan.points, plan.lines, c.h, c.v, 10), c.expected) << c.h << ", " << c.v;
    // Between points 3 and 4, whose end indices join nothing: no segment there.
    EXPECT_EQ(PickElement(plan.points, plan.lines, 502.5, 500.5, 1), Selection{});
    EXPECT_EQ(PickElement({}, {}, 0, 0, 10), Selection{});
}

TEST(Selection, StepsPointsThenSegmentsAndLines)
{
    const Plan plan;
    struct Case {
        Selection from, to;
    };
    const Case cases[] = {
        {{2, -1}, {3, -1}}, {{4, -1}, {0, -1}}, // wraps
        {{}, {0, -1}},                          // nothing picked: the first point
        {{-1, 0}, {-1, 1}},                     // the drawn segments
        {{-1, 1}, {-1, 5}},                     // then the connection lines
        {{-1, 5}, {-1, 0}},                     // wrapping to the first segment
        {{-1, 9}, {-1, 0}},                     // a stale line
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSelection(plan.points, plan.lines, c.from), c.to)
            << c.from.SelectedPoint << ", " << c.from.SelectedLine;

    // Lines without points: nothing picked stays so; a line steps to itself, the only one.
    EXPECT_EQ(StepSelection({}, plan.lines, {}), Selection{});
    EXPECT_EQ(StepSelection({}, plan.lines, {-1, 0}), (Selection{-1, 0}));
    EXPECT_EQ(StepSelection({}, {}, {-1, 3}), (Selection{-1, 3}));
}

TEST(Selection, PointerReadout)
{
    struct Case {
        const char* axis;
        double value;
        bool raster;
        const char* text;
    };
    const Case cases[] = {
        {"X", 5000.125, false, "X = 5000,12 м"},                                             // halves to even
        {"Y", 2000, false, "Y = 2000 м"},        {"X", 412345.67, false, "X = 412345,67 м"}, // all its digits
        {"X", 5000.135, false, "X = 5000,14 м"}, {"Y", -0.001, false, "Y = 0 м"},
        {"Y", 12.5, true, "Y = 12,5 пиксел"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointerReadout(QString::fromLatin1(c.axis), c.value, c.raster), QString::fromUtf8(c.text));
}
