/*
 * Checks the numbering and shading of grid rows, the selection, the text copied from a grid and
 * the choice of a shown column. The fixture builds a Document from loaded definitions and takes
 * two of its grids, which the numbering tests need because shading depends on the column
 * definitions; the other tests fill grids of their own. The copying tests queue the answers to the
 * question first, then select, copy and read the application's clipboard, which keeps its text
 * from one copy to the next.
 */
#include "document/grid_utilities.h"

#include "document/document.h"
#include "document_fixture.h"
#include "support/test_env.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace kvx::document;
using kvx::platform::Answer;
using Rows = kvx::test::FixtureRows;

namespace {

class GridUtilities : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvx::test::loadFixture(defs);
        doc = std::make_unique<Document>(defs);
        doc->buildCopies();
        documents = doc->Элемент(Rows::Documents).grid();
        points = doc->Элемент(Rows::Points).grid();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_TRUE(documents && points);
    }

    // Declared before doc, so it is destroyed after the Document that was built on it.
    kvx::definitions::DefinitionStore defs;
    std::unique_ptr<Document> doc;
    // Borrowed from doc and not deleted here; usable only as long as doc lives.
    FlexGrid* documents = nullptr;
    FlexGrid* points = nullptr;
};

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// A grid of 3 data rows and 3 data columns holding "r.c".
void fill(FlexGrid& g)
{
    g.setRows(4);
    g.setCols(4);
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 4; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
}

} // namespace

TEST_F(GridUtilities, NumberingWritesRowNumbersAndShadesRecordColumnsWhereTheyAre)
{
    documents->setRows(4);
    // Set before numbering so that the check below can tell whether numbering moved the selection.
    SetGridSelection(*documents, 2, 3, 3, 4);
    EXPECT_EQ(NumberGridRows(*documents, *doc), Rows::Documents);
    for (int r = 1; r < 4; ++r) {
        EXPECT_EQ(documents->textMatrix(r, 0), QString::number(r));
        EXPECT_EQ(documents->backColor(r, 1), RecordCellColour) << r;
        EXPECT_EQ(documents->backColor(r, 2), RecordCellColour) << r;
        EXPECT_EQ(documents->backColor(r, 3), 0u) << r;
    }
    EXPECT_EQ(documents->textMatrix(0, 0), "");
    // A Block is top, left, bottom, right.
    EXPECT_EQ(documents->selection(), (FlexGrid::Block{2, 3, 3, 4}));

    // A column definition past the grid's last column is not shaded.
    FlexGrid* narrow = documents;
    narrow->setCols(2);
    narrow->setRows(5);
    NumberGridRows(*narrow, *doc);
    EXPECT_EQ(narrow->backColor(4, 1), RecordCellColour);
    // After setCols(2) the last column is 1, so this reads a colour outside the grid and has to
    // get 0 as well.
    EXPECT_EQ(narrow->backColor(4, 2), 0u);

    // Tables that do not ask for it, and grids that are no field, only get numbers.
    points->setRows(3);
    EXPECT_EQ(NumberGridRows(*points, *doc), Rows::Points);
    EXPECT_EQ(points->backColor(2, 1), 0u);
    FlexGrid foreign(3, 3);
    EXPECT_EQ(NumberGridRows(foreign, *doc), NoElement);
    EXPECT_EQ(foreign.textMatrix(2, 0), "2");

    // The only row is the caption row; with no data row to number, its corner cell must stay
    // empty.
    FlexGrid captionsOnly(1, 3);
    NumberGridRows(captionsOnly, *doc);
    EXPECT_EQ(captionsOnly.textMatrix(0, 0), "");
}

TEST_F(GridUtilities, RenumberingLooksAtTheLastRowOnly)
{
    points->setRows(4);
    points->setTextMatrix(1, 0, "1");
    points->setTextMatrix(2, 0, "5");
    points->setTextMatrix(3, 0, "3");
    // Here the last row is 4 but carries "3", so the whole grid is numbered anew, including the
    // rows left without a number. In points the last row 3 carries "3", and the wrong "5" above it
    // goes unnoticed.
    documents->setRows(5);
    for (int r = 1; r < 5; ++r)
        documents->setTextMatrix(r, 0, r == 4 ? "3" : "");
    RenumberAllGrids(*doc);
    EXPECT_EQ(points->textMatrix(2, 0), "5"); // its last row carries its own number
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(documents->textMatrix(r, 0), QString::number(r));
}

TEST_F(GridUtilities, SelectionInOneCall)
{
    FlexGrid g(6, 6);
    // The first cell becomes the current one even when it is the bottom right corner; selection()
    // gives the same block with its corners sorted.
    SetGridSelection(g, 4, 5, 2, 1);
    EXPECT_EQ(g.row(), 4);
    EXPECT_EQ(g.col(), 5);
    EXPECT_EQ(g.selection(), (FlexGrid::Block{2, 1, 4, 5}));
    // Row 9 does not exist in a grid of 6 rows, so row 4 stays current. With column 2 and the far
    // corner 3, 3 the block becomes rows 3 to 4 and columns 2 to 3.
    SetGridSelection(g, 9, 2, 3, 3); // the row is skipped, the rest is set
    EXPECT_EQ(g.row(), 4);
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.selection(), (FlexGrid::Block{3, 2, 4, 3}));
}

