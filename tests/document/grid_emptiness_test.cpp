/*
 * Checks which cells make a grid, a row or a column count as holding data. Each test builds its
 * own FlexGrid, writes a few cells and puts the predicates to it, and row 0 and column 0 hold
 * captions and numbers that must not count. A single dash is what separates the predicates:
 * IsGridBlank lets it pass, IsGridEmpty does so only within a given pair of columns, and the row
 * and column tests take it for data.
 */
#include "document/grid_emptiness.h"

#include <gtest/gtest.h>

using namespace kvx::document;

namespace {
// A grid of rows x cols whose data cells are filled from `cells` (row by row, data cells only).
void fill(FlexGrid& g, std::initializer_list<const char*> cells)
{
    int i = 0;
    for (const char* t : cells) {
        // Column 0 is left out of the division: with 3 columns, i = 2 gives row 1 + 2 / 2 = 2 and
        // column 1 + 2 % 2 = 1. The grid needs at least two columns, or the divisor is zero.
        const int r = 1 + i / (g.cols() - 1);
        const int c = 1 + i % (g.cols() - 1);
        g.setTextMatrix(r, c, QString::fromUtf8(t));
        ++i;
    }
}
} // namespace

TEST(GridEmptiness, WholeTableTests)
{
    struct Case {
        const char* name;
        std::initializer_list<const char*> cells;
        bool empty;
        bool blank;
    };
    // Only the lone "-" divides the two tests: not empty, yet blank. Blanks are not trimmed, so "
    // " and " -" are data for both.
    const Case cases[] = {
        {"all empty", {"", "", "", ""}, true, true},      {"a dash", {"", "-", "", ""}, false, true},
        {"two dashes", {"--", "", "", ""}, false, false}, {"dash with a blank", {" -", "", "", ""}, false, false},
        {"a blank", {"", "", " ", ""}, false, false},     {"text", {"", "", "", "x"}, false, false},
    };
    for (const Case& c : cases) {
        FlexGrid g(3, 3);
        g.setTextMatrix(0, 1, "caption");
        g.setTextMatrix(2, 0, "2");
        fill(g, c.cells);
        EXPECT_EQ(IsGridEmpty(g), c.empty) << c.name;
        EXPECT_EQ(IsGridBlank(g), c.blank) << c.name;
    }
    EXPECT_TRUE(IsGridEmpty(nullptr));
    EXPECT_TRUE(IsGridEmptyOrDash(nullptr, 1));
}

TEST(GridEmptiness, TablesWithoutDataCellsAreEmpty)
{
    FlexGrid onlyCaptions(1, 4);
    onlyCaptions.setTextMatrix(0, 2, "x");
    FlexGrid onlyNumbers(5, 1);
    onlyNumbers.setTextMatrix(3, 0, "3");
    // Row 1 does not exist in the first grid, nor column 1 in the second, so these calls also
    // check that an index outside the grid answers empty.
    for (const FlexGrid* g : {&onlyCaptions, &onlyNumbers}) {
        EXPECT_TRUE(IsGridEmpty(*g));
        EXPECT_TRUE(IsGridBlank(*g));
        EXPECT_TRUE(IsGridColumnEmpty(*g, 1));
        EXPECT_TRUE(IsGridRowEmpty(*g, 1));
    }
}

TEST(GridEmptiness, PairColumnsCountADashAsEmpty)
{
    FlexGrid g(3, 4);
    // Row 1 becomes "text", "-", "-" and row 2 "", "-", "". The pair starting at 2 covers columns
    // 2 and 3 and meets dashes only; the pair starting at 1 takes in the text.
    fill(g, {"text", "-", "-", "", "-", ""});
    EXPECT_TRUE(IsGridEmpty(g, 2));
    EXPECT_FALSE(IsGridEmpty(g, 1));
    EXPECT_FALSE(IsGridEmpty(g, 0));
    EXPECT_TRUE(IsGridEmpty(g, 3)); // the pair reaches past the last column
}

TEST(GridEmptiness, RowAndColumnTests)
{
    FlexGrid g(3, 7);
    g.setTextMatrix(1, 5, "x"); // row 1: text only in column 5
    g.setTextMatrix(2, 2, "-"); // row 2: a dash only
    struct Case {
        const char* name;
        bool got;
        bool want;
    };
    // The text in column 5 lies just past the first four columns, so the limited tests of row 1
    // answer true and the whole-row ones false.
    const Case cases[] = {
        {"row range, first four", IsGridRowRangeEmpty(g, 1, 1), true},
        {"row range, whole row", IsGridRowRangeEmpty(g, 1, 0), false},
        {"row range, dash is data", IsGridRowRangeEmpty(g, 2, 0), false},
        {"row", IsGridRowEmpty(g, 1), false},
        {"row with a dash", IsGridRowEmpty(g, 2), false},
        {"row outside", IsGridRowEmpty(g, 3), true},
        {"column 5", IsGridColumnEmpty(g, 5), false},
        {"column 2 with a dash", IsGridColumnEmpty(g, 2), false},
        {"column 3", IsGridColumnEmpty(g, 3), true},
        {"column 0 is never data", IsGridColumnEmpty(g, 0), true},
        {"empty or dash, dash row", IsGridEmptyOrDash(g, 2), true},
        {"empty or dash, exact", IsGridEmptyOrDash(g, 2, 1), false},
        {"empty or dash, first four", IsGridEmptyOrDash(g, 1, 0, true), true},
        {"empty or dash, last column 4", IsGridEmptyOrDash(g, 1, 0, false, 4), true},
        {"empty or dash, all columns", IsGridEmptyOrDash(g, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(GridEmptiness, LimitsOfTheRowTests)
{
    FlexGrid wide(2, 95);
    wide.setTextMatrix(1, 91, "far");
    EXPECT_TRUE(IsGridEmptyOrDash(wide, 1)); // columns 1 to 90 only
    EXPECT_FALSE(IsGridRowEmpty(wide, 1));
    // A limit of four columns has to stop at the grid's last column, 3, and still find the text
    // there.
    FlexGrid narrow(2, 4); // three data columns
    narrow.setTextMatrix(1, 3, "x");
    EXPECT_FALSE(IsGridRowRangeEmpty(narrow, 1, 1));
    EXPECT_FALSE(IsGridEmptyOrDash(narrow, 1, 0, true));
}
