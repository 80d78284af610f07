// A plan's shapes on sheets of the frame's size: what of each shape lies inside a sheet, and
// which sheet takes a shape that is not cut.
#include "printing/plan_sheets.h"

#include <gtest/gtest.h>

using namespace kvx;
using printing::OfficePoint;
using printing::OfficeShape;
using printing::ShapeKind;

namespace {

const drawing::ClipRect Sheet{0, 0, 10000, 10000};

OfficeShape lineFrom(double x1, double y1, double x2, double y2)
{
    OfficeShape s;
    s.kind = ShapeKind::Line;
    s.Position = {std::min(x1, x2), std::min(y1, y2)};
    s.Size = {x2 - x1, y2 - y1};
    s.LineStyle = 1;
    s.LineStartName = QStringLiteral("Arrow");
    s.LineEndName = QStringLiteral("Arrow");
    return s;
}

OfficeShape boxShape(ShapeKind kind, double x, double y, double w, double h, bool filled, int lineStyle = 1)
{
    OfficeShape s;
    s.kind = kind;
    s.Position = {x, y};
    s.Size = {w, h};
    s.FillStyle = filled ? 1 : 0;
    s.FillColor = 0xFF0000;
    s.LineStyle = lineStyle;
    if (kind == ShapeKind::PolyPolygon)
        s.PolyPolygon = {{x, y + h}, {x + w / 2, y}, {x + w, y + h}};
    return s;
}

std::vector<OfficeShape> inside(const OfficeShape& s, const drawing::ClipRect& area = Sheet)
{
    std::vector<OfficeShape> out;
    printing::appendShapeInside(s, area, out);
    return out;
}

void expectNear(OfficePoint got, OfficePoint expected, const char* what)
{
    EXPECT_NEAR(got.X, expected.X, 1e-9) << what;
    EXPECT_NEAR(got.Y, expected.Y, 1e-9) << what;
}

bool allWithin(const OfficeShape& s, const drawing::ClipRect& area)
{
    for (const OfficePoint& p : s.PolyPolygon)
        if (!area.contains({p.X, p.Y}))
            return false;
    return true;
}

} // namespace

TEST(PlanSheets, LinesCutAtTheEdgeKeepTheArrowsOfWholeEnds)
{
    struct Case {
        const char* what;
        OfficeShape line;
        int pieces;
        OfficePoint start, end;
        const char* startArrow;
        const char* endArrow;
    };
    const Case cases[] = {
        {"inside", lineFrom(1000, 2000, 9000, 3000), 1, {1000, 2000}, {9000, 3000}, "Arrow", "Arrow"},
        {"out over the right edge", lineFrom(5000, 5000, 15000, 5000), 1, {5000, 5000}, {10000, 5000}, "Arrow", ""},
        {"in over it, backwards", lineFrom(15000, 2000, 5000, 2000), 1, {10000, 2000}, {5000, 2000}, "", "Arrow"},
        {"across the sheet", lineFrom(-100, -100, 10100, 10100), 1, {0, 0}, {10000, 10000}, "", ""},
        {"outside", lineFrom(11000, 0, 12000, 9000), 0, {}, {}, "", ""},
    };
    for (const Case& c : cases) {
        const std::vector<OfficeShape> out = inside(c.line);
        ASSERT_EQ(int(out.size()), c.pieces) << c.what;
        if (out.empty())
            continue;
        EXPECT_EQ(out[0].kind, ShapeKind::Line) << c.what;
        expectNear(out[0].lineStart(), c.start, c.what);
        expectNear(out[0].lineEnd(), c.end, c.what);
        EXPECT_EQ(out[0].LineStartName, QString::fromUtf8(c.startArrow)) << c.what;
        EXPECT_EQ(out[0].LineEndName, QString::fromUtf8(c.endArrow)) << c.what;
    }
}

TEST(PlanSheets, OutlinesAndFills)
{
    // A circle over the right edge: the arc inside as a polyline, no fill, no chord along the edge.
    const std::vector<OfficeShape> arc = inside(boxShape(ShapeKind::Ellipse, 8000, 4000, 4000, 4000, false));
    ASSERT_EQ(arc.size(), 1u);
    EXPECT_EQ(arc[0].kind, ShapeKind::PolyLine);
    EXPECT_EQ(arc[0].FillStyle, 0);
    EXPECT_TRUE(allWithin(arc[0], Sheet));
    EXPECT_EQ(arc[0].PolyPolygon.front().X, 10000);
    EXPECT_EQ(arc[0].PolyPolygon.back().X, 10000);
    EXPECT_NEAR(arc[0].Position.X, 8000, 2); // the chords stand off the circle by 2 at most
    EXPECT_NEAR(arc[0].Size.Width, 2000, 2);

    // A filled triangle over the bottom edge: its fill clipped without a stroke, then the two
    // sides down to the edge.
    const std::vector<OfficeShape> cut = inside(boxShape(ShapeKind::PolyPolygon, 2000, 6000, 4000, 8000, true));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].kind, ShapeKind::PolyPolygon);
    EXPECT_EQ(cut[0].FillStyle, 1);
    EXPECT_EQ(cut[0].FillColor, 0xFF0000);
    EXPECT_EQ(cut[0].LineStyle, 0);
    EXPECT_EQ(cut[0].PolyPolygon.size(), 3);
    EXPECT_TRUE(allWithin(cut[0], Sheet));
    EXPECT_EQ(cut[1].kind, ShapeKind::PolyLine);
    EXPECT_EQ(cut[1].FillStyle, 0);
    EXPECT_EQ(cut[1].PolyPolygon.size(), 3);
    EXPECT_TRUE(allWithin(cut[1], Sheet));

    // Wholly inside: the shape itself; a filled square without an outline gives its fill only.
    const std::vector<OfficeShape> whole = inside(boxShape(ShapeKind::Ellipse, 1000, 1000, 2000, 2000, true));
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].kind, ShapeKind::Ellipse);
    const std::vector<OfficeShape> square = inside(boxShape(ShapeKind::Rectangle, -500, 1000, 2000, 2000, true, 0));
    ASSERT_EQ(square.size(), 1u);
    EXPECT_EQ(square[0].kind, ShapeKind::PolyPolygon);
    EXPECT_NEAR(square[0].Position.X, 0, 1e-9);
    EXPECT_NEAR(square[0].Size.Width, 1500, 1e-9);
    EXPECT_TRUE(inside(boxShape(ShapeKind::Ellipse, 20000, 0, 100, 100, true)).empty());
}

