// The drawing primitives on a recording page: the symbols (unknown and empty names, the radius
// replacing the size, the orders of "станция" and "треуг. 3 мм с точкой"), the line styles with
// their widths and dashes, a line drawn backwards, the length label and its rotation, the text's
// rotation, and the pictures of a document each under its own name.

#include "printing/office_drawing.h"

#include "odf_fixture.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::printing;
using kvx::test::S;

// Calls PointOO, LineOO, TextOO and PictureOO on a page that only collects OfficeShape records,
// then compares the fields of those records with expected values. Coordinates, sizes and line
// widths are in hundredths of a millimetre, with Y growing downwards. The fixture owns one
// document and one page, and gtest builds both afresh for each test. The helpers empty the page
// before they draw, so a shape count belongs to one call; tests that call the primitives directly
// clear the page themselves where it matters. Both helpers return references into the page, which
// go stale at the next clear, so results needed for longer are copied.
class Primitives : public ::testing::Test {
protected:
    OfficeDrawingDocument doc;
    RecordingPage page;

    std::vector<OfficeShape>& point(const char* name, double dRad = 0)
    {
        page.shapes.clear();
        PointOO(doc, page, 1000, 2000, S(name), S("красный"), dRad, nullptr);
        return page.shapes;
    }
    // Takes the first shape, so the style must draw at least one; "нет" without a label draws none
    // and has to go through LineOO directly. For the double styles the first shape is the axis.
    const OfficeShape& line(const char* style, double x1 = 0, double y1 = 0, double x2 = 1000, double y2 = 500)
    {
        page.shapes.clear();
        // The three values before the null pointer switch the length label off and give its
        // character height and the length to print.
        LineOO(doc, page, x1, y1, x2, y2, S(style), S("синий"), false, 0, 0, nullptr);
        return page.shapes.front();
    }
};

namespace {

constexpr qint32 ShapeRed = 0xFF0000;

// Holds for the symbols, lines, length labels and pictures alike, so it is kept in one place. The
// checks are not fatal: a wrong field is reported here and the calling test goes on.
void expectCommon(const OfficeShape& s)
{
    EXPECT_EQ(s.TextWrap, 1);
    EXPECT_EQ(s.AnchorType, 2);
    EXPECT_EQ(s.LayerID, 1);
    EXPECT_EQ(s.LayerName, "Heaven");
}

} // namespace

// Each of the 17 symbols: its base shape at its size in mm, centred on the point, filled or not.
TEST_F(Primitives, SymbolsByTheTable)
{
    struct Case {
        const char* name;
        ShapeKind kind;
        // Full side or diameter, not the half.
        double mm;
        int fill;
        // Shapes in the whole symbol; the loop compares just the first of them with the row, and
        // the second ones are checked after it.
        size_t shapes;
    };
    // Twelve of the symbols; the station and the four triangles are made up differently and have
    // their checks in the tests below. The upper-case row shows that letter case does not matter
    // in a name.
    const Case cases[] = {
        {"окружн.", ShapeKind::Ellipse, 1.5, 0, 1},
        {"окружн. зал.", ShapeKind::Ellipse, 1.5, 1, 1},
        {"квадрат 2 мм", ShapeKind::Rectangle, 2, 0, 1},
        {"кв.зал. 2 мм", ShapeKind::Rectangle, 2, 1, 1},
        {"КВАДРАТ 3 ММ", ShapeKind::Rectangle, 3, 0, 1},
        {"кв.зал. 3 мм", ShapeKind::Rectangle, 3, 1, 1},
        {"точка", ShapeKind::Ellipse, 0.6, 1, 1},
        {"квадрат пол.", ShapeKind::Rectangle, 3, 1, 2},
        {"окружн. зал. 3 мм", ShapeKind::Ellipse, 3, 1, 1},
        {"окружн. зал. 1 мм", ShapeKind::Ellipse, 1, 1, 1},
        {"квадр. 2 мм с точкой", ShapeKind::Rectangle, 2, 0, 2},
        {"окруж. 1 мм с точкой", ShapeKind::Ellipse, 1, 0, 2},
    };
    for (const Case& c : cases) {
        const std::vector<OfficeShape>& s = point(c.name);
        // Must stop the test, since s[0] below would read past the end of an empty page.
        ASSERT_EQ(s.size(), c.shapes) << c.name;
        EXPECT_EQ(s[0].kind, c.kind) << c.name;
        // One millimetre is 100 units, so half a size is 50 times mm: at 1.5 mm the corner is
        // (925, 1925) and the size 150 by 150.
        EXPECT_EQ(s[0].Position, MakePoint(1000 - 50 * c.mm, 2000 - 50 * c.mm)) << c.name;
        EXPECT_EQ(s[0].Size, MakeSize(100 * c.mm, 100 * c.mm)) << c.name;
        EXPECT_EQ(s[0].FillStyle, c.fill) << c.name;
        // The fill colour is set for unfilled symbols too; FillStyle alone decides whether it
        // shows.
        EXPECT_EQ(s[0].FillColor, ShapeRed) << c.name;
        EXPECT_EQ(s[0].LineColor, ShapeRed) << c.name;
        EXPECT_EQ(s[0].LineWidth, 20) << c.name;
        EXPECT_EQ(s[0].LineStyle, 1) << c.name;
        expectCommon(s[0]);
    }
    // The dot of the two symbols "с точкой" lies in the centre.
    const OfficeShape dot = point("окруж. 1 мм с точкой")[1];
    // A dot of 0.3 mm: 30 units wide, so its corner is 15 before the centre.
    EXPECT_EQ(dot.Position, MakePoint(985, 1985));
    EXPECT_EQ(dot.Size, MakeSize(30, 30));
    EXPECT_EQ(dot.FillStyle, 1);
    // The half square: a white triangle without outline over the lower half.
    const OfficeShape half = point("квадрат пол.")[1];
    EXPECT_EQ(half.kind, ShapeKind::PolyPolygon);
    // The square spans 850 to 1150 across and 1850 to 2150 down. The corners are top right, bottom
    // right and bottom left, so red remains above the diagonal. This works only because the
    // triangle is drawn after the square.
    EXPECT_EQ(half.PolyPolygon, (QList<OfficePoint>{{1150, 1850}, {1150, 2150}, {850, 2150}}));
    EXPECT_EQ(half.FillColor, 0xFFFFFF);
    EXPECT_EQ(half.LineStyle, 0);
}

