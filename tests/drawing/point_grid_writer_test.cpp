#include "drawing/point_grid_writer.h"

#include "document/busy_flag.h"
#include "drawing_test_records.h"
#include "frame/numbers.h"
#include "support/grid_events.h"
#include "support/texts.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

using namespace kvx;
using document::FlexGrid;
using drawing::PointArray;
using drawing::PointGridColumns;
using drawing::PointRecord;
using drawing::WritePointsToGrid;

namespace {

// The captions of a point table with a contour column and style columns.
const QStringList StyledCaptions = {"№",          "Номер контура", "Номера характерных точек контура",
                                    "X, м",       "Y, м",          "Тип точки",
                                    "Цвет точки", "Тип линии",     "Цвет линии",
                                    "Курсив",     "Подчеркивание", "Примечание"};

// A grid of `rows` rows (the caption row included) with those captions.
std::unique_ptr<FlexGrid> styledGrid(int rows = 2)
{
    auto g = std::make_unique<FlexGrid>(rows, int(StyledCaptions.size()));
    for (int c = 0; c < StyledCaptions.size(); ++c)
        g->setTextMatrix(0, c, StyledCaptions[c]);
    return g;
}

PointRecord point(const char* name, double x, double y, const char* contour = "1")
{
    PointRecord p = test::at(x, y, contour);
    p.Designation = QString::fromUtf8(name);
    return p;
}

// Columns of the styled table: contour 1, name 2, X 3, Y 4.
PointGridColumns contourColumns()
{
    PointGridColumns c;
    c.contour = 1;
    c.name = 2;
    c.x = 3;
    c.y = 4;
    return c;
}

const PointArray OpenABC = {point("A", 1, 1), point("B", 1, 2), point("C", 2, 2)};

} // namespace

// Adding rows: the first point into the empty table's last row, every later one into a new
// row; an open contour closes on a copy of its first point unless it is kept as it stands.
TEST(WritePointsToGrid, AppendsContoursAndClosesOpenOnes)
{
    PointArray kept = OpenABC;
    kept.front().KeepContourOrder = true;
    PointArray closed = OpenABC;
    closed.push_back(point("A'", 1, 1));
    PointArray two = OpenABC;
    two.push_back(point("D", 5, 5, "2"));
    two.push_back(point("E", 5, 6, "2"));
    struct Case {
        const char* name;
        PointArray points;
        drawing::ContourStarts starts;
        bool emptyRow;
        QStringList rows;
    };
    const Case cases[] = {
        {"open", OpenABC, {0}, false, {"|1|A|1|1", "|1|B|1|2", "|1|C|2|2", "|1|A|1|1"}},
        {"closed", closed, {0}, false, {"|1|A|1|1", "|1|B|1|2", "|1|C|2|2", "|1|A'|1|1"}},
        {"kept", kept, {0}, false, {"|1|A|1|1", "|1|B|1|2", "|1|C|2|2"}},
        {"two contours",
         two,
         {0, 3},
         true,
         {"|1|A|1|1", "|1|B|1|2", "|1|C|2|2", "|1|A|1|1", "||||", "|2|D|5|5", "|2|E|5|6", "|2|D|5|5"}},
    };
    for (const Case& c : cases) {
        auto g = styledGrid();
        WritePointsToGrid(*g, c.points, c.starts, contourColumns(), false, c.emptyRow, false);
        EXPECT_EQ(test::gridRows(*g), c.rows) << c.name;
    }

    // A table holding data gets its first point in a new row after its last.
    auto g = styledGrid();
    g->setTextMatrix(1, 2, QStringLiteral("н9"));
    WritePointsToGrid(*g, {point("A", 1, 1)}, {0}, contourColumns(), false, true, false);
    EXPECT_EQ(test::gridRows(*g), QStringList({"||н9||", "|1|A|1|1"}));

    // Nothing to write: the grid stays as it was.
    WritePointsToGrid(*g, {}, {0}, contourColumns(), false, true, false);
    EXPECT_EQ(g->rows(), 3);
}