TEST_F(GridUtilities, BlockTextUsesTabsAndLineBreaksBetweenCellsOnly)
{
    FlexGrid g;
    fill(g);
    EXPECT_EQ(gridBlockText(g, {1, 1, 2, 3}), "1.1\t1.2\t1.3\r\n2.1\t2.2\t2.3");
    EXPECT_EQ(gridBlockText(g, {2, 2, 2, 2}), "2.2");
    FlexGrid empty(3, 3);
    // Empty cells still get their separators, and no line break follows the last row: two rows of
    // two cells give one tab each and one break between them.
    EXPECT_EQ(gridBlockText(empty, {1, 1, 2, 2}), "\t\r\n\t");
}

TEST_F(GridUtilities, BlockTextQuotesTheCellsASpreadsheetWouldSplit)
{
    struct Case {
        const char* cell;
        const char* written;
    };
    // A cell is quoted when it holds a tab or a line break or begins with a quote, and the quotes
    // inside are then doubled. A quote further on, as in the fifth case, changes nothing.
    for (const Case& c : {Case{"две\r\nстроки", "\"две\r\nстроки\""}, Case{"a\tb", "\"a\tb\""},
                          Case{"\"Ромашка\" ООО", "\"\"\"Ромашка\"\" ООО\""}, Case{"лишь\n", "\"лишь\n\""},
                          Case{"ООО \"Ромашка\"", "ООО \"Ромашка\""}, Case{"", ""}}) {
        FlexGrid g(2, 3);
        g.setTextMatrix(1, 1, QString::fromUtf8(c.cell));
        g.setTextMatrix(1, 2, QStringLiteral("x"));
        EXPECT_EQ(gridBlockText(g, {1, 1, 1, 2}), QString::fromUtf8(c.written) + QStringLiteral("\tx")) << c.cell;
    }
    // One column ending in an empty cell keeps its last row.
    FlexGrid column(4, 2);
    column.setTextMatrix(1, 1, QStringLiteral("a"));
    // Rows 2 and 3 are both empty, but only the last is written as a pair of quotes. Left bare, it
    // would make the text end in a line break, which reads as the end of row 2 and not as a third
    // row.
    EXPECT_EQ(gridBlockText(column, {1, 1, 3, 1}), "a\r\n\r\n\"\"");
}

TEST_F(GridUtilities, CopyingABlockAsksAndPutsItsTextOnTheClipboard)
{
    FlexGrid g;
    fill(g);
    // Bottom right to top left gives the same text as top left to bottom right.
    kvx::test::prompts().answer(Answer::Yes).answer(Answer::Yes);
    SetGridSelection(g, 3, 3, 2, 2);
    CopyGridSelection(g);
    EXPECT_EQ(clipboardText(), "2.2\t2.3\r\n3.2\t3.3");
    SetGridSelection(g, 2, 2, 3, 3);
    CopyGridSelection(g);
    EXPECT_EQ(clipboardText(), "2.2\t2.3\r\n3.2\t3.3");
    // One question for each of the two copies, whichever corner the selection started from.
    ASSERT_EQ(kvx::test::prompts().shown().size(), 2u);
    EXPECT_EQ(kvx::test::prompts().shown()[0].text,
              "Скопировать все выделенные ячейки - нажмите \"Да\", скопировать только содержимое одной ячейки - "
              "нажмите \"Нет\"?");
    EXPECT_EQ(kvx::test::prompts().shown()[0].icon, kvx::platform::MessageIcon::Question);
    EXPECT_EQ(kvx::test::prompts().shown()[0].buttons, kvx::platform::MessageButtons::YesNo);

    // "Нет": the current cell only, its text as it stands.
    kvx::test::prompts().answer(Answer::No);
    g.setTextMatrix(3, 3, QStringLiteral("3\r\n3"));
    // The current cell is 3, 3, where the selection starts, not the block's top left 2, 2. Its
    // line break would be quoted in a block but must reach the clipboard bare here.
    SetGridSelection(g, 3, 3, 2, 2);
    CopyGridSelection(g);
    EXPECT_EQ(clipboardText(), "3\r\n3");
}

TEST_F(GridUtilities, CopyingOneCellTakesTheEditorsSelectionOrTheCellText)
{
    FlexGrid g;
    fill(g);
    SetGridSelection(g, 2, 1, 2, 1);
    // The selection is a single cell, so no question is asked. The text passed in wins over the
    // cell's own "2.1"; without it the whole cell is copied.
    CopyGridSelection(g, QStringLiteral(".1"));
    EXPECT_EQ(clipboardText(), ".1");
    CopyGridSelection(g); // the grid itself has the focus
    EXPECT_EQ(clipboardText(), "2.1");
    EXPECT_TRUE(kvx::test::prompts().shown().empty());
}

TEST(GridColumns, NearestShownColumnLeftFirst)
{
    FlexGrid g;
    g.setCols(6);
    for (int c = 1; c < 6; ++c)
        g.setColWidth(c, 100);
    // Width 0 hides a column. Column 3 is as near to 4 as to 2 and must give 2, because the search
    // to the right starts only when nothing is shown on the left.
    g.setColWidth(1, 0);
    g.setColWidth(3, 0);
    g.setColWidth(5, 0);
    struct Case {
        int col, expected;
    };
    // Shown columns are 2 and 4: a hidden one between them goes left; the hidden first column
    // goes right, never to the fixed column.
    for (const Case& c : {Case{2, 2}, Case{3, 2}, Case{1, 2}, Case{5, 4}})
        EXPECT_EQ(kvx::document::NearestShownColumn(g, c.col), c.expected) << c.col;
    g.setColWidth(2, 0);
    g.setColWidth(4, 0);
    // With all data columns hidden there is nothing to give, and 0 says so.
    EXPECT_EQ(kvx::document::NearestShownColumn(g, 3), 0);
}