// PointOO does not read a radius out of a name: "окружн. 2" is as unknown to it as "ромб", and the
// radius has to come as dRad. Passing one must not turn an unknown name into a plain circle
// either.
TEST_F(Primitives, NamesOutsideTheTableDrawNothing)
{
    for (const char* name : {"нет", "", "радиус...", "ромб", "окружн. 2"}) {
        EXPECT_TRUE(point(name).empty()) << name;
        EXPECT_TRUE(point(name, 500).empty()) << name;
    }
}

// dRad replaces the size of circles and squares; triangles keep theirs.
TEST_F(Primitives, RadiusReplacesTheSize)
{
    const OfficeShape square = point("квадрат 3 мм", 400)[0];
    EXPECT_EQ(square.kind, ShapeKind::Rectangle);
    // The radius counts as half the side: 1000 - 400 gives 600, and the side is 800.
    EXPECT_EQ(square.Position, MakePoint(600, 1600));
    EXPECT_EQ(square.Size, MakeSize(800, 800));
    const OfficeShape dot = point("точка", 400)[0];
    EXPECT_EQ(dot.kind, ShapeKind::Ellipse);
    EXPECT_EQ(dot.Size, MakeSize(800, 800));
    EXPECT_EQ(dot.FillStyle, 1);
    const std::vector<OfficeShape>& triangle = point("треуг. вверх", 400);
    ASSERT_EQ(triangle.size(), 1u);
    // Still the 3 mm triangle, 150 units to each side of the point, whatever radius is passed.
    EXPECT_EQ(triangle[0].Position, MakePoint(850, 1850));
    EXPECT_EQ(triangle[0].Size, MakeSize(300, 300));
    EXPECT_EQ(triangle[0].PolyPolygon, (QList<OfficePoint>{{1000, 1850}, {1150, 2150}, {850, 2150}}));
    EXPECT_EQ(triangle[0].FillStyle, 0);
}

