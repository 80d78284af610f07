// The contour writer on a headless ЧУТочки of the plan with each insertion option.
#include "import/extracts/contour_writer.h"

#include "drawing/point_tables.h"

#include <functional>

using namespace kvx;
using namespace kvx::import_extracts;

namespace {

// Writes a fixed buffer of two contours into the plan's point table and compares the resulting
// columns. Every test goes through write(), which hands the fixture's options, style and written
// flag to PutImportedContoursIntoSection, so a test changes those members first and reads the grid
// afterwards. The tests cover the style columns, the cases where nothing is written, the
// reordering and numbering of points, and the choice of rows.
drawing::PointRecord point(const char* name, double x, double y, const char* contour)
{
    drawing::PointRecord p;
    p.Designation = QString::fromUtf8(name);
    p.X = x;
    p.Y = y;
    p.ContourDesignation = QString::fromUtf8(contour);
    return p;
}

// Two closed contours, "ЗУ1" a square run clockwise from its north-west corner, "ЗУ2" a
// triangle run counter-clockwise.
ImportPointBuffer twoContours()
{
    ImportPointBuffer b;
    // X grows to the north and Y to the east, so (10, 0) is the north-west corner of the square.
    // Each contour ends by repeating its first point, giving five and four rows.
    b.DrawingPointArray = {point("1", 10, 0, "ЗУ1"),  point("2", 10, 10, "ЗУ1"), point("3", 0, 10, "ЗУ1"),
                           point("4", 0, 0, "ЗУ1"),   point("1", 10, 0, "ЗУ1"),  point("5", 50, 50, "ЗУ2"),
                           point("6", 40, 50, "ЗУ2"), point("7", 50, 60, "ЗУ2"), point("5", 50, 50, "ЗУ2")};
    return b;
}

} // namespace

class ContourWriterTest : public test::PointTables {
protected:
    drawing::InsertionOptions options = plainOptions();
    drawing::ImportedGeometryStyle style;
    bool written = false;

    static drawing::InsertionOptions plainOptions()
    {
        drawing::InsertionOptions o;
        o.StartNorthWest = false;
        o.Clockwise = false;
        o.NumberingMode = 0;
        o.EmptyRowAfterContour = false;
        return o;
    }
    bool write(ImportPointBuffer b, const QString& section = QStringLiteral("План"))
    {
        // The run refers to the fixture's written flag, which is how the tests see it set. The
        // buffer came in by value, so the caller's points stay as they were.
        ContourWriting run{options, style, written, section, {}};
        return PutImportedContoursIntoSection(*doc, b, landContourTargets(6), run);
    }
    document::FlexGrid& plan() { return grid("ЧУТочки"); }
};

TEST_F(ContourWriterTest, RowsCarryContourDesignationsAndConfirmedStyles)
{
    plan();
    style.StyleConfirmedFlag = true;
    style.pointSymbol = QStringLiteral("точка");
    style.lineColour = QStringLiteral("красный");
    ASSERT_TRUE(write(twoContours()));
    EXPECT_TRUE(written);
    document::FlexGrid& g = plan();
    EXPECT_EQ(column(g, 1), (QStringList{"ЗУ1", "ЗУ1", "ЗУ1", "ЗУ1", "ЗУ1", "ЗУ2", "ЗУ2", "ЗУ2", "ЗУ2"}));
    EXPECT_EQ(column(g, 2), (QStringList{"1", "2", "3", "4", "1", "5", "6", "7", "5"}));
    EXPECT_EQ(column(g, 3).mid(0, 2), (QStringList{"10", "10"}));
    EXPECT_EQ(column(g, 4).mid(0, 2), (QStringList{"0", "10"}));
    // The styles are checked in the first and the last row, as they go with each point and not
    // just with the start of a contour.
    EXPECT_EQ(g.textMatrix(1, 5), QStringLiteral("точка"));
    EXPECT_EQ(g.textMatrix(9, 6), style.pointColour);
    EXPECT_EQ(g.textMatrix(9, 7), style.lineStyle);
    EXPECT_EQ(g.textMatrix(9, 8), QStringLiteral("красный"));
}