// Two sheets side by side: a line cut at the edge between them meets itself there; a symbol and
// a label go whole to the sheet of their point, one beyond the drawing's edge too; at the
// drawing's outer edges a sheet reaches a millimetre past its frame.
TEST(PlanSheets, SplitOverAGrid)
{
    const printing::SheetGrid grid{10000, 10000, 2, 1};
    OfficeShape label;
    label.kind = ShapeKind::Text;
    label.Position = {9800, 4500};
    label.Size = {3000, 500};
    const std::vector<OfficeShape> shapes{
        lineFrom(3000, 1000, 16000, 7000),                           // cut
        lineFrom(9750, 5000, 10250, 5000),                           // a cross of a symbol at 9900
        boxShape(ShapeKind::Ellipse, 9750, 4850, 300, 300, false),   // its circle
        label,                                                       // of the point at 10100
        lineFrom(-300, 200, 500, 200),                               // over the drawing's left edge
        boxShape(ShapeKind::Ellipse, -1000, 20000, 300, 300, false), // a symbol below the drawing
    };
    const std::vector<printing::SheetPlacement> placements{
        {true, {}}, {false, {9900, 5000}},  {false, {9900, 5000}}, {false, {10100, 5000}},
        {true, {}}, {false, {-850, 20150}},
    };
    const std::vector<std::vector<OfficeShape>> sheets = grid.split(shapes, placements);
    ASSERT_EQ(sheets.size(), 2u);
    ASSERT_EQ(sheets[0].size(), 5u);
    ASSERT_EQ(sheets[1].size(), 2u);
    EXPECT_EQ(sheets[0][0].lineEnd().X, 10000);
    EXPECT_EQ(sheets[1][0].lineStart().X, 10000);
    EXPECT_NEAR(sheets[0][0].lineEnd().Y, sheets[1][0].lineStart().Y, 1e-9);
    EXPECT_EQ(sheets[0][0].LineEndName, QString());
    EXPECT_EQ(sheets[1][0].LineEndName, QStringLiteral("Arrow"));
    EXPECT_EQ(sheets[0][1].Size.Width, 500); // the symbol's cross whole
    EXPECT_EQ(sheets[0][2].kind, ShapeKind::Ellipse);
    EXPECT_EQ(sheets[1][1].kind, ShapeKind::Text);
    EXPECT_EQ(sheets[0][3].lineStart().X, -100);
    EXPECT_EQ(sheets[0][3].LineStartName, QString());
    EXPECT_EQ(sheets[0][3].LineEndName, QStringLiteral("Arrow"));
    EXPECT_EQ(sheets[0][4].Position.X, -1000);
    EXPECT_EQ(grid.sheetOf({25000, -40}), 1);
}

namespace {

// A label whose box would leave its sheet's frame goes to the other side of its point, or
// against the edge when that does not serve; one inside stays.
TEST(PlanSheets, ALabelStaysInsideItsFrame)
{
    const printing::SheetGrid grid{10000, 10000, 2, 1};
    struct Case {
        OfficePoint point, box;
        double width, height;
        OfficePoint expected;
        int sheet;
    } cases[] = {
        {{9800, 5000}, {9950, 4500}, 3000, 500, {6650, 4500}, 0},    // past the right edge: left of the point
        {{200, 300}, {350, -200}, 3000, 500, {350, 300}, 0},         // above the top: below the point
        {{10100, 9900}, {10250, 9400}, 3000, 500, {10250, 9400}, 1}, // inside the second sheet
        {{5000, 100}, {3000, -200}, 4000, 600, {3000, 0}, 0},        // centred over the top: at the edge
    };
    for (const Case& c : cases) {
        OfficeShape label;
        label.kind = ShapeKind::Text;
        label.Position = c.box;
        label.Size = {c.width, c.height};
        const std::vector<std::vector<OfficeShape>> sheets = grid.split({label}, {{false, c.point}});
        ASSERT_EQ(sheets[size_t(c.sheet)].size(), 1u);
        const OfficeShape& placed = sheets[size_t(c.sheet)][0];
        EXPECT_EQ(placed.Position.X, c.expected.X) << c.point.X << " " << c.point.Y;
        EXPECT_EQ(placed.Position.Y, c.expected.Y) << c.point.X << " " << c.point.Y;
    }
}

} // namespace