// The index is the drawing order, and later shapes cover earlier ones. The station's white disc
// hides the middle of the cross and the red dot goes on top of it. The dotted triangle has its dot
// first, which stays visible because the triangle over it is not filled.
TEST_F(Primitives, StationAndDottedTriangleOrders)
{
    const std::vector<OfficeShape> station = point("станция");
    ASSERT_EQ(station.size(), 4u);
    EXPECT_EQ(station[0].kind, ShapeKind::Line);
    // Each arm reaches 250 units from the centre, 100 beyond the edge of the disc of radius 150.
    EXPECT_EQ(station[0].lineStart(), MakePoint(750, 2000));
    EXPECT_EQ(station[0].lineEnd(), MakePoint(1250, 2000));
    EXPECT_EQ(station[1].lineStart(), MakePoint(1000, 1750));
    EXPECT_EQ(station[1].lineEnd(), MakePoint(1000, 2250));
    EXPECT_EQ(station[2].kind, ShapeKind::Ellipse);
    EXPECT_EQ(station[2].Size, MakeSize(300, 300));
    EXPECT_EQ(station[2].FillStyle, 1);
    EXPECT_EQ(station[2].FillColor, 0xFFFFFF);
    EXPECT_EQ(station[2].LineColor, ShapeRed);
    EXPECT_EQ(station[3].kind, ShapeKind::Ellipse);
    EXPECT_EQ(station[3].Size, MakeSize(60, 60));
    EXPECT_EQ(station[3].FillColor, ShapeRed);

    const std::vector<OfficeShape> dotted = point("треуг. 3 мм с точкой");
    ASSERT_EQ(dotted.size(), 2u);
    EXPECT_EQ(dotted[0].kind, ShapeKind::Ellipse);
    EXPECT_EQ(dotted[0].Size, MakeSize(30, 30));
    EXPECT_EQ(dotted[0].FillStyle, 1);
    EXPECT_EQ(dotted[1].kind, ShapeKind::PolyPolygon);
    EXPECT_EQ(dotted[1].FillStyle, 0);

    const std::vector<OfficeShape> down = point("треуг. вниз");
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].PolyPolygon, (QList<OfficePoint>{{1000, 2150}, {850, 1850}, {1150, 1850}}));
    const std::vector<OfficeShape> filled = point("треуг. зал. вверх");
    ASSERT_EQ(filled.size(), 1u);
    // The filled triangle is 2 mm, not 3 mm like the outlined ones, hence 100 units to each side.
    EXPECT_EQ(filled[0].Position, MakePoint(900, 1900));
    EXPECT_EQ(filled[0].Size, MakeSize(200, 200));
    EXPECT_EQ(filled[0].FillStyle, 1);
    EXPECT_EQ(filled[0].FillColor, ShapeRed);
}

// The eleven styles and the widths read from other texts.
TEST_F(Primitives, LineStyles)
{
    struct Case {
        const char* style;
        // Empty means that LineWidth must stay unset, which differs from a width of 0.
        std::optional<double> width;
        int lineStyle;
        std::optional<LineDash> dash;
        const char* start;
        const char* end;
    };
    // After its first value a dash lists dots, dot length, dashes, dash length and gap: "пунктир 2
    // т." has two dots of 11, one dash of 111 and gaps of 44. Numeric styles are millimetres with
    // comma or point, blanks around them and a missing leading zero allowed, so ",3" gives 30.
    // Text that yields no usable width, "-2" included, still draws a solid line.
    const Case cases[] = {
        {"сплошная", 20, 1, {}, "", ""},
        {"ПУНКТИРНАЯ", 20, 2, LineDash{1, 1, 111, 0, 0, 56}, "", ""},
        {"длин.пунктир", 30, 2, LineDash{1, 1, 222, 0, 0, 83}, "", ""},
        {"шир.пунктир", 80, 2, LineDash{1, 1, 389, 0, 0, 139}, "", ""},
        {"пунктир 1 т.", 20, 2, LineDash{1, 1, 11, 1, 111, 56}, "", ""},
        {"пунктир 2 т.", 20, 2, LineDash{1, 2, 11, 1, 111, 44}, "", ""},
        {"стрелка вправо", 20, 1, {}, "", "Arrow"},
        {"стрелка влево", 20, 1, {}, "Arrow", ""},
        {"0,5", 50, 1, {}, "", ""},
        {",3", 30, 1, {}, "", ""},
        {" 1.25 ", 125, 1, {}, "", ""},
        {"толстая", {}, 1, {}, "", ""},
        {"", {}, 1, {}, "", ""},
        {"-2", {}, 1, {}, "", ""},
    };
    for (const Case& c : cases) {
        const OfficeShape& s = line(c.style);
        EXPECT_EQ(s.kind, ShapeKind::Line) << c.style;
        EXPECT_EQ(s.LineWidth, c.width) << c.style;
        EXPECT_EQ(s.LineStyle, c.lineStyle) << c.style;
        EXPECT_EQ(s.Dash, c.dash) << c.style;
        EXPECT_EQ(s.LineStartName, S(c.start)) << c.style;
        EXPECT_EQ(s.LineEndName, S(c.end)) << c.style;
        EXPECT_EQ(s.LineColor, 0x00007F) << c.style;
        EXPECT_EQ(page.shapes.size(), 1u) << c.style;
        expectCommon(s);
    }
    page.shapes.clear();
    // Called directly because line() would take the front of an empty page.
    LineOO(doc, page, 0, 0, 1, 1, S("нет"), S("синий"), false, 0, 0, nullptr);
    EXPECT_TRUE(page.shapes.empty());
}

