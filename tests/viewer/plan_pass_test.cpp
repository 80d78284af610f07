// The drawing pass on the recording surface: what it draws, where, and in which state.
#include "viewer/plan_pass.h"

#include "drawing/drawing_test_records.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace kvx;
using platform::PenStyle;
using platform::RecordingSurface;
using Kind = RecordingSurface::Kind;
using test::at;
using test::line;
using viewer::PassInput;
using viewer::PassResult;
using viewer::PlanDrawing;

namespace {

constexpr qint32 Red = 0x0000FF;
constexpr qint32 Highlight = 0xFF8080;

drawing::PointRecord styled(double x, double y, const char* contour, const char* name = "", const char* symbol = "")
{
    drawing::PointRecord p = at(x, y, contour, symbol);
    p.Designation = QString::fromUtf8(name);
    p.LineStyle = QStringLiteral("сплошная");
    p.LineColour = QStringLiteral("красный");
    p.SymbolColour = QStringLiteral("красный");
    return p;
}

drawing::LineRecord styledLine(double x1, double y1, double x2, double y2, const char* style)
{
    drawing::LineRecord l = line(x1, y1, x2, y2);
    l.LineStyle = QString::fromUtf8(style);
    l.LineColour = QStringLiteral("красный");
    return l;
}

// A surface 1000 x 600 pixels at 15 twips a pixel.
class Pass : public testing::Test {
protected:
    void run()
    {
        surface.commands.clear();
        plan.DrawViewerContents(surface, points, lines, in, out);
    }
    std::vector<RecordingSurface::Command> of(Kind k) const { return surface.of(k); }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& c : of(Kind::Text))
            t << c.text;
        return t;
    }
    double width() const { return surface.scaleRight() - surface.scaleLeft(); }
    double height() const { return surface.scaleTop() - surface.scaleBottom(); }

    RecordingSurface surface{15000, 9000};
    PlanDrawing plan;
    PassInput in;
    PassResult out;
    drawing::PointArray points;
    drawing::LineArray lines;
};

void expectLine(const RecordingSurface::Command& c, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(c.x1, x1, 1e-9);
    EXPECT_NEAR(c.y1, y1, 1e-9);
    EXPECT_NEAR(c.x2, x2, 1e-9);
    EXPECT_NEAR(c.y2, y2, 1e-9);
}

} // namespace

// Consecutive points of one contour designation are joined, the last of a contour to nothing;
// each contour's label stands at the centre of its box, a contour of one point at the point.
TEST_F(Pass, ContoursJoinTheirPointsAndLabelTheirBoxes)
{
    points = {styled(0, 0, "A"), styled(10, 0, "A"), styled(10, 10, "A"), styled(20, 5, "B")};
    run();
    const auto segments = of(Kind::Line);
    ASSERT_EQ(segments.size(), 2u);
    expectLine(segments[0], 0, 0, 0, 10); // A1-A2, drawn at (Y, X)
    expectLine(segments[1], 0, 10, 10, 10);
    EXPECT_EQ(segments[0].colour, Red);
    EXPECT_EQ(points[0].LineEndIndex, 1);
    EXPECT_EQ(points[1].LineEndIndex, 2);
    EXPECT_EQ(points[2].LineEndIndex, 0);
    const auto labels = of(Kind::Text);
    ASSERT_EQ(texts(), QStringList({"A", "B"}));
    EXPECT_DOUBLE_EQ(labels[0].x1, 5);
    EXPECT_DOUBLE_EQ(labels[0].y1, 5);
    EXPECT_DOUBLE_EQ(labels[1].x1, 5);
    EXPECT_DOUBLE_EQ(labels[1].y1, 20);
    EXPECT_EQ(labels[0].colour, 0); // black, set at the start of the pass
    EXPECT_TRUE(labels[0].endLine);

    // Two points of different contours: no segment, each label at its point.
    points = {styled(0, 0, "A"), styled(10, 0, "B")};
    run();
    EXPECT_TRUE(of(Kind::Line).empty());
    EXPECT_EQ(texts(), QStringList({"A", "B"}));
}