TEST_F(ContourWriterTest, CancelledStylesAndNothingToWrite)
{
    plan();
    style.StyleDialogShownFlag = true; // shown, then cancelled
    // The points are still written without confirmed styles; columns 5 to 8 stay blank in all nine
    // rows.
    ASSERT_TRUE(write(twoContours()));
    for (int c = 5; c <= 8; ++c)
        EXPECT_EQ(column(plan(), c), QStringList(9, QString())) << c;

    // An empty buffer, or a tab outside the targets, writes nothing and keeps the flag as it is.
    written = false;
    const int rows = plan().rows();
    EXPECT_FALSE(write({}));
    EXPECT_FALSE(write(twoContours(), QStringLiteral("Местоположение")));
    EXPECT_FALSE(written);
    EXPECT_EQ(plan().rows(), rows);
}

TEST_F(ContourWriterTest, EachInsertionOption)
{
    struct Case {
        const char* what;
        std::function<void(drawing::InsertionOptions&)> set;
        QStringList names; // column 2
        QStringList xs;    // column 3 of the first contour
    };
    const QStringList asRead = {"1", "2", "3", "4", "1", "5", "6", "7", "5"};
    // After the swap point 3 lies at (10, 0) and becomes the north-west corner, so the first
    // contour runs 3, 4, 1, 2, 3. For the clockwise option the square already fits, while the
    // triangle is reversed between its two ends: 5, 7, 6, 5.
    const Case cases[] = {
        {"as read", [](auto&) {}, asRead, {"10", "10", "0", "0", "10"}},
        {"swap X and Y", [](auto& o) { o.SwapXY = true; }, asRead, {"0", "10", "10", "0", "0"}},
        // The swap comes first: the north-west corner is found on the swapped coordinates.
        {"swap, then north-west",
         [](auto& o) { o.SwapXY = o.StartNorthWest = true; },
         {"3", "4", "1", "2", "3", "7", "5", "6", "7"},
         {"10", "0", "0", "10", "10"}},
        {"clockwise",
         [](auto& o) { o.Clockwise = true; },
         {"1", "2", "3", "4", "1", "5", "7", "6", "5"},
         {"10", "10", "0", "0", "10"}},
        {"number all",
         [](auto& o) {
             // Numbering starts at 20 and runs on across contours. A closing point repeats the
             // number of its first point and uses up none, so seven distinct points take 20 to 26.
             o.NumberingMode = 2;
             o.PrefixMode = 0;
             o.NextPointNumber = 20;
         },
         {"20", "21", "22", "23", "20", "24", "25", "26", "24"},
         {"10", "10", "0", "0", "10"}},
    };
    for (const Case& c : cases) {
        // Prepares the tables afresh for each case; rows are appended by default, so earlier
        // results would otherwise stand in front.
        SetUp();
        plan();
        options = plainOptions();
        c.set(options);
        ASSERT_TRUE(write(twoContours())) << c.what;
        EXPECT_EQ(column(plan(), 2), c.names) << c.what;
        EXPECT_EQ(column(plan(), 3).mid(0, 5), c.xs) << c.what;
    }
}

TEST_F(ContourWriterTest, RowPlacementAndEmptyRows)
{
    const test::Rows earlier = {{"A", "a", "1", "1"}, {"B", "b", "2", "2"}, {"C", "c", "3", "3"}};
    // Appended after what stands there.
    fill("ЧУТочки", earlier);
    ASSERT_TRUE(write(twoContours()));
    EXPECT_EQ(column(plan(), 2).mid(0, 4), (QStringList{"a", "b", "c", "1"}));
    EXPECT_EQ(plan().rows(), 1 + 3 + 9);

    // From the current row, overwriting it and what follows.
    SetUp();
    // Row 2 is "B". Row 1 stays, "B" and "C" give way to the nine points, and the grid ends with 1
    // + 1 + 9 rows.
    fill("ЧУТочки", earlier).setRow(2);
    options.FromCurrentRow = true;
    ASSERT_TRUE(write(twoContours()));
    EXPECT_EQ(column(plan(), 2).mid(0, 3), (QStringList{"a", "1", "2"}));
    EXPECT_EQ(plan().rows(), 1 + 1 + 9);

    // An empty row between the contours.
    SetUp();
    plan();
    // FromCurrentRow is still on from the block above, since the inherited SetUp does not reset
    // options.
    options.EmptyRowAfterContour = true;
    ASSERT_TRUE(write(twoContours()));
    // Rows 5 to 7: the closing point of the first contour, the blank row, the first point of the
    // second.
    EXPECT_EQ(column(plan(), 2).mid(4, 3), (QStringList{"1", "", "5"}));
}
