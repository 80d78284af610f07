#include "drawing/contour_order.h"

#include "drawing_test_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvx;
using drawing::InsertionOptions;
using drawing::PointArray;
using drawing::PointRecord;
using test::at;

namespace {

// Points named by letters, so a contour reads as a word: "DCBAD".
PointRecord named(char name, double x, double y, const char* symbol = "")
{
    PointRecord p = at(x, y, "", symbol);
    p.Designation = QString(QChar(name));
    return p;
}

std::string word(const PointArray& points)
{
    std::string s;
    for (const PointRecord& p : points)
        s += p.Designation.toStdString();
    return s;
}

// The square A(0,0) B(0,10) C(10,10) D(10,0), listed from any of its corners, with a symbol
// on every point.
PointArray square(const std::string& order, const char* symbol = "")
{
    PointArray out;
    for (char c : order) {
        const int i = c - 'A';
        const double x = i >= 2 ? 10 : 0;
        const double y = i == 1 || i == 2 ? 10 : 0;
        out.push_back(named(c, x, y, symbol));
    }
    return out;
}

InsertionOptions options(bool northWest, bool clockwise)
{
    InsertionOptions o;
    o.StartNorthWest = northWest;
    o.Clockwise = clockwise;
    return o;
}

} // namespace

// The north-west point comes first and the contour runs clockwise (X up, Y to the right):
// east along the north edge first. A closed contour stays closed by a copy of its new first
// point; an open one is only rotated.
TEST(OrderContours, StartsNorthWestAndRunsClockwise)
{
    struct Case {
        std::string points;
        bool northWest;
        bool clockwise;
        std::string expected;
    };
    const Case cases[] = {
        {"ABCDA", true, false, "DABCD"},                                  // rotated only: counter-clockwise from D
        {"ABCDA", true, true, "DCBAD"},  {"ABCDA", false, true, "ADCBA"}, // reversed only, keeping A first
        {"DCBAD", true, true, "DCBAD"}, // clockwise already; D and its copy tie, the first wins
        {"ABCD", true, true, "DCBA"},   // open: no closing copy is added
        {"AB", true, true, "AB"},       // two points count as clockwise
        {"ABA", false, true, "ABA"},    // three records closing on the first: clockwise
    };
    for (const Case& c : cases) {
        PointArray points = square(c.points);
        drawing::OrderContours(points, {0}, options(c.northWest, c.clockwise));
        EXPECT_EQ(word(points), c.expected) << c.points << " " << c.northWest << c.clockwise;
    }
}

TEST(OrderContours, LeavesKeptContoursAndTurnsEachContourOfTheList)
{
    PointArray points = square("ABCDA");
    PointArray second = square("ABCDA");
    second.front().KeepContourOrder = true;
    points.insert(points.end(), second.begin(), second.end());
    PointArray third = square("BCDAB");
    points.insert(points.end(), third.begin(), third.end());
    drawing::OrderContours(points, {0, 5, 10}, options(true, true));
    EXPECT_EQ(word(points), "DCBAD"
                            "ABCDA"
                            "DCBAD");

    // A list of starts beyond the points changes nothing there.
    PointArray square1 = square("ABCDA");
    drawing::OrderContours(square1, {3, 9}, options(true, true));
    EXPECT_EQ(word(square1), "ABCDA");
}

// Radius symbols and the drawing's connection lines do not widen the box a contour is judged
// in, so a contour whose every point carries a radius is still made clockwise, and a line far
// to the north-west does not move the north-west point.
TEST(OrderContours, JudgesAContourByItsOwnPoints)
{
    drawing::DrawingData& data = drawing::drawingData();
    data.DrawingLineArray = {test::line(500, -500, 600, -600)};
    PointArray points = square("ABCDA", "кв.зал. 3 мм 2,5");
    drawing::OrderContours(points, {0}, options(true, true));
    EXPECT_EQ(word(points), "DCBAD");
    data.DrawingLineArray.clear();
}

TEST(OrderContours, RotatesAnOpenContourToItsNorthWestPoint)
{
    // P3 is the north-west point of P0 ... P5.
    PointArray points;
    const double xy[][2] = {{0, 5}, {2, 8}, {6, 9}, {9, 1}, {5, 4}, {1, 3}};
    for (int i = 0; i < 6; ++i)
        points.push_back(named(char('0' + i), xy[i][0], xy[i][1]));
    drawing::OrderContours(points, {0}, options(true, false));
    EXPECT_EQ(word(points), "345012");
}

// Two points as near the corner and as near the diagonal: the one on the north edge, with
// the greater Y, is the north-west point.
TEST(NorthWestPointIndex, BreaksTiesByTheDiagonalThenByY)
{
    struct Case {
        PointArray points;
        int expected;
    };
    const Case cases[] = {
        // W on the west edge and N on the north edge, both 3 m from the corner (10, 0) and
        // equally far from the diagonal.
        {{named('W', 7, 0), named('S', 0, 10), named('N', 10, 3)}, 2},
        // N, W and M equally near the corner (to the centimetre), M on the diagonal.
        {{named('N', 10, 4), named('W', 6, 0), named('S', 0, 10), named('M', 7.17, 2.83)}, 3},
        {{named('A', 10, 0), named('B', 0, 10), named('C', 10, 0)}, 0},
    };
    for (const Case& c : cases) {
        int end = -1;
        EXPECT_EQ(drawing::NorthWestPointIndex(c.points, 0, end), c.expected) << word(c.points);
        EXPECT_EQ(end, int(c.points.size()) - 1);
    }
    PointArray none;
    int end = -1;
    EXPECT_EQ(drawing::NorthWestPointIndex(none, 0, end), -1);
}

// The neighbour after the westmost vertex repeats it at the contour's end: the next one is
// taken from the contour's start, never from past its end.
TEST(IsContourClockwise, WrapsRoundWithinTheContour)
{
    struct Case {
        std::string order;
        bool clockwise;
    };
    // A(10,10) B(0,10) C(5,0) and a repeated C at the end.
    const Case cases[] = {{"ABCC", true}, {"BACC", false}, {"ABC", true}, {"BAC", false}};
    for (const Case& c : cases) {
        PointArray points;
        points.push_back(named('Z', 50, 50)); // another contour before it
        for (char n : c.order)
            points.push_back(n == 'A' ? named('A', 10, 10) : n == 'B' ? named('B', 0, 10) : named('C', 5, 0));
        int end = -1;
        EXPECT_EQ(drawing::IsContourClockwise(points, 1, end), c.clockwise) << c.order;
        EXPECT_EQ(end, int(points.size()) - 1);
    }
}
