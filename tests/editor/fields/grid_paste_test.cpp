/*
 * Checks how copied text is split into rows and cells, and how such a block is written over the
 * selection of a grid. pasteBlock is tested on its own for line breaks and quoting; PasteIntoGrid
 * is tested for the questions it asks, the cells it changes and the selection it leaves. Its
 * questions come up during the call, so the selection must be set and the answers queued
 * beforehand. A round trip through gridBlockText ties copying and pasting together, and the last
 * tests cover the row limit and the style columns.
 */
#include "cells_fixture.h"
#include "document/grid_paste.h"
#include "document/grid_utilities.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;
using platform::Answer;

namespace {

// These texts are compared word for word with prompts().texts(), so a new wording in the program
// has to be repeated here.
const QString Fits = QStringLiteral("Вставить данные в выделенную область?");
const QString Smaller = QStringLiteral(
    "Выделенная Вами область меньше вставляемой. Расширить выделенную область? \"Да\" - расширить, \"Нет\" - вставить "
    "только в выделенную область, \"Отмена\" - не вставлять.");
const QString NoColumns = QStringLiteral("Не хватает столбцов для вставки. Все равно вставить?");

// A table of five data columns and three data rows filled with "." .
struct PasteTable : test::CellsFixture {
    document::FlexGrid& g = grid("ТРасчет");
    PasteTable() { fill(g, {".\t.\t.\t.\t.", ".\t.\t.\t.\t.", ".\t.\t.\t.\t."}); }
    // Takes row and column of two opposite corners, in either order: 2,3 to 1,1 selects the block
    // {1, 1, 2, 3}.
    void select(int r1, int c1, int r2, int c2) { document::SetGridSelection(g, r1, c1, r2, c2); }
};

} // namespace