// From the current row the rows are overwritten downwards, rows added at the bottom as needed;
// a row between contours is passed over and keeps what it holds, as do the cells not written.
TEST(WritePointsToGrid, OverwritesFromTheCurrentRow)
{
    auto g = styledGrid(7);
    for (int r = 1; r < 7; ++r)
        g->setTextMatrix(r, 11, QStringLiteral("п%1").arg(r));
    g->setTextMatrix(6, 2, QStringLiteral("старый"));
    g->setRow(5);
    const PointArray points = {point("A", 1, 1), point("B", 1, 2), point("C", 2, 2), point("D", 2, 1)};
    WritePointsToGrid(*g, points, {0}, contourColumns(), true, true, false);
    EXPECT_EQ(g->rows(), 10);
    EXPECT_EQ(test::gridRows(*g, 11).mid(4), QStringList({"|1|A|1|1|||||||п5", "|1|B|1|2|||||||п6", "|1|C|2|2|||||||",
                                                          "|1|D|2|1|||||||", "|1|A|1|1|||||||"}));

    // Two contours: the row before the second is passed over, not emptied.
    auto h = styledGrid(6);
    for (int r = 1; r < 6; ++r)
        h->setTextMatrix(r, 2, QStringLiteral("x%1").arg(r));
    h->setRow(1);
    const PointArray two = {point("A", 1, 1, "1"), point("A", 1, 1, "1"), point("B", 3, 3, "2"), point("B", 3, 3, "2")};
    WritePointsToGrid(*h, two, {0, 2}, contourColumns(), true, true, false);
    EXPECT_EQ(test::gridRows(*h), QStringList({"|1|A|1|1", "|1|A|1|1", "||x3||", "|2|B|3|3", "|2|B|3|3"}));

    // The caption row is never written, even when it holds the current cell.
    auto k = styledGrid();
    k->setRow(0);
    WritePointsToGrid(*k, {point("A", 1, 1), point("A", 1, 1)}, {0}, contourColumns(), true, false, false);
    EXPECT_EQ(k->textMatrix(0, 2), StyledCaptions[2]);
    EXPECT_EQ(test::gridRows(*k), QStringList({"|1|A|1|1", "|1|A|1|1"}));
}

// Without a contour column a heading row names each contour: the first in column 1 only,
// the later ones in columns 0 and 1.
TEST(WritePointsToGrid, WritesHeadingRowsWithoutAContourColumn)
{
    FlexGrid g(2, 5);
    const PointArray points = {point("н1", 1, 1, "1"), point("н2", 1, 2, "1"), point("н3", 2, 2, "1"),
                               point("н4", 7, 7, "2"), point("н5", 7, 8, "2"), point("н6", 8, 8, "2")};
    WritePointsToGrid(g, points, {0, 3}, PointGridColumns{}, false, false, false);
    EXPECT_EQ(test::gridRows(g, 3), QStringList({"|1||", "|н1|1|1", "|н2|1|2", "|н3|2|2", "|н1|1|1", "2|2||", "|н4|7|7",
                                                 "|н5|7|8", "|н6|8|8", "|н4|7|7"}));
}