// A single point is centred in a view 1 m high and as wide as the surface's proportions make
// it, with no segment and no contour label; its mark, label and symbol are drawn.
TEST_F(Pass, OnePointFillsAViewOneMetreHigh)
{
    points = {styled(100, 200, "A", "н1", "окружн.")};
    in.labelsShown = true;
    run();
    EXPECT_NEAR(height(), 1, 1e-9);
    EXPECT_NEAR(width(), 1.1 * 15000 / 9000, 1e-9);
    EXPECT_NEAR((surface.scaleLeft() + surface.scaleRight()) / 2, 200, 1e-9);
    EXPECT_NEAR((surface.scaleTop() + surface.scaleBottom()) / 2, 100, 1e-9);
    EXPECT_GT(surface.scaleTop(), surface.scaleBottom());
    EXPECT_NEAR(out.u, width() / 15000 * 50, 1e-12);
    EXPECT_TRUE(of(Kind::Line).empty());
    EXPECT_EQ(texts(), QStringList({" ", "н1"})); // the point's label, no contour label
    ASSERT_EQ(of(Kind::Pixel).size(), 1u);
    EXPECT_EQ(of(Kind::Pixel)[0].x1, 200);
    ASSERT_EQ(of(Kind::Circle).size(), 1u);
    EXPECT_DOUBLE_EQ(of(Kind::Circle)[0].radius, out.u);
}

// Zoom and scroll bars move the world window the view rule gives.
TEST_F(Pass, ZoomAndScrollBarsPlaceTheView)
{
    points = {styled(0, 0, "A"), styled(60, 100, "A")};
    run();
    const double spanY = out.ScrollSpanWidth;
    const double spanX = out.ScrollSpanHeight;
    const double left = surface.scaleLeft();
    EXPECT_NEAR(width(), spanY, 1e-9);
    EXPECT_NEAR(spanY / spanX, 15000.0 / 9000, 1e-9); // fitted to the surface
    EXPECT_NEAR(out.ExtentMaxY - out.ExtentMinY, spanY / 1.1, 1e-9);

    in.ZoomFactor = 0.5f;
    run();
    EXPECT_NEAR(width(), 0.5 * spanY, 1e-9);
    EXPECT_NEAR(height(), 0.5 * spanX, 1e-9);
    EXPECT_DOUBLE_EQ(out.ScrollSpanWidth, spanY);
    EXPECT_DOUBLE_EQ(out.ScrollSpanHeight, spanX);

    in.ZoomFactor = 2;
    in.HS1.value = 1000;
    run();
    EXPECT_DOUBLE_EQ(out.ScrollSpanWidth, 2 * spanY);
    EXPECT_NEAR(surface.scaleLeft() - (left - spanY / 2), 2 * spanY, 1e-9); // one span right

    in.HS1.value = 0;
    in.ZoomFactor = 1;
    in.VS1.value = 500; // down the bar: content further down
    run();
    EXPECT_NEAR((surface.scaleTop() + surface.scaleBottom()) / 2, 30 - spanX / 2, 1e-9);
}

// Nothing to draw: the surface is cleared and the extent and spans stay; a registered raster
// alone is the extent, fitted, and is painted into its world rectangle.
TEST_F(Pass, EmptyDrawingAndRasterAlone)
{
    points = {styled(0, 0, "A"), styled(60, 100, "A")};
    run();
    const PassResult before = out;
    points.clear();
    run();
    ASSERT_EQ(surface.commands.size(), 1u);
    EXPECT_EQ(surface.commands[0].kind, Kind::Clear);
    EXPECT_EQ(out.ScrollSpanWidth, before.ScrollSpanWidth);
    EXPECT_EQ(out.ExtentMaxX, before.ExtentMaxX);

    document::RasterRecord raster;
    raster.Registered = true;
    raster.WorldMinX = 100;
    raster.WorldMaxX = 200;
    raster.WorldMinY = 300;
    raster.WorldMaxY = 500;
    const QImage picture(4, 2, QImage::Format_RGB32);
    in.raster = &raster;
    in.picture = &picture;
    run();
    ASSERT_EQ(of(Kind::Picture).size(), 1u);
    expectLine(of(Kind::Picture)[0], 300, 200, 500, 100);
    EXPECT_DOUBLE_EQ(out.ExtentMinY, 300);
    EXPECT_DOUBLE_EQ(out.ExtentMaxY, 500);
    EXPECT_DOUBLE_EQ(out.ExtentMinX, 90); // 100 m high widened to 9000 / 15000 of 200 m
    EXPECT_DOUBLE_EQ(out.ExtentMaxX, 210);

    raster.Registered = false; // an unregistered record is no background
    run();
    EXPECT_EQ(surface.commands.size(), 1u);
}