TEST(GridPaste, BlockOfTheText)
{
    using document::pasteBlock;
    // cols is the length of the longest row: the second row has one cell, the first has two.
    EXPECT_EQ(pasteBlock("a\tb\r\nc").rows(), 2);
    EXPECT_EQ(pasteBlock("a\tb\r\nc").cols, 2);
    EXPECT_EQ(pasteBlock("a\tb\tc\r\nd\te\tf\r\n").rows(), 2); // the spreadsheet's closing line break
    EXPECT_EQ(pasteBlock("a\r\n\r\n").rows(), 2);              // only one empty line is dropped
    EXPECT_EQ(pasteBlock("x").rows(), 1);

    // Cells quoted as spreadsheets quote them are read whole; other cells as they stand.
    struct Case {
        const char* text;
        QList<QStringList> cells;
    };
    // A cell counts as quoted only if its closing quote is followed by a tab, a line break or the
    // end of the text; then the outer quotes go and doubled ones become single. So """q""" gives
    // "q", while "Ромашка" ООО keeps its quotes because text follows them. In "a"" the last two
    // quotes are a doubled one, so the cell is not closed and stays as it stands. An unclosed
    // quote does not hold back tabs or line breaks.
    const std::vector<Case> cases = {
        {"\"две\r\nстроки\"\tb\r\nc", {{"две\r\nстроки", "b"}, {"c"}}},
        {"\"a\tb\"\t\"\"\"q\"\"\"", {{"a\tb", "\"q\""}}},
        {"\"\"\r\n\"x\"\r\n", {{""}, {"x"}}},
        {"\"Ромашка\" ООО\tООО \"Ромашка\"", {{"\"Ромашка\" ООО", "ООО \"Ромашка\""}}},
        {"\"не закрыта\tb\r\nc", {{"\"не закрыта", "b"}, {"c"}}},
        {"\"a\"\"\r\n", {{"\"a\"\""}}},
        {"сплош\rная\t\"\"\"\"\t\"\"\"", {{"сплош"}, {"ная", "\"", "\"\"\""}}},
        // Rows from a program of this system end with LF, of an old one with CR; each ends a row
        // as CR LF does, inside a quoted cell none does, and one closing break adds no row.
        {"1\t200,00\n2\t201,00\n", {{"1", "200,00"}, {"2", "201,00"}}},
        {"a\rb\r\nc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"a\n\nb", {{"a"}, {""}, {"b"}}},
        {"a\n\n", {{"a"}, {""}}},
        {"\"две\nстроки\"\tb\nc\r", {{"две\nстроки", "b"}, {"c"}}},
        {"\"x\"\r\"y\"", {{"x"}, {"y"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pasteBlock(QString::fromUtf8(c.text)).cells, c.cells) << c.text;
}

TEST(GridPaste, CopiedCellsComeBackWhole)
{
    test::CellsFixture f;
    document::FlexGrid& g = f.grid("ТРасчет");
    f.fill(g, {"две\r\nстроки\ta\tb\tc\td", "x\ty\t\"q\" и \"\tz\t", "\t\t\t\t"});
    // Set separately, because fill takes a tab as the border between two cells.
    g.setTextMatrix(2, 2, QStringLiteral("x\ty"));
    const auto cells = [&g] {
        QList<QStringList> out;
        for (int r = 1; r < g.rows(); ++r) {
            out.append(QStringList());
            for (int c = 1; c < g.cols(); ++c)
                out.last().append(g.textMatrix(r, c));
        }
        return out;
    };
    const QList<QStringList> before = cells();
    const QString copied = document::gridBlockText(g, {1, 1, 3, 2});
    // The dots make a skipped cell visible, above all in the third row, whose copied cells are
    // empty and have to come back empty.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c)
            g.setTextMatrix(r, c, QStringLiteral("."));
    document::SetGridSelection(g, 1, 1, 3, 2);
    test::prompts().clear();
    test::prompts().answer(Answer::Yes);
    ASSERT_TRUE(document::PasteIntoGrid(g, copied, *f.doc));
    EXPECT_EQ(cells(), before);
    // The header and three data rows: a line break inside a cell taken for the end of a row would
    // have made the block longer and added one.
    EXPECT_EQ(g.rows(), 4);
}

TEST(GridPaste, SelectionAgainstBlock)
{
    struct Case {
        const char* name;
        int r1, c1, r2, c2;
        const char* text;
        std::vector<Answer> answers;
        // A selection smaller than the block in one direction is enough for Smaller: three rows by
        // two columns is too small for one row of three cells.
        QStringList questions;
        bool pasted;
        QStringList rows;
        document::FlexGrid::Block selected;
    };
    const QString block = QStringLiteral("a\tb\tc\r\nd\te\tf");
    // A larger selection takes as many whole blocks as fit: five columns hold a two-column block 5
    // / 2 = 2 times, so column 5 keeps its dot and the selection ends at column 4. A widened one
    // grows from its top left cell: two rows by three columns from 3,2 end at 4,4, and the cells
    // of the added row outside the block are empty. From column 4 only two of four cells fit,
    // hence the second question. A short line leaves the cells it lacks alone, while an empty cell
    // within a line blanks its target.
    const std::vector<Case> cases = {
        {"one cell, enlarged; rows added at the end",
         3,
         2,
         3,
         2,
         "a\tb\tc\r\nd\te\tf",
         {Answer::Yes},
         {Smaller},
         true,
         {".\t.\t.\t.\t.", ".\t.\t.\t.\t.", ".\ta\tb\tc\t.", "\td\te\tf\t"},
         {3, 2, 4, 4}},
        {"a spreadsheet copy fits its own area and blanks nothing below",
         1,
         1,
         2,
         3,
         "a\tb\tc\r\nd\te\tf\r\n",
         {Answer::Yes},
         {Fits},
         true,
         {"a\tb\tc\t.\t.", "d\te\tf\t.\t.", ".\t.\t.\t.\t."},
         {1, 1, 2, 3}},
        {"repeated over a larger area, whole blocks only",
         1,
         1,
         3,
         3,
         "a\tb\r\nc\td",
         {Answer::Yes},
         {Fits},
         true,
         {"a\tb\t.\t.\t.", "c\td\t.\t.\t.", ".\t.\t.\t.\t."},
         {1, 1, 2, 2}},
        {"repeated across",
         1,
         1,
         1,
         5,
         "a\tb",
         {Answer::Yes},
         {Fits},
         true,
         {"a\tb\ta\tb\t.", ".\t.\t.\t.\t.", ".\t.\t.\t.\t."},
         {1, 1, 1, 4}},
        {"cut to a narrower selection, repeated down it",
         1,
         1,
         3,
         2,
         "a\tb\tc",
         {Answer::No},
         {Smaller},
         true,
         {"a\tb\t.\t.\t.", "a\tb\t.\t.\t.", "a\tb\t.\t.\t."},
         {1, 1, 3, 2}},
        {"too few columns, pasted cut",
         1,
         4,
         1,
         4,
         "a\tb\tc\td",
         {Answer::Yes, Answer::Yes},
         {Smaller, NoColumns},
         true,
         {".\t.\t.\ta\tb", ".\t.\t.\t.\t.", ".\t.\t.\t.\t."},
         {1, 4, 1, 5}},
        {"too few columns, declined",
         1,
         4,
         1,
         4,
         "a\tb\tc\td",
         {Answer::Yes, Answer::No},
         {Smaller, NoColumns},
         false,
         {".\t.\t.\t.\t.", ".\t.\t.\t.\t.", ".\t.\t.\t.\t."},
         {1, 4, 1, 4}},
        {"declined",
         1,
         1,
         2,
         3,
         "a\tb\tc\r\nd\te\tf",
         {Answer::No},
         {Fits},
         false,
         {".\t.\t.\t.\t.", ".\t.\t.\t.\t.", ".\t.\t.\t.\t."},
         {1, 1, 2, 3}},
        {"given up",
         2,
         2,
         2,
         2,
         "a\tb\r\nc",
         {Answer::Cancel},
         {Smaller},
         false,
         {".\t.\t.\t.\t.", ".\t.\t.\t.\t.", ".\t.\t.\t.\t."},
         {2, 2, 2, 2}},
        {"short and long lines, empty cells, stray line ends; a selection made backwards",
         2,
         3,
         1,
         1,
         "x\t\ty\r\nz\r\n1\t2\t3\t4",
         {Answer::No},
         {Smaller},
         true,
         {"x\t\ty\t.\t.", "z\t.\t.\t.\t.", ".\t.\t.\t.\t."},
         {1, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // A new table for each case, since a paste may change cells and add rows.
        PasteTable t;
        test::prompts().clear();
        for (Answer a : c.answers)
            test::prompts().answer(a);
        t.select(c.r1, c.c1, c.r2, c.c2);
        EXPECT_EQ(document::PasteIntoGrid(t.g, QString::fromUtf8(c.text), *t.doc), c.pasted) << c.name;
        EXPECT_EQ(test::prompts().texts(), c.questions) << c.name;
        EXPECT_EQ(test::CellsFixture::rowsOf(t.g), c.rows) << c.name;
        EXPECT_EQ(t.g.selection(), c.selected) << c.name;
        // Column 0 holds the row number, which an added row has to get too.
        EXPECT_EQ(t.g.textMatrix(t.g.rows() - 1, 0), QString::number(t.g.rows() - 1)) << c.name;
        EXPECT_FALSE(document::BusyFlag()) << c.name;
    }
}

TEST(GridPaste, MoreRowsThanATableHoldsAreRefusedBeforeAnythingChanges)
{
    PasteTable t;
    test::prompts().clear();
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    t.select(3, 1, 3, 1);
    // From row 3 on, one line more than the table has room for.
    const QString lines = QStringLiteral("x\r\n").repeated(document::FlexGrid::MaxRows - 2);
    // The last line would land in row 3 + (MaxRows - 2) - 1 = MaxRows, but rows count from the
    // header row 0, so the highest index is MaxRows - 1. The refusal comes after the widening is
    // accepted.
    EXPECT_FALSE(document::PasteIntoGrid(t.g, lines, *t.doc));
    EXPECT_EQ(test::prompts().texts(), (QStringList{Smaller, document::TooManyRowsText(document::FlexGrid::MaxRows)}));
    EXPECT_EQ(test::CellsFixture::rowsOf(t.g), (QStringList{".\t.\t.\t.\t.", ".\t.\t.\t.\t.", ".\t.\t.\t.\t."}));
    EXPECT_TRUE(t.g.redraw());
    EXPECT_EQ(
        document::TooManyRowsText(1000001),
        QStringLiteral("Таблица не может содержать больше 1000000 строк, а их стало бы 1000001. Таблица не изменена."));
}

// A CR or an LF ends a row as CR LF does, and the style columns of every row pasted take their
// pictures and colours.
TEST(GridPaste, LineBreaksEndRowsAndStyleColumns)
{
    test::CellsFixture f;
    document::FlexGrid& g = f.grid("ЧУТочки");
    document::SetGridSelection(g, 1, 7, 2, 8);
    test::prompts().answer(Answer::Yes);
    // The CR parts two rows and the closing LF adds none, so the block is two rows by two columns
    // and the second row has to be added.
    ASSERT_TRUE(document::PasteIntoGrid(g, QStringLiteral("сплошная\tкрасный\rсплошная\tкрасный\n"), *f.doc));
    EXPECT_EQ(test::prompts().texts(), QStringList{Smaller}); // the table holds one row: widened
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(g.textMatrix(r, 7), "сплошная");
        EXPECT_EQ(g.textMatrix(r, 8), "красный");
        EXPECT_EQ(g.picture(r, 7), (document::CellPicture{2, 1}));
        EXPECT_EQ(g.backColor(r, 8), 255u);
    }
}
