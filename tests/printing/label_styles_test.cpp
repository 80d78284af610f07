// The label fonts from the settings section, and the printed plan's labels drawn in them.

#include "printing/label_styles.h"

#include "frame/style_vocabularies.h"
#include "printing/plan_printing.h"
#include "project/builtin_project_fixture.h"

using namespace kvx;
using kvx::test::S;
using printing::LabelStyle;

namespace {

class LabelFonts : public test::ProjectTest {
protected:
    void SetUp() override
    {
        // The project is opened before the copy is added, so each test starts with a document
        // whose settings fields can be set and then read.
        open(6);
        addCopy(S("Содержание"));
    }
};

// Fills eight of the fields, lets ПараметрыСимволов read them from the document and checks the
// table that LabelStyles returns.
TEST_F(LabelFonts, TheEighteenFieldsGiveThreeStyles)
{
    struct Case {
        const char* size;
        float wanted;
        const char* colour;
        qint32 wantedColour;
    };
    // A decimal comma is accepted, so "10,5" gives 10.5, while an empty or unreadable size gives
    // 0. An empty or blank colour gives -1, which keeps it apart from the real colour number 0 in
    // the last row.
    const Case cases[] = {{"10,5", 10.5f, "", -1}, {"", 0, "255", 255}, {"abc", 0, " ", -1}, {"12", 12, "0", 0}};
    // All rows go through the same document, so a value left from the row before would show: the
    // second row must bring the size from 10.5 back to 0.
    for (const Case& c : cases) {
        set(S("МПШрифтТочек"), S("Arial"));
        set(S("МПРазмерТочек"), S(c.size));
        set(S("МПЦветТочек"), S(c.colour));
        set(S("МПЖирныйТочек"), S("1"));
        set(S("МПКурсивТочек"), S("0"));
        set(S("МППодчТочек"), S("1"));
        set(S("МПШрифтДл"), S("Liberation Serif"));
        set(S("МПКурсивДл"), S("1"));
        printing::ПараметрыСимволов(doc());
        const printing::LabelStyleTable& t = printing::LabelStyles();
        // The flags stand in the order italic, bold, underline, hence false, true, true for the
        // fields set to "0", "1", "1".
        EXPECT_EQ(t[0], (LabelStyle{S("Arial"), c.wanted, false, true, true, c.wantedColour})) << c.size << c.colour;
        EXPECT_EQ(t[2].fontName, S("Liberation Serif"));
        EXPECT_TRUE(t[2].italic);
        // No field of the middle style was set, so it must equal a default one, with nothing
        // spilled over from its neighbours.
        EXPECT_EQ(t[1], LabelStyle{});
    }
}

TEST_F(LabelFonts, AParcelSizeLeftEmptyIsTwentyPercentAboveThePoints)
{
    printing::LabelStyleTable t;
    t[0].size = 10;
    // With no size of its own, style 1 takes 10 * 1.2 = 12 from style 0. Style 2 has no such
    // fallback and stays 0, and a size of its own, 9 below, wins over the derived one.
    EXPECT_FLOAT_EQ(printing::effectiveLabelSize(t, 1), 12);
    EXPECT_FLOAT_EQ(printing::effectiveLabelSize(t, 2), 0);
    t[1].size = 9;
    EXPECT_FLOAT_EQ(printing::effectiveLabelSize(t, 1), 9);
}

TEST(PlanLabels, EachKindOfLabelTakesItsStyleAndEmptyValuesKeepTheDrawingsOwn)
{
    drawing::PointArray points(3);
    const double xy[][2] = {{0, 0}, {0, 10}, {10, 10}};
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].X = xy[i][0];
        points[i].Y = xy[i][1];
        points[i].ContourDesignation = S(":1");
        points[i].Designation = QString::number(i + 1);
        points[i].SymbolColour = S("красный");
        // Only the first point asks for an underline itself; the style below has none, so the
        // expected list shows whether the point's own underline survives.
        points[i].LabelUnderline = i == 0;
    }
    drawing::LineArray lines(1);
    lines[0].X2 = 10;
    lines[0].LineStyle = S("сплошная");
    lines[0].LineColour = S("синий");
    lines[0].LabelLength = true;
    printing::LabelStyleTable styles;
    styles[0] = {S("Arial"), 8, true, true, false, -1};
    // Only the font is given here, so the size must come from the points: 8 * 1.2 = 9.6.
    styles[1].fontName = S("Courier");
    styles[2] = {QString(), 0, false, false, false, 255};

    printing::RecordingPage page;
    printing::OfficeDrawingDocument pictures;
    printing::drawPlan(pictures, page, points, lines, {0, 10, 0, 10, 100, false}, &page, styles);
    // Each text shape becomes one string of text, font, height, weight, posture, underline and
    // hexadecimal colour, so that one comparison covers both the styles and the drawing order.
    QStringList seen;
    for (const printing::OfficeShape& s : page.shapes)
        if (s.kind == printing::ShapeKind::Text)
            seen << s.String + u'|' + s.CharFontName + u'|' + QString::number(s.CharHeight) + u'|'
                        + QString::number(s.CharWeight) + u'|' + QString::number(s.CharPosture) + u'|'
                        + QString::number(s.CharUnderline) + u'|' + QString::number(s.CharColor, 16);
    const QString red = QString::number(frame::ColorFromNameRgb(S("красный")), 16);
    const QString black = QString::number(frame::ColorFromNameRgb(S("черный")), 16);
    // The length label comes first, then the contour, then the points. Font and height of the
    // length label stay empty and 0 because its style sets only the colour.
    EXPECT_EQ(seen, (QStringList{
                        S("10,00||0|0|0|0|") + QString::number(frame::ColorFromNameRgb(S("255")), 16),
                        S(":1|Courier|9.6|0|0|0|") + black,
                        S("1|Arial|8|150|2|1|") + red,
                        S("2|Arial|8|150|2|0|") + red,
                        S("3|Arial|8|150|2|0|") + red,
                    }));
}

} // namespace

namespace {

// The foundry tag the font database adds is no part of the family a document names.
TEST(PlanLabels, AStoredTaggedFontNameIsUsedWithoutItsTag)
{
    printing::RecordingPage page;
    printing::LabelStyle style;
    style.fontName = S(" C059 [UKWN] ");
    printing::OfficeShape label;
    label.kind = printing::ShapeKind::Text;
    printing::StyledLabels(page, style, 0).add(label);
    ASSERT_EQ(page.shapes.size(), 1u);
    EXPECT_EQ(page.shapes[0].CharFontName, S("C059"));
    // Both tagged forms of C059 fall together into one entry at the place of the first, and
    // brackets inside a name are kept because only a tag at the end is cut.
    EXPECT_EQ(printing::untaggedFontFamilies({S("C059 [UKWN]"), S("Arial"), S("C059 [URW]"), S("Noto [Sans] Mono")}),
              (QStringList{S("C059"), S("Arial"), S("Noto [Sans] Mono")}));
}

} // namespace