// Each line style: its pen styles, parallel lines and arrow heads, and the pen left solid and
// one pixel wide.
TEST_F(Pass, LineStyles)
{
    struct Case {
        const char* style;
        std::vector<PenStyle> lines;
    };
    const Case cases[] = {
        {"нет", {}},
        {"", {}},
        {"сплошная", {PenStyle::Solid}},
        {"пунктирная", {PenStyle::Dot}},
        {"длин.пунктир", {PenStyle::Dash}},
        {"шир.пунктир", {PenStyle::Dot, PenStyle::Dot}},
        {"пунктир 1 т.", {PenStyle::DashDot}},
        {"пунктир 2 т.", {PenStyle::DashDotDot}},
        {"двойная", {PenStyle::Solid, PenStyle::Solid}},
        {"дв.пунктир", {PenStyle::Dot, PenStyle::Dot}},
        {"стрелка влево", {PenStyle::Solid, PenStyle::Solid, PenStyle::Solid, PenStyle::Solid}},
        {"Стрелка Вправо", {PenStyle::Solid, PenStyle::Solid, PenStyle::Solid, PenStyle::Solid}},
        {"другая...", {PenStyle::Solid}},
    };
    for (const Case& c : cases) {
        surface.commands.clear();
        plan.DrawStyledSegment(surface, styledLine(0, 0, 10, 5, c.style), 1, false);
        const auto drawn = of(Kind::Line);
        ASSERT_EQ(drawn.size(), c.lines.size()) << c.style;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].penStyle, c.lines[i]) << c.style;
            EXPECT_EQ(drawn[i].penWidth, 1) << c.style;
        }
        EXPECT_EQ(surface.penStyle(), PenStyle::Solid) << c.style;
        EXPECT_EQ(surface.penWidth(), 1) << c.style;
    }
    // The wide dotted line is doubled one twip over.
    surface.commands.clear();
    plan.DrawStyledSegment(surface, styledLine(0, 0, 10, 5, "шир.пунктир"), 50, false);
    expectLine(of(Kind::Line)[1], 1, 1, 6, 11);
}

// A width in millimetres becomes pixels at 72 to the inch, within 1 ... 32767.
TEST_F(Pass, LineWidthsInMillimetres)
{
    struct Case {
        const char* style;
        int pixels;
    };
    const Case cases[] = {{"1", 3},          {"0,5", 1}, {",5", 1},       {"0.25", 1}, {"2", 6},
                          {"100000", 32767}, {"-2", 1},  {"сплошная", 1}, {" 1,5 ", 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(viewer::linePlan(QString::fromUtf8(c.style)).penWidth, c.pixels) << c.style;
        surface.commands.clear();
        plan.DrawStyledSegment(surface, styledLine(0, 0, 10, 5, c.style), 1, false);
        ASSERT_EQ(of(Kind::Line).size(), 1u);
        EXPECT_EQ(of(Kind::Line)[0].penWidth, c.pixels) << c.style;
        EXPECT_EQ(surface.penWidth(), 1);
    }
}

// The arrow head is an open triangle at the end the style names, sized in metres.
TEST_F(Pass, ArrowHeads)
{
    struct Case {
        const char* style;
        double tipX, tipY, c1X, c1Y, c3X, c3Y;
    };
    const Case cases[] = {
        {"СТРЕЛКА ВПРАВО", 10, 5, 9.5, 3.5, 8.5, 5.5},
        {"СТРЕЛКА ВЛЕВО", 0, 0, 0.5, 1.5, 1.5, -0.5},
    };
    for (const Case& c : cases) {
        surface.commands.clear();
        plan.DrawStyledSegment(surface, styledLine(0, 0, 10, 5, c.style), 1, false);
        const auto drawn = of(Kind::Line);
        ASSERT_EQ(drawn.size(), 4u);
        expectLine(drawn[0], 0, 0, 5, 10);
        expectLine(drawn[1], c.c1Y, c.c1X, c.tipY, c.tipX); // corner 1 to the tip
        expectLine(drawn[2], c.c3Y, c.c3X, c.c1Y, c.c1X);   // corner 3 to corner 1
        expectLine(drawn[3], c.c3Y, c.c3X, c.tipY, c.tipX);
    }
    // A segment of no length: the head collapses into its tip.
    surface.commands.clear();
    plan.DrawStyledSegment(surface, styledLine(3, 4, 3, 4, "стрелка вправо"), 1, false);
    for (const auto& l : of(Kind::Line))
        expectLine(l, 4, 3, 4, 3);
}

// A double line is two parallels 0.7 u to either side; the segment itself stays undrawn.
TEST_F(Pass, DoubleLines)
{
    surface.commands.clear();
    plan.DrawStyledSegment(surface, styledLine(0, 0, 10, 0, "двойная"), 2, false);
    const auto drawn = of(Kind::Line);
    ASSERT_EQ(drawn.size(), 2u);
    expectLine(drawn[0], 1.4, 0, 1.4, 10);   // east of it
    expectLine(drawn[1], -1.4, 0, -1.4, 10); // west of it
}

// The length of a connection line is written at its midpoint while labels are shown, whatever
// its style; contour segments never get one.
TEST_F(Pass, LengthLabels)
{
    drawing::LineRecord l = styledLine(0, 0, 0.5, 0, "нет");
    l.LabelLength = true;
    plan.DrawStyledSegment(surface, l, 1, true);
    EXPECT_TRUE(of(Kind::Line).empty());
    ASSERT_EQ(of(Kind::Pixel).size(), 1u);
    EXPECT_DOUBLE_EQ(of(Kind::Pixel)[0].y1, 0.25);
    ASSERT_EQ(of(Kind::Text).size(), 1u);
    const auto label = of(Kind::Text)[0];
    EXPECT_EQ(label.text, "0,50 ");
    EXPECT_EQ(label.colour, Red);
    EXPECT_DOUBLE_EQ(label.x1, 0);
    EXPECT_DOUBLE_EQ(label.y1, 0.25);
    EXPECT_TRUE(label.endLine);

    surface.commands.clear();
    plan.DrawStyledSegment(surface, l, 1, false);
    EXPECT_TRUE(of(Kind::Text).empty());

    EXPECT_EQ(viewer::lengthLabel(1234.125), "1234,12 ");
    EXPECT_EQ(viewer::lengthLabel(0), "0,00 ");

    // In a pass the contour label after it takes the label's colour.
    points = {styled(0, 0, "A"), styled(10, 0, "A")};
    lines = {l};
    in.labelsShown = true;
    run();
    const auto all = of(Kind::Text);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].text, "0,50 ");
    EXPECT_EQ(all[1].text, "A");
    EXPECT_EQ(all[1].colour, Red);
}

