/*
 * Exercises the painting of a grid cell whose text names a colour, a line style or a point symbol.
 * The text goes into a small grid, PaintStyleCell acts on that cell, and its colours or picture
 * are read back. Painting also moves the grid's current cell, which raises events, so the shared
 * BusyFlag is followed through the call.
 */
#include "document/style_cells.h"

#include "document/busy_flag.h"
#include "frame/style_vocabularies.h"
#include "support/grid_events.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace kvx::document;

namespace {

// A point table with its style columns and one column of another kind.
struct StyleGrid {
    FlexGrid grid{3, 6};
    StyleGrid()
    {
        const QStringList headers = {QString(),
                                     QStringLiteral("Цвет точки"),
                                     QStringLiteral("Цвет линии"),
                                     QStringLiteral("Тип линии"),
                                     QStringLiteral("Тип точки"),
                                     QStringLiteral("X")};
        for (int c = 0; c < headers.size(); ++c)
            grid.setTextMatrix(0, c, headers[c]);
    }
    void paint(int row, int col, const QString& text)
    {
        // PaintStyleCell is not handed the text, so it has to be in the cell first.
        grid.setTextMatrix(row, col, text);
        PaintStyleCell(grid, row, col);
    }
};

// Column numbers in the order of the headings that StyleGrid writes to row 0; the two must change
// together.
constexpr int PointColour = 1, LineColour = 2, LineStyle = 3, PointSymbol = 4, Other = 5;
constexpr int Lines = int(kvx::frame::StyleImageList::LineStyles);
constexpr int Symbols = int(kvx::frame::StyleImageList::PointSymbols);

} // namespace

TEST(StyleCells, ColourCells)
{
    struct Case {
        int col;
        const char* text;
        quint32 back;
        quint32 fore;
    };
    // Colours are 0xBBGGRR, so red is 0x0000FF and yellow 0x00FFFF. The number 16763904 is
    // 0xFFCC00 and is taken as it stands, while 99999999 exceeds 0xFFFFFF, the largest colour.
    const Case cases[] = {
        {LineColour, "ЧЕРНЫЙ", 1, 0xFFFFFF}, // black is written as 1
        {LineColour, "ЖЕЛТЫЙ", 0x00FFFF, 1}, // black text, written as 1 too
        {PointColour, "красный", 0x0000FF, 0xFFFFFF},
        {PointColour, "16763904", 0xFFCC00, 1},
        {PointColour, "не цвет", 1, 0xFFFFFF}, // no colour, no number: black
        {PointColour, "", 1, 0xFFFFFF},
        {PointColour, "99999999", 1, 0xFFFFFF}, // a number that is no colour: black
    };
    for (const Case& c : cases) {
        StyleGrid g;
        // A picture is put there beforehand, so that its absence afterwards shows it was removed.
        g.grid.setPicture(1, c.col, {Symbols, 3});
        g.paint(1, c.col, QString::fromUtf8(c.text));
        EXPECT_EQ(g.grid.backColor(1, c.col), c.back) << c.text;
        EXPECT_EQ(g.grid.foreColor(1, c.col), c.fore) << c.text;
        EXPECT_TRUE(g.grid.picture(1, c.col).isNull());
    }
}

TEST(StyleCells, PictureCells)
{
    struct Case {
        int col;
        const char* text;
        CellPicture picture;
    };
    // Letter case does not matter, but the whole text has to match: "окружн." gives picture 1 and
    // the longer "окружн. зал. 1 мм" gives 15. A name counts only in its own kind of column, so a
    // line style among the point symbols gives no picture.
    const Case cases[] = {
        {LineStyle, "Сплошная", {Lines, 1}},
        {LineStyle, "сплошная ", {}}, // names are not trimmed
        {LineStyle, "стрелка влево", {Lines, 9}},
        {LineStyle, "1,5", {}}, // a width has no picture
        {PointSymbol, "окружн. зал. 1 мм", {Symbols, 15}},
        {PointSymbol, "окружн.", {Symbols, 1}},
        {PointSymbol, "сплошная", {}},
        {PointSymbol, "нет", {}},
    };
    for (const Case& c : cases) {
        StyleGrid g;
        g.grid.setPicture(2, c.col, {Lines, 5});
        g.paint(2, c.col, QString::fromUtf8(c.text));
        EXPECT_EQ(g.grid.picture(2, c.col), c.picture) << c.text;
        if (!c.picture.isNull()) {
            EXPECT_EQ(g.grid.pictureAlignment(2, c.col), PictureAlignRightCentre);
        }
        EXPECT_EQ(g.grid.backColor(2, c.col), 0u);
    }
}

TEST(StyleCells, OtherColumnOnlyLosesItsPicture)
{
    StyleGrid g;
    g.grid.setPicture(1, Other, {Lines, 2});
    g.grid.setBackColor(1, Other, 0x123456);
    g.grid.setForeColor(1, Other, 0x654321);
    g.paint(1, Other, QStringLiteral("красный"));
    EXPECT_TRUE(g.grid.picture(1, Other).isNull());
    EXPECT_EQ(g.grid.backColor(1, Other), 0x123456u);
    EXPECT_EQ(g.grid.foreColor(1, Other), 0x654321u);
}

// The cell becomes current while BusyFlag is set, so the grid's handlers stay quiet, and the
// flag is as it was afterwards, also for a cell outside the grid.
TEST(StyleCells, CurrentCellAndBusyFlag)
{
    StyleGrid g;
    std::vector<bool> busyDuringEvents;
    kvx::test::OnEnterCell watch(g.grid, [&] { busyDuringEvents.push_back(BusyFlag()); });
    g.paint(2, PointSymbol, QStringLiteral("точка"));
    EXPECT_EQ(g.grid.row(), 2);
    EXPECT_EQ(g.grid.col(), PointSymbol);
    // With no event recorded, the loop below would pass without testing anything.
    ASSERT_FALSE(busyDuringEvents.empty());
    for (bool b : busyDuringEvents)
        EXPECT_TRUE(b);
    EXPECT_FALSE(BusyFlag());

    // The grid has 3 rows and 6 columns, so row 7 and column 40 both lie outside it.
    PaintStyleCell(g.grid, 7, PointSymbol);
    PaintStyleCell(g.grid, 1, 40);
    EXPECT_FALSE(BusyFlag());
    {
        // When the caller has already set the flag, painting must leave it set and not simply
        // clear it at the end; the cell is painted all the same.
        BusyScope outer;
        g.paint(1, LineStyle, QStringLiteral("двойная"));
        EXPECT_TRUE(BusyFlag());
    }
    EXPECT_EQ(g.grid.picture(1, LineStyle), (CellPicture{Lines, 3}));
}
