/*
 * Checks how style words in grid cells become pictures and colours. The vocabularies behind the
 * pickers are compared with the parser that later reads the cell text, then colour names with
 * their numbers and contrast, and last PaintStyleCell, which joins both: the heading in row 0
 * decides how the text below it is painted. The grid is built by hand, so no document is needed.
 */
#include "editor/fields/cell_styles.h"
#include "frame/style_vocabularies.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::editor::fields;

TEST(CellStyles, Vocabularies)
{
    // Every symbol a picker offers reads back as itself from a cell.
    const std::vector<StyleEntry>& points = PointSymbolVocabulary();
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front().text, "нет");
    EXPECT_EQ(points.back().text, "радиус...");
    // The first and last entries are skipped: "нет" stands for no symbol and "радиус..." asks for
    // a value, so neither is expected to parse back to its own text.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const frame::PointSymbol p = frame::ParsePointSymbol(points[i].text);
        EXPECT_EQ(p.name, points[i].text);
        EXPECT_EQ(p.radius, 0);
    }
    EXPECT_EQ(LineStyleVocabulary().front().text, "нет");
    EXPECT_EQ(LineStyleVocabulary().back().text, "другая...");
    EXPECT_EQ(ColourVocabulary().front().text, "черный");
    EXPECT_EQ(ColourVocabulary().back().text, "палитра...");
    EXPECT_EQ(&styleVocabulary(PointSymbolList), &points);
    EXPECT_EQ(&styleVocabulary(LineStyleList), &LineStyleVocabulary());
    EXPECT_EQ(&styleVocabulary(ColourList), &ColourVocabulary());
    EXPECT_TRUE(styleVocabulary(4).empty());
}

TEST(CellStyles, ColoursAndContrast)
{
    struct Case {
        const char* text;
        quint32 colour;
        quint32 contrast;
    };
    // Red sits in the low byte, so "Красный" is 255, and decimal text such as "16711680" reads as
    // 0xFF0000. A leading space and capitals are accepted; the unknown "серый" gives 0.
    const Case cases[] = {
        {"", 0, 0xFFFFFF},
        {" черный", 0, 0xFFFFFF},
        {"Красный", 255, 0xFFFFFF},
        {"желтый", 0xFFFF, 0},
        {"голубой", 0xFFCC00, 0},
        {"т.зеленый", 0x6600, 0xFFFFFF},
        {"16711680", 0xFF0000, 0xFFFFFF},
        {"серый", 0, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromName(QString::fromUtf8(c.text)), c.colour) << c.text;
        EXPECT_EQ(ContrastColor(c.colour), c.contrast) << c.text;
    }
}

TEST(CellStyles, PaintingByColumnHeading)
{
    document::FlexGrid g(2, 4);
    g.setTextMatrix(0, 1, QStringLiteral("Цвет линии"));
    g.setTextMatrix(0, 2, QStringLiteral("Тип точки"));
    g.setTextMatrix(0, 3, QStringLiteral("Примечание"));
    g.setTextMatrix(1, 1, QStringLiteral("черный"));
    g.setTextMatrix(1, 2, QStringLiteral("окружн."));
    g.setTextMatrix(1, 3, QStringLiteral("окружн."));
    // A picture set beforehand on a column without a style heading shows that painting clears it.
    g.setPicture(1, 3, {1, 1});
    for (int c = 1; c <= 3; ++c)
        PaintStyleCell(g, 1, c);
    EXPECT_EQ(g.backColor(1, 1), 1u); // black is stored as 1, not the default 0
    EXPECT_EQ(g.foreColor(1, 1), 0xFFFFFFu);
    EXPECT_EQ(g.picture(1, 2), (document::CellPicture{PointSymbolList, 1}));
    EXPECT_EQ(g.pictureAlignment(1, 2), document::PictureAlignRightCentre);
    EXPECT_TRUE(g.picture(1, 3).isNull());
    g.setTextMatrix(1, 2, QStringLiteral("квадратик"));
    PaintStyleCell(g, 1, 2);
    EXPECT_TRUE(g.picture(1, 2).isNull());
}