// The shapes of the point symbols, in u around the point, and the radius circles in metres.
TEST_F(Pass, PointSymbols)
{
    struct Shape {
        Kind kind;
        double size; // a circle's radius, a box's half-size
        bool filled;
    };
    struct Case {
        const char* symbol;
        std::vector<Shape> shapes;
        double radius; // of the radius circle
        double half;   // what the highlight is sized by
    };
    const Case cases[] = {
        {"окружн.", {{Kind::Circle, 1, false}}, 0, 1},
        {"окруж. 1 мм с точкой", {{Kind::Circle, 2.0 / 3, false}}, 0, 1},
        {"окруж. 1 мм с точкой 2", {{Kind::Circle, 1, false}}, 2, 1},
        {"окружн. зал.", {{Kind::Circle, 1, true}}, 0, 1},
        {"окружн. зал. 1 мм", {{Kind::Circle, 2.0 / 3, true}}, 0, 1},
        {"окружн. зал. 3 мм", {{Kind::Circle, 2, true}}, 0, 1.2},
        {"кв.зал. 2 мм", {{Kind::Box, 1, true}}, 0, 1},
        {"квадрат 2 мм", {{Kind::Box, 1, false}}, 0, 1},
        {"квадр. 2 мм с точкой", {{Kind::Box, 1, false}}, 0, 1},
        {"квадрат 3 мм", {{Kind::Box, 1.5, false}}, 0, 1.5},
        {"кв.зал. 3 мм 2,5", {{Kind::Box, 1.5, true}}, 2.5, 1.5},
        {"квадрат пол.",
         {{Kind::Box, 1.5, true}, {Kind::Line, 1.2, false}, {Kind::Line, 1.2, false}, {Kind::Line, 1.2, false}},
         0,
         1.2},
        {"точка", {}, 0, 1},
        {"станция", {{Kind::Line, 2, false}, {Kind::Line, 2, false}, {Kind::Circle, 1, false}}, 0, 1},
        {"треуг. вверх", {{Kind::Line, 1.5, false}, {Kind::Line, 1.5, false}, {Kind::Line, 1.5, false}}, 0, 1.5},
        {"треуг. 3 мм с точкой",
         {{Kind::Line, 1.5, false}, {Kind::Line, 1.5, false}, {Kind::Line, 1.5, false}},
         0,
         1.5},
        {"треуг. зал. вверх", {{Kind::Line, 1.2, false}, {Kind::Line, 1.2, false}, {Kind::Line, 1.2, false}}, 0, 1.2},
        {"треуг. вниз", {{Kind::Line, 1.5, false}, {Kind::Line, 1.5, false}, {Kind::Line, 1.5, false}}, 0, 1.5},
        {"нет", {}, 0, 1},
        {"", {}, 0, 1},
        {"5", {}, 5, 1},
    };
    for (const Case& c : cases) {
        const viewer::SymbolPlan p = viewer::symbolPlan(QString::fromUtf8(c.symbol));
        EXPECT_DOUBLE_EQ(p.radius, c.radius) << c.symbol;
        EXPECT_DOUBLE_EQ(p.half, c.half) << c.symbol;
        surface.commands.clear();
        viewer::drawSymbolShape(surface, p.shape, 0, 0, 1, Red);
        ASSERT_EQ(surface.commands.size(), c.shapes.size()) << c.symbol;
        for (size_t i = 0; i < c.shapes.size(); ++i) {
            const auto& got = surface.commands[i];
            const Shape& want = c.shapes[i];
            EXPECT_EQ(got.kind, want.kind) << c.symbol << " " << i;
            if (want.kind == Kind::Circle)
                EXPECT_DOUBLE_EQ(got.radius, want.size) << c.symbol;
            else
                EXPECT_DOUBLE_EQ(std::max({std::abs(got.x1), std::abs(got.y1), std::abs(got.x2), std::abs(got.y2)}),
                                 want.size)
                    << c.symbol << " " << i;
            EXPECT_EQ(got.filled, want.filled) << c.symbol << " " << i;
            EXPECT_EQ(got.colour, c.shapes.size() == 4 && i > 0 ? 0xFFFFFF : Red) << c.symbol << " " << i;
        }
        EXPECT_FALSE(surface.fillSolid()) << c.symbol;
    }
    // Triangles stand on their base with the point midway to the apex.
    surface.commands.clear();
    viewer::drawSymbolShape(surface, viewer::SymbolShape::TriangleUp, 0, 0, 1, Red);
    expectLine(surface.commands[0], -1.5, -1.5, 1.5, -1.5);
    expectLine(surface.commands[1], -1.5, -1.5, 0, 1.5);
    surface.commands.clear();
    viewer::drawSymbolShape(surface, viewer::SymbolShape::TriangleDown, 0, 0, 1, Red);
    expectLine(surface.commands[1], -1.5, 1.5, 0, -1.5);
}

