/*
 * Checks how a point array is split into contours, measured as a box and swapped in its axes, and
 * how symbol texts turn into radii. Most tests keep the input and the expected result side by side
 * in a table and run it through one loop. The measuring tests pass a last index that the call both
 * reads and writes back. One test puts lines into the shared drawing data and clears them again,
 * since measuring without a list of lines reads that data.
 */
#include "drawing/drawing_test_records.h"
#include "drawing/point_lists.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace kvx::drawing;

using kvx::test::at;
using kvx::test::line;

namespace {

// Both X bounds come before both Y bounds, so {97, 103, 197, 203} means X from 97 to 103 and Y
// from 197 to 203.
auto box(const Extent& e)
{
    return std::make_tuple(e.minX, e.maxX, e.minY, e.maxY);
}

} // namespace

TEST(PointLists, ContourStarts)
{
    // Starts are zero-based indices of first points. In "two closed contours" point 3 repeats
    // point 0, so the next contour starts at 4; with designations A, B, B, B it starts at 2, not
    // at 1 where the text changes.
    struct Case {
        const char* name;
        PointArray points;
        ContourStarts starts;
    };
    const Case cases[] = {
        {"two closed contours",
         {at(0, 0), at(10, 0), at(10, 10), at(0, 0), at(50, 50), at(60, 50), at(60, 60), at(50, 50)},
         {0, 4}},
        {"two designations",
         {at(0, 0, "1"), at(1, 0, "1"), at(1, 1, "1"), at(5, 5, "2"), at(6, 5, "2"), at(6, 6, "2")},
         {0, 3}},
        {"a point after the closing one joins it", {at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(9, 9)}, {0}},
        {"the designation is looked at one point ahead",
         {at(0, 0, "A"), at(1, 0, "B"), at(2, 0, "B"), at(3, 0, "B")},
         {0, 2}},
        {"three distinct points", {at(0, 0), at(1, 0), at(1, 1)}, {0}},
        {"the fourth closes", {at(0, 0), at(1, 0), at(1, 1), at(0, 0)}, {0}},
        {"one point", {at(1, 1)}, {0}},
        {"none", {}, {0}},
    };
    for (const Case& c : cases) {
        // Leftover values go in, so the comparison also shows that old starts are dropped.
        ContourStarts starts = {7, 8, 9};
        FindCoincidentPoints(c.points, starts);
        EXPECT_EQ(starts, c.starts) << c.name;
    }
}

// The box widens by the radius ParsePointSymbol reads: a symbol name with a size in
// millimetres adds nothing, a radius after a name adds itself.
TEST(PointLists, ExtentWidenedBySymbolRadii)
{
    struct Case {
        const char* symbol;
        std::tuple<double, double, double, double> box;
    };
    const Case cases[] = {
        {"2,5", {97.5, 102.5, 197.5, 202.5}},
        {"окружн.", {100, 100, 200, 200}},
        {"-3", {97, 103, 197, 203}}, // drawn as a circle of 3 m, so measured as one
        {"окружн. зал. 1 мм", {100, 100, 200, 200}},
        {"кв.зал. 3 мм 2,5", {97.5, 102.5, 197.5, 202.5}},
        {"", {100, 100, 200, 200}},
    };
    for (const Case& c : cases) {
        const PointArray points = {at(100, 200, "", c.symbol)};
        // A last index of -1 measures to the end, and the index really used comes back in it.
        int last = -1;
        EXPECT_EQ(box(PointsExtent(points, 0, last, {})), c.box) << c.symbol;
        EXPECT_EQ(last, 0);
    }
}

// The lines are taken in only when the whole array is measured.
TEST(PointLists, ExtentTakesTheLinesOverTheWholeArray)
{
    const PointArray points = {at(0, 0), at(10, 10), at(5, 2)};
    const LineArray lines = {line(-5, -5, 100, 100)};
    int last = -1;
    EXPECT_EQ(box(PointsExtent(points, 0, last, lines)), std::make_tuple(-5.0, 100.0, -5.0, 100.0));
    EXPECT_EQ(last, 2);
    // Stopping at index 1 leaves the third point unmeasured, so the line is ignored and the box
    // stays within 0 to 10.
    last = 1;
    EXPECT_EQ(box(PointsExtent(points, 0, last, lines)), std::make_tuple(0.0, 10.0, 0.0, 10.0));
    last = 2;
    EXPECT_EQ(box(PointsExtent(points, 1, last, lines)), std::make_tuple(5.0, 10.0, 2.0, 10.0));
    // Indices outside the array are passed over.
    last = 40;
    EXPECT_EQ(box(PointsExtent(points, -3, last, lines)), std::make_tuple(0.0, 10.0, 0.0, 10.0));

    const PointArray none;
    last = -1;
    const Extent empty = PointsExtent(none, 0, last, {});
    EXPECT_TRUE(empty.isEmpty());
    // With nothing measured the bounds stay inverted, each minimum above its maximum.
    EXPECT_EQ(box(empty), std::make_tuple(1e15, -1e15, 1e15, -1e15));
    EXPECT_EQ(last, -1);

    // Without lines of its own it measures with the drawing's lines.
    drawingData().DrawingLineArray = lines;
    last = -1;
    EXPECT_EQ(PointsExtent(points, 0, last).maxX, 100);
    // The drawing data outlives this test, so the lines must not stay in it.
    drawingData().clearDrawing();
}

TEST(PointLists, SwapKeepsTheSourceTexts)
{
    PointArray points = {at(10, 20), at(-1, 2.5)};
    points[0].XText = QStringLiteral("10,00");
    points[0].YText = QStringLiteral("20,00");
    SwapPointXY(points);
    EXPECT_EQ(std::tie(points[0].X, points[0].Y), std::make_tuple(20.0, 10.0));
    EXPECT_EQ(std::tie(points[1].X, points[1].Y), std::make_tuple(2.5, -1.0));
    EXPECT_EQ(points[0].XText, "10,00");
    EXPECT_EQ(points[0].YText, "20,00");
}

TEST(PointLists, SymbolRadiiAreParsedOncePerText)
{
    SymbolRadii radii;
    EXPECT_EQ(radii.radius(QStringLiteral("окружн. 2")), 2);
    EXPECT_EQ(radii.radius(QStringLiteral("0,5")), 0.5);
    // The first text comes again after a different one, so a remembered radius must belong to its
    // own text.
    EXPECT_EQ(radii.radius(QStringLiteral("окружн. 2")), 2);
    EXPECT_EQ(radii.radius(QStringLiteral("окружн. зал. 1 мм")), 0);
    EXPECT_EQ(radii.radius(QString()), 0);
}