// Numbers carry up to 15 significant digits and a decimal comma whatever the locale; the texts
// as the source wrote them are written unchanged.
TEST(WritePointsToGrid, WritesCoordinatesWithADecimalComma)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2500.75, "2500,75"}, {2500, "2500"}, {-0.1, "-0,1"}, {420123.123456789012, "420123.123456789"}};
    for (const Case& c : cases) {
        FlexGrid g(2, 4);
        PointRecord p = point("1", c.value, 1, "");
        p.KeepContourOrder = true;
        WritePointsToGrid(g, {p}, {0}, PointGridColumns{}, false, false, false);
        EXPECT_EQ(g.textMatrix(1, 2), QString::fromUtf8(c.text).replace(u'.', u',')) << c.value;
    }
    // The same digits as the program writes every number with, in every range.
    for (double v : {0.0,
                     -0.0,
                     1e-4,
                     9.9e-5,
                     0.00012,
                     0.05,
                     -0.5,
                     7.0,
                     10.0,
                     0.1 + 0.2,
                     1.0 / 3,
                     2.675,
                     420000.125,
                     -1300000.995,
                     420012.34,
                     1234567.12345678,
                     99999999999999.9,
                     1e14,
                     123456789012345.6,
                     1e20,
                     5e-300})
        EXPECT_EQ(drawing::coordinateText(v), frame::formatNumber(v).replace(u'.', u',')) << v;
    for (int i = 1; i < 20000; ++i) {
        for (double v : {420000 + i * 0.37 + 1.0 / i, i / 1000.0, -i * 0.01, 1300000 + i / 128.0})
            ASSERT_EQ(drawing::coordinateText(v), frame::formatNumber(v).replace(u'.', u',')) << v;
    }
    QLocale::setDefault(QLocale(QLocale::English));
    FlexGrid g(2, 4);
    PointRecord p = point("1", 1.5, 2, "");
    p.XText = QStringLiteral("1.50");
    p.YText = QStringLiteral("2,0");
    WritePointsToGrid(g, {p}, {0}, PointGridColumns{}, false, false, true);
    EXPECT_EQ(test::gridRows(g, 3), QStringList({"|1|1.50|2,0"}));
    WritePointsToGrid(g, {p}, {0}, PointGridColumns{}, true, false, false);
    EXPECT_EQ(test::gridRows(g, 3), QStringList({"|1|1,5|2"}));
    QLocale::setDefault(QLocale::system());
}

// Style cells show their style and the last one styled is the current cell; a second text in
// the symbol's column wins over the symbol. The grid grows in one step, its handlers stay
// quiet, and it is redrawn once at the end.
TEST(WritePointsToGrid, StylesCellsAndGrowsTheGridOnce)
{
    struct Watch : document::FlexGridObserver {
        int inserted = 0;
        int cellsWhileRedrawOn = 0;
        const FlexGrid* grid = nullptr;
        void rowsInserted(int, int) override { ++inserted; }
        void cellsChanged(int, int, int, int) override { cellsWhileRedrawOn += grid->redraw(); }
    };
    auto g = styledGrid();
    Watch watch;
    watch.grid = g.get();
    g->addObserver(&watch);
    bool busyInHandler = false;
    test::OnEnterCell enter(*g, [&] { busyInHandler = busyInHandler || document::BusyFlag(); });

    PointArray points = OpenABC;
    for (PointRecord& p : points) {
        p.Symbol = QStringLiteral("окружн.");
        p.SymbolColour = QStringLiteral("красный");
        p.LineStyle = QStringLiteral("сплошная");
        p.LineColour = QStringLiteral("синий");
        p.ExtraText1 = QStringLiteral("примечание");
        p.ExtraText2 = QStringLiteral("точка");
        p.LabelItalic = true;
    }
    PointGridColumns c = *drawing::PointTableGridColumns(QStringLiteral("ЧУТочки"), 6);
    c.extra2 = c.symbol;
    WritePointsToGrid(*g, points, {0}, c, false, false, false);
    g->removeObserver(&watch);

    EXPECT_EQ(test::gridRows(*g, 11), QStringList({"|1|A|1|1|точка|красный|сплошная|синий|+||примечание",
                                                   "|1|B|1|2|точка|красный|сплошная|синий|+||примечание",
                                                   "|1|C|2|2|точка|красный|сплошная|синий|+||примечание",
                                                   "|1|A|1|1|точка|красный|сплошная|синий|+||примечание"}));
    EXPECT_FALSE(g->picture(4, 5).isNull()); // the picture of "точка"
    EXPECT_FALSE(g->picture(1, 7).isNull());
    EXPECT_NE(g->backColor(2, 6), 0u);
    EXPECT_EQ(g->row(), 4);
    EXPECT_EQ(g->col(), 8);
    EXPECT_EQ(watch.inserted, 1);
    EXPECT_EQ(watch.cellsWhileRedrawOn, 0);
    EXPECT_TRUE(g->redraw());
    EXPECT_TRUE(busyInHandler);
    EXPECT_FALSE(document::BusyFlag());
}