// In a pass the shapes keep their size on the screen at every zoom; radius circles do not.
TEST_F(Pass, ShapesKeepTheirScreenSizeRadiusCirclesScale)
{
    points = {styled(0, 0, "A", "", "окружн. 5"), styled(60, 100, "A", "", "нет")};
    double u1 = 0;
    for (float zoom : {1.0f, 0.5f}) {
        in.ZoomFactor = zoom;
        run();
        const auto circles = of(Kind::Circle);
        ASSERT_EQ(circles.size(), 2u);
        EXPECT_DOUBLE_EQ(circles[0].radius, out.u);
        EXPECT_DOUBLE_EQ(circles[1].radius, 5);
        EXPECT_NEAR(circles[0].radius / width(), 50.0 / 15000, 1e-12);
        if (zoom == 1)
            u1 = out.u;
        else
            EXPECT_NEAR(out.u, u1 / 2, 1e-12);
    }
    // Every point has its mark in its symbol colour, first.
    EXPECT_EQ(of(Kind::Pixel).size(), 2u);
    EXPECT_EQ(of(Kind::Pixel)[0].colour, Red);
}

// Point labels while labels are shown: a blank, then the designation as it stands, in the
// symbol colour, italic or underlined by the point's flags; the flags are off afterwards.
TEST_F(Pass, PointLabels)
{
    points = {styled(0, 0, "A", " н1 "), styled(10, 0, "B", "н2")};
    points[0].LabelItalic = true;
    points[1].LabelUnderline = true;
    points[1].SymbolColour = QStringLiteral("синий");
    in.labelsShown = true;
    run();
    const auto t = of(Kind::Text);
    ASSERT_EQ(texts(), QStringList({"A", "B", " ", " н1 ", " ", "н2"}));
    EXPECT_FALSE(t[2].endLine);
    EXPECT_TRUE(t[3].endLine);
    EXPECT_TRUE(t[3].italic);
    EXPECT_FALSE(t[3].underline);
    EXPECT_EQ(t[3].colour, Red);
    EXPECT_FALSE(t[4].italic);
    EXPECT_TRUE(t[5].underline);
    EXPECT_FALSE(t[5].italic);
    EXPECT_EQ(t[5].colour, 0x7F0000);
    EXPECT_DOUBLE_EQ(t[5].x1, 0); // from the point's mark
    EXPECT_DOUBLE_EQ(t[5].y1, 10);
    EXPECT_FALSE(surface.italic());
    EXPECT_FALSE(surface.underline());

    in.labelsShown = false;
    run();
    EXPECT_EQ(texts(), QStringList({"A", "B"})); // contour labels stay
}