// Dash lengths: b × 10 / 9 rounded, halves to even.
TEST(DashLengths, TenNinthsOfTheBase)
{
    // For example 50 gives 55.56 and so 56, and 350 gives 388.89 and so 389. These are the dash
    // lengths and gaps expected in the style table above.
    const std::pair<int, int> cases[] = {{100, 111}, {50, 56}, {200, 222}, {75, 83}, {350, 389},
                                         {125, 139}, {10, 11}, {40, 44},   {45, 50}, {0, 0}};
    for (const auto& [base, length] : cases)
        EXPECT_EQ(dashLength(base), length) << base;
}

// The double styles: an invisible axis and two lines 0.5 mm to either side.
TEST_F(Primitives, DoubleLines)
{
    line("двойная", 0, 0, 1000, 0);
    ASSERT_EQ(page.shapes.size(), 3u);
    EXPECT_EQ(page.shapes[0].LineStyle, 0);
    // The axis is as wide as the distance between the two visible lines, 50 to either side.
    EXPECT_EQ(page.shapes[0].LineWidth, 100);
    for (int i : {1, 2}) {
        EXPECT_EQ(page.shapes[size_t(i)].LineStyle, 1);
        EXPECT_EQ(page.shapes[size_t(i)].LineWidth, 20);
        // The absolute value leaves open which line comes first; the sum checked after the loop
        // proves that they lie on opposite sides.
        EXPECT_NEAR(std::abs(page.shapes[size_t(i)].lineStart().Y), 50, 1e-9);
        EXPECT_NEAR(page.shapes[size_t(i)].lineStart().X, 0, 1e-9);
        EXPECT_NEAR(page.shapes[size_t(i)].lineEnd().X, 1000, 1e-9);
    }
    EXPECT_NEAR(page.shapes[1].lineStart().Y + page.shapes[2].lineStart().Y, 0, 1e-9);
    // On a vertical line the offset must appear in X, which shows that it is taken across the line
    // and not always in Y.
    line("дв.пунктир", 0, 0, 0, 1000);
    ASSERT_EQ(page.shapes.size(), 3u);
    EXPECT_EQ(page.shapes[1].LineStyle, 2);
    EXPECT_EQ(page.shapes[2].Dash, (LineDash{1, 1, 111, 0, 0, 56}));
    EXPECT_NEAR(std::abs(page.shapes[1].lineStart().X), 50, 1e-9);
}

// Right to left and bottom to top: the position at the second end, the size negative.
TEST_F(Primitives, BackwardsLine)
{
    const OfficeShape& s = line("сплошная", 3000, 4000, 1000, 1500);
    EXPECT_EQ(s.Position, MakePoint(1000, 1500));
    // The size is end minus start, 1000 - 3000 and 1500 - 4000. The sign keeps the direction, so
    // lineStart() can recover 3000 as 1000 + 2000; without it an arrow would land on the wrong
    // end.
    EXPECT_EQ(s.Size, MakeSize(-2000, -2500));
    EXPECT_EQ(s.lineStart(), MakePoint(3000, 4000));
    EXPECT_EQ(s.lineEnd(), MakePoint(1000, 1500));
}

// The length label: centred on the middle, two decimals with a comma, turned along the line;
// with "нет" only the label.
TEST_F(Primitives, LengthLabels)
{
    struct Case {
        double x2, y2;
        int rotation; // hundredths of a degree; 0 leaves the angle unset
    };
    // A line rising to the right gets a positive angle. The third and fourth rows have the same
    // slope drawn in opposite directions and share 4500, so the label is not turned upside down.
    const Case cases[] = {
        {2000, 0, 0}, {0, 2000, -9000}, {2000, -2000, 4500}, {-2000, 2000, 4500}, {2000, 2000, -4500}};
    for (const Case& c : cases) {
        page.shapes.clear();
        LineOO(doc, page, 0, 0, c.x2, c.y2, S("НЕТ"), S("зеленый"), true, 9, 12.346, nullptr);
        ASSERT_EQ(page.shapes.size(), 1u);
        const OfficeShape& t = page.shapes[0];
        EXPECT_EQ(t.kind, ShapeKind::Text);
        EXPECT_EQ(t.String, "12,35");
        // The corner of the box before rotation: half its width of 2000 to the left of the middle
        // and 400 above it. For the line to (2000, 0) that is (0, -400).
        EXPECT_EQ(t.Position, MakePoint(c.x2 / 2 - 1000, c.y2 / 2 - 400));
        EXPECT_EQ(t.Size, MakeSize(2000, 1000));
        EXPECT_EQ(t.ParaAdjust, 3);
        EXPECT_EQ(t.CharHeight, 9);
        EXPECT_EQ(t.CharColor, 0x00FF00);
        EXPECT_EQ(t.ParaLineSpacing, MakeLineSpacing(100, 2));
        // A level label must leave the angle without a value, not set it to 0.
        if (c.rotation == 0)
            EXPECT_FALSE(t.RotateAngle.has_value()) << c.x2 << " " << c.y2;
        else
            EXPECT_EQ(t.RotateAngle, c.rotation) << c.x2 << " " << c.y2;
        expectCommon(t);
    }
    page.shapes.clear();
    LineOO(doc, page, 0, 0, 100, 0, S("сплошная"), S("черный"), true, 8, 0.5, nullptr);
    // The label comes after its line, so it is at index 1.
    ASSERT_EQ(page.shapes.size(), 2u);
    EXPECT_EQ(page.shapes[1].String, "0,50");
}