// Contour labels are trimmed, and shortened to their last cadastral part when asked.
TEST_F(Pass, ShortCadastralNumbers)
{
    struct Case {
        const char* text;
        bool shorten;
        const char* label;
    };
    const Case cases[] = {
        {"11:22:33:44", true, ":44"},
        {"11:22:33:44", false, "11:22:33:44"},
        {" 12 ", true, "12"},
        {" 12 ", false, "12"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(viewer::TextFromLastColon(text, c.shorten), QString::fromUtf8(c.label));
        EXPECT_EQ(text, QString::fromUtf8(c.text).trimmed());
    }
    points = {styled(0, 0, "11:22:33:44"), styled(10, 0, "11:22:33:44")};
    in.shortNumbers = true;
    run();
    EXPECT_EQ(texts(), QStringList({":44"}));
}

// The selected point is circled and crossed by its own symbol's size, the selected line
// doubled in width with its ends circled, and the status describes them with decimal commas.
TEST_F(Pass, Selection)
{
    points = {styled(5000.125, 2000, "A", " н1 ", "квадрат 3 мм"), styled(5010, 2000, "A")};
    lines = {styledLine(5000, 2000, 5005, 2010, "сплошная")};
    in.SelectedPoint = 0;
    run();
    const double r = 1.5 * out.u;
    auto circles = of(Kind::Circle);
    ASSERT_FALSE(circles.empty());
    EXPECT_EQ(circles.back().colour, Highlight);
    EXPECT_DOUBLE_EQ(circles.back().radius, 1.5 * r);
    auto drawn = of(Kind::Line);
    expectLine(drawn[drawn.size() - 2], 2000 - 4 * r, 5000.125, 2000 + 4 * r, 5000.125);
    EXPECT_EQ(drawn.back().colour, Highlight);
    EXPECT_EQ(out.selectionStatus, "Точка №н1: x = 5000,125; y = 2000");

    struct Case {
        int selected;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {2, 5000, 2000, 5005, 2010},     // above the last point: line record 0
        {0, 5000.125, 2000, 5010, 2000}, // the contour segment from point 0
    };
    for (const Case& c : cases) {
        in.SelectedPoint = -1;
        in.SelectedLine = c.selected;
        run();
        drawn = of(Kind::Line);
        const auto& h = drawn.back();
        EXPECT_EQ(h.colour, Highlight);
        EXPECT_EQ(h.penWidth, 2);
        expectLine(h, c.y1, c.x1, c.y2, c.x2);
        circles = of(Kind::Circle);
        ASSERT_GE(circles.size(), 2u);
        EXPECT_DOUBLE_EQ(circles.back().radius, out.u);
        EXPECT_EQ(surface.penWidth(), 1);
    }
    EXPECT_EQ(out.selectionStatus, "Линия: x1 = 5000,125; y1 = 2000; x2 = 5010; y2 = 2000");

    // A selection that names nothing draws nothing and leaves the status empty.
    in.SelectedLine = 99;
    run();
    EXPECT_TRUE(out.selectionStatus.isEmpty());
}

// No style text stops the pass: unknown names and colours draw as the rules give.
TEST_F(Pass, UnreadableStylesStillDraw)
{
    points = {styled(0, 0, "A", "1", "что-то"), styled(1e9, -1e9, "A", "2", "кв.зал. 3 мм")};
    points[0].LineStyle = QStringLiteral("бог знает");
    points[0].LineColour = QStringLiteral("-5");
    points[1].SymbolColour = QStringLiteral("зелёненький");
    run();
    ASSERT_EQ(of(Kind::Line).size(), 1u);
    EXPECT_EQ(of(Kind::Line)[0].colour, 0);
    EXPECT_EQ(of(Kind::Box).size(), 1u);
    EXPECT_EQ(of(Kind::Box)[0].colour, 0);
}