// The last argument picks the target: with a page given there, the shape goes to that page and is
// marked inText; with a null pointer it goes to the ordinary page.
TEST_F(Primitives, TextsAndTextObjects)
{
    RecordingPage cell;
    TextOO(doc, page, MakePoint(1, 2), MakeSize(3, 4), S("А-1"), S("255"), 0, true, true, 10, 0, &cell);
    EXPECT_TRUE(page.shapes.empty());
    ASSERT_EQ(cell.shapes.size(), 1u);
    const OfficeShape& t = cell.shapes[0];
    EXPECT_TRUE(t.inText);
    EXPECT_EQ(t.CharPosture, 2);
    EXPECT_EQ(t.CharUnderline, 1);
    // The colour text "255" has only its low byte set and comes out as 0xFF0000, so the low byte
    // of a numeric colour is red.
    EXPECT_EQ(t.CharColor, 0xFF0000);
    EXPECT_FALSE(t.RotateAngle.has_value());
    TextOO(doc, page, MakePoint(1, 2), MakeSize(3, 4), S("Б"), S("черный"), 3, false, false, 10, 4500, nullptr);
    ASSERT_EQ(page.shapes.size(), 1u);
    EXPECT_EQ(page.shapes[0].RotateAngle, 4500);
    EXPECT_FALSE(page.shapes[0].inText);
    EXPECT_EQ(page.shapes[0].CharPosture, 0);
}

// Two pictures are two entries; the same file twice is one.
TEST_F(Primitives, PicturesEachUnderItsOwnName)
{
    const QString folder = test::freshFolder(QStringLiteral("pictures"));
    QImage a(4, 2, QImage::Format_RGB32), b(2, 4, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    // QImage picks the file format from the extension, which gives one real PNG and one real JPEG
    // for the media types below.
    ASSERT_TRUE(a.save(folder + QStringLiteral("/a.png")) && b.save(folder + QStringLiteral("/b.jpg")));
    const QString ua = QUrl::fromLocalFile(folder + QStringLiteral("/a.png")).toString();
    const QString ub = QUrl::fromLocalFile(folder + QStringLiteral("/b.jpg")).toString();
    PictureOO(doc, page, MakePoint(0, 0), MakeSize(10, 5), ua, nullptr);
    PictureOO(doc, page, MakePoint(0, 0), MakeSize(5, 10), ub, nullptr);
    // Same URL as the first call but another place: a third shape is drawn while the stored
    // picture is shared.
    PictureOO(doc, page, MakePoint(20, 0), MakeSize(10, 5), ua, nullptr);
    ASSERT_EQ(page.shapes.size(), 3u);
    EXPECT_EQ(page.shapes[0].GraphicUrl, "Pictures/DBGif.png");
    // The number counts pictures, not extensions: the second gets 2 although no other .jpg is
    // stored.
    EXPECT_EQ(page.shapes[1].GraphicUrl, "Pictures/DBGif2.jpg");
    EXPECT_EQ(page.shapes[2].GraphicUrl, "Pictures/DBGif.png");
    ASSERT_EQ(doc.pictures().size(), 2u);
    EXPECT_EQ(doc.pictures()[0].mediaType, "image/png");
    EXPECT_EQ(doc.pictures()[1].mediaType, "image/jpeg");
    EXPECT_EQ(page.shapes[0].Size, MakeSize(10, 5));
    expectCommon(page.shapes[0]);
    // A file that cannot be read registers nothing.
    EXPECT_EQ(
        LoadGraphicIntoDocument(doc, QUrl::fromLocalFile(folder + QStringLiteral("/none.png")).toString(), S("DBGif")),
        QString());
}
