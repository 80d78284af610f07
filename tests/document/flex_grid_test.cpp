#include "document/flex_grid.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using kvx::document::CellPicture;
using kvx::document::FlexGrid;
using kvx::document::FlexGridObserver;

namespace {

// Records every grid event with the current cell at the moment it is raised; `afterEnter` and
// `afterLeave`, when set, then run as a handler of the event would.
struct EventLog : FlexGridObserver {
    QStringList entries;
    FlexGrid* grid = nullptr;
    std::function<void()> afterEnter;
    std::function<void()> afterLeave;
    void attach(FlexGrid& g)
    {
        grid = &g;
        g.addObserver(this);
    }
    void add(const char* name)
    {
        entries << QStringLiteral("%1(%2,%3)").arg(QLatin1String(name)).arg(grid->row()).arg(grid->col());
    }
    void leaveCell() override
    {
        add("leave");
        if (afterLeave)
            afterLeave();
    }
    void enterCell() override
    {
        add("enter");
        if (afterEnter)
            afterEnter();
    }
    void rowColChange() override { add("rowcol"); }
    void selChange() override { add("sel"); }
    QString take()
    {
        const QString s = entries.join(u' ');
        entries.clear();
        return s;
    }
};

std::string str(const QString& s)
{
    return s.toStdString();
}

} // namespace

TEST(FlexGrid, StartsWithOneDataCellAndFixedRowAndColumn)
{
    FlexGrid g;
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.rowSel(), 1);
    EXPECT_EQ(g.colSel(), 1);
    EXPECT_FALSE(g.setRows(0));
    EXPECT_FALSE(g.setCols(0));
    EXPECT_EQ(g.rows(), 2);
}

TEST(FlexGrid, RowAndColumnCountsAppendAndDropAtTheEnd)
{
    FlexGrid g(3, 3);
    g.setTextMatrix(1, 1, "a");
    g.setTextMatrix(2, 2, "b");
    ASSERT_TRUE(g.setRows(5));
    EXPECT_EQ(g.textMatrix(1, 1), "a");
    EXPECT_EQ(g.textMatrix(4, 2), "");
    ASSERT_TRUE(g.setRows(2));
    EXPECT_EQ(g.textMatrix(2, 2), ""); // gone, not kept for later
    ASSERT_TRUE(g.setRows(3));
    EXPECT_EQ(g.textMatrix(2, 2), "");
    ASSERT_TRUE(g.setCols(5));
    EXPECT_EQ(g.textMatrix(1, 1), "a");
    EXPECT_EQ(g.colWidth(4), FlexGrid::DefaultColumnWidth);
    ASSERT_TRUE(g.setCols(1));
    EXPECT_EQ(g.cols(), 1);
    EXPECT_EQ(g.textMatrix(1, 1), "");
    ASSERT_TRUE(g.setCols(3));
    EXPECT_EQ(g.textMatrix(1, 1), ""); // gone with its column
    ASSERT_TRUE(g.setTextMatrix(2, 2, "c"));
    EXPECT_EQ(g.textMatrix(2, 2), "c");
    EXPECT_EQ(g.textMatrix(2, 1), "");
    // Beyond the bound of every table nothing is added.
    EXPECT_FALSE(g.setRows(FlexGrid::MaxRows + 1));
    EXPECT_EQ(g.rows(), 3);
}

TEST(FlexGrid, OutOfRangeAccessChangesNothing)
{
    FlexGrid g(3, 3);
    EXPECT_FALSE(g.setTextMatrix(3, 0, "x"));
    EXPECT_FALSE(g.setTextMatrix(0, -1, "x"));
    EXPECT_EQ(g.textMatrix(-1, 0), "");
    EXPECT_FALSE(g.setRow(3));
    EXPECT_FALSE(g.setCol(-1));
    EXPECT_FALSE(g.setRowSel(7));
    EXPECT_FALSE(g.setBackColor(9, 9, 1));
    EXPECT_EQ(g.backColor(9, 9), 0u);
    EXPECT_EQ(g.colWidth(3), -1);
    EXPECT_EQ(g.row(), 1);
}

TEST(FlexGrid, TextArrayIsRowTimesColsPlusCol)
{
    FlexGrid g(5, 5);
    ASSERT_TRUE(g.setTextArray(13, "x")); // row 2, column 3
    EXPECT_EQ(g.textMatrix(2, 3), "x");
    EXPECT_EQ(g.textArray(2 * 5 + 3), "x");
    EXPECT_FALSE(g.setTextArray(25, "y"));
    EXPECT_FALSE(g.setTextArray(-1, "y"));
}

TEST(FlexGrid, MovingTheCurrentCellRaisesLeaveEnterRowColChangeThenSelChange)
{
    FlexGrid g(5, 5);
    EventLog log;
    log.attach(g);

    ASSERT_TRUE(g.setRow(3));
    EXPECT_EQ(str(log.take()), "leave(1,1) enter(3,1) rowcol(3,1) sel(3,1)");

    // The same cell again: nothing.
    g.setRow(3);
    g.setCol(1);
    EXPECT_EQ(str(log.take()), "");

    // The opposite corner alone: only the selection changes.
    g.setRowSel(4);
    g.setColSel(2);
    EXPECT_EQ(str(log.take()), "sel(3,1) sel(3,1)");
    EXPECT_EQ(g.selection(), (FlexGrid::Block{3, 1, 4, 2}));

    // Setting the current cell collapses the selection onto it, even when the cell stays.
    g.setRow(3);
    EXPECT_EQ(str(log.take()), "sel(3,1)");
    EXPECT_EQ(g.rowSel(), 3);
    EXPECT_EQ(g.colSel(), 1);
}

TEST(FlexGrid, SelectionCornersMayComeInEitherOrder)
{
    FlexGrid g(6, 6);
    g.setRow(4);
    g.setCol(5);
    g.setRowSel(2);
    g.setColSel(1);
    const FlexGrid::Block b = g.selection();
    EXPECT_EQ(b, (FlexGrid::Block{2, 1, 4, 5}));
    EXPECT_EQ(b.height(), 3);
    EXPECT_EQ(b.width(), 5);
    EXPECT_FALSE(b.isSingleCell());
}

// A click on a column's caption: the column's data rows, the block already whole when the
// cell is entered, and entered again whenever the block is new.
TEST(FlexGrid, SelectingAColumnEntersItsFirstRowWithTheBlockInPlace)
{
    FlexGrid g(5, 4);
    EventLog log;
    log.attach(g);
    FlexGrid::Block atEnter{};
    log.afterEnter = [&] { atEnter = g.selection(); };
    ASSERT_TRUE(g.selectColumn(2));
    EXPECT_EQ(str(log.take()), "leave(1,1) enter(1,2) rowcol(1,2) sel(1,2)");
    EXPECT_EQ(atEnter, (FlexGrid::Block{1, 2, 4, 2}));
    EXPECT_EQ(g.selection(), atEnter);

    // The same column again: nothing; from its first cell alone: entered anew.
    g.selectColumn(2);
    EXPECT_EQ(str(log.take()), "");
    g.setRow(1);
    log.take();
    g.selectColumn(2);
    EXPECT_EQ(str(log.take()), "leave(1,2) enter(1,2) rowcol(1,2) sel(1,2)");

    // The fixed column, a column outside the grid, a grid without data rows: refused.
    EXPECT_FALSE(g.selectColumn(0));
    EXPECT_FALSE(g.selectColumn(4));
    FlexGrid captions(1, 3);
    EXPECT_FALSE(captions.selectColumn(1));
    EXPECT_EQ(str(log.take()), "");
}

TEST(FlexGrid, HandlersMayMoveAgainInsideTheEvents)
{
    // As the cell-entry step does when it lands on a hidden column: it moves one to the left.
    FlexGrid g(4, 4);
    g.setColWidth(3, 0);
    EventLog log;
    log.attach(g);
    log.afterEnter = [&] {
        if (g.colWidth(g.col()) == 0)
            g.setCol(g.col() - 1);
    };
    g.setCol(3);
    EXPECT_EQ(str(log.take()), "leave(1,1) enter(1,3) leave(1,3) enter(1,2) rowcol(1,2) sel(1,2) rowcol(1,2) sel(1,2)");
    EXPECT_EQ(g.col(), 2);
}

TEST(FlexGrid, RemoveItemRefusesTheFixedRowAndTheLastDataRow)
{
    FlexGrid g(3, 2);
    g.setTextMatrix(1, 1, "one");
    g.setTextMatrix(2, 1, "two");
    EXPECT_FALSE(g.removeItem(0));
    EXPECT_FALSE(g.removeItem(3));
    EXPECT_TRUE(g.removeItem(1));
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 1), "two");
    EXPECT_FALSE(g.removeItem(1)); // the last data row stays
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 1), "two");
}

TEST(FlexGrid, ShrinkingPastTheCurrentCellLeavesItWhileItStillExists)
{
    FlexGrid g(5, 3);
    g.setTextMatrix(4, 2, "last");
    g.setRow(4);
    g.setCol(2);
    EventLog log;
    QString textAtLeave;
    log.attach(g);
    log.afterLeave = [&] { textAtLeave = g.text(); };

    ASSERT_TRUE(g.removeItem(4));
    EXPECT_EQ(textAtLeave, "last");
    EXPECT_EQ(str(log.take()), "leave(4,2) enter(3,2) rowcol(3,2) sel(3,2)");

    ASSERT_TRUE(g.setRows(2));
    EXPECT_EQ(str(log.take()), "leave(3,2) enter(1,2) rowcol(1,2) sel(1,2)");

    ASSERT_TRUE(g.setCols(2));
    EXPECT_EQ(str(log.take()), "leave(1,2) enter(1,1) rowcol(1,1) sel(1,1)");

    // Removing a row above the current one keeps the current row number: no event.
    g.setRows(5);
    g.setRow(3);
    log.take();
    g.removeItem(1);
    EXPECT_EQ(str(log.take()), "");
    EXPECT_EQ(g.row(), 3);
}

TEST(FlexGrid, AddItemInsertsARowFromTabSeparatedText)
{
    FlexGrid g(3, 3);
    g.setTextMatrix(1, 1, "old1");
    g.setTextMatrix(2, 1, "old2");
    ASSERT_TRUE(g.addItem(QStringLiteral("n\ta\tb\textra"), 2));
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.textMatrix(2, 0), "n");
    EXPECT_EQ(g.textMatrix(2, 1), "a");
    EXPECT_EQ(g.textMatrix(2, 2), "b");
    EXPECT_EQ(g.textMatrix(3, 1), "old2");
    ASSERT_TRUE(g.addItem()); // at the end
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(g.textMatrix(4, 1), "");
    EXPECT_FALSE(g.addItem(QString(), 0)); // never above the caption row
    EXPECT_FALSE(g.addItem(QString(), 6));
}

// A row keeps its texts together: rewriting, widening, emptying or cutting one cell leaves the
// others as they were, whether the row's characters are all Latin-1 or not.
TEST(FlexGrid, EachCellOfARowKeepsItsOwnText)
{
    FlexGrid g(3, 6);
    struct Step {
        int col;
        QString text;
        QStringList row; // columns 0 .. 5 after the step
    };
    const QString cyrillic = QStringLiteral("Точка 1");
    const QString latin1 = QStringLiteral("\u00e9t\u00e9");
    const std::vector<Step> steps = {
        {3, "387130.10", {"", "", "", "387130.10", "", ""}},
        {1, "н1", {"", "н1", "", "387130.10", "", ""}},
        {1, "12", {"", "12", "", "387130.10", "", ""}},
        {5, cyrillic, {"", "12", "", "387130.10", "", cyrillic}},
        {3, "", {"", "12", "", "", "", cyrillic}},
        {5, latin1, {"", "12", "", "", "", latin1}},
        {0, "1", {"1", "12", "", "", "", latin1}},
        {5, "", {"1", "12", "", "", "", ""}},
        {2, QString(1000, u'ж'), {"1", "12", QString(1000, u'ж'), "", "", ""}},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(g.setTextMatrix(1, s.col, s.text));
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(str(g.textMatrix(1, c)), str(s.row[c])) << "column " << c << " after writing " << s.col;
            EXPECT_EQ(g.textView(1, c), s.row[c]);
        }
    }
    EXPECT_EQ(g.textMatrix(2, 2), "");
    // A text taken from the row it is written back into.
    ASSERT_TRUE(g.setTextMatrix(1, 4, g.textView(1, 2).toString()));
    EXPECT_EQ(g.textMatrix(1, 4), QString(1000, u'ж'));
    // Fewer columns cut the row's texts; more columns bring back empty cells.
    ASSERT_TRUE(g.setCols(3));
    ASSERT_TRUE(g.setCols(6));
    EXPECT_EQ(g.textMatrix(1, 1), "12");
    EXPECT_EQ(g.textMatrix(1, 2), QString(1000, u'ж'));
    EXPECT_EQ(g.textMatrix(1, 4), "");
}

// Several cells of a row written at once end as written one by one, and the same cells are
// told: Latin-1 and Cyrillic texts, longer and shorter ones in place of others, empty ones,
// unchanged ones, columns outside the grid.
TEST(FlexGrid, SeveralCellsOfARowAtOnceAsOneByOne)
{
    struct Told : FlexGridObserver {
        QStringList cells;
        void cellsChanged(int r, int c, int lastRow, int lastCol) override
        {
            cells << QStringLiteral("%1,%2-%3,%4").arg(r).arg(c).arg(lastRow).arg(lastCol);
        }
    };
    const QStringList texts{"", "", "1", "387130.10", "н12", "\u00e9t\u00e9", "Точка", QString(300, u'ж')};
    FlexGrid one(4, 8);
    FlexGrid all(4, 8);
    Told oneTold;
    Told allTold;
    one.addObserver(&oneTold);
    all.addObserver(&allTold);
    std::vector<std::vector<QString>> model(4, std::vector<QString>(8));
    std::mt19937 random(54);
    for (int batch = 0; batch < 400; ++batch) {
        const int row = int(random() % 5) - 1; // -1 and 4 lie outside
        std::vector<std::pair<int, QStringView>> cells;
        for (int col = -1; col <= 8; ++col)
            if (random() % 3 == 0)
                cells.emplace_back(col, texts[int(random() % texts.size())]);
        std::shuffle(cells.begin(), cells.end(), random);
        for (const auto& [col, text] : cells) {
            one.setTextMatrix(row, col, text);
            if (one.contains(row, col))
                model[size_t(row)][size_t(col)] = text.toString();
        }
        all.setRowTexts(row, cells);
        ASSERT_EQ(allTold.cells, oneTold.cells) << "batch " << batch;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 8; ++c) {
                ASSERT_EQ(str(one.textMatrix(r, c)), str(model[size_t(r)][size_t(c)]))
                    << r << "," << c << " batch " << batch;
                ASSERT_EQ(str(all.textMatrix(r, c)), str(model[size_t(r)][size_t(c)]))
                    << r << "," << c << " batch " << batch;
            }
    }
    one.removeObserver(&oneTold);
    all.removeObserver(&allTold);
}

TEST(FlexGrid, CellStylesBelongToTheirCellAndMoveWithTheirRow)
{
    FlexGrid g(4, 3);
    g.setRow(2);
    g.setCol(1);
    g.setCellPicture({2, 5});
    g.setCellPictureAlignment(kvx::document::PictureAlignRightCentre);
    g.setCellBackColor(0x80C0FF);
    g.setForeColor(3, 2, 0xFFFFFF);
    EXPECT_EQ(g.picture(2, 1), (CellPicture{2, 5}));
    EXPECT_EQ(g.pictureAlignment(2, 1), 7);
    EXPECT_EQ(g.backColor(2, 1), 0x80C0FFu);
    EXPECT_TRUE(g.picture(2, 2).isNull());
    EXPECT_EQ(g.backColor(1, 1), 0u);

    g.addItem(QString(), 1); // everything below moves down one row
    EXPECT_EQ(g.backColor(3, 1), 0x80C0FFu);
    EXPECT_EQ(g.foreColor(4, 2), 0xFFFFFFu);
    EXPECT_EQ(g.backColor(2, 1), 0u);
    g.setCol(2);
    EXPECT_EQ(g.row(), 2); // the current row number stays
    g.setPicture(3, 1, {});
    EXPECT_TRUE(g.picture(3, 1).isNull());
    EXPECT_EQ(g.backColor(3, 1), 0x80C0FFu);
}

// The values a change names are set as their setters set them; the others stay; the cell is
// told once, and not at all when nothing changed.
TEST(FlexGrid, SeveralStyleValuesOfACellAtOnce)
{
    struct Told : FlexGridObserver {
        int cells = 0;
        void cellsChanged(int, int, int, int) override { ++cells; }
    } told;
    FlexGrid g(3, 3);
    g.setForeColor(1, 2, 9);
    g.setPictureAlignment(1, 2, 4);
    g.addObserver(&told);
    FlexGrid::StyleChange change;
    change.fields = FlexGrid::StyleChange::Picture | FlexGrid::StyleChange::BackColor;
    change.picture = {1, 3};
    change.backColor = 0x80C0FF;
    change.foreColor = 1; // not named: kept
    EXPECT_TRUE(g.changeStyle(1, 2, change));
    EXPECT_EQ(g.picture(1, 2), (CellPicture{1, 3}));
    EXPECT_EQ(g.backColor(1, 2), 0x80C0FFu);
    EXPECT_EQ(g.foreColor(1, 2), 9u);
    EXPECT_EQ(g.pictureAlignment(1, 2), 4);
    EXPECT_EQ(told.cells, 1);
    EXPECT_TRUE(g.changeStyle(1, 2, change));
    change.fields = FlexGrid::StyleChange::Picture;
    change.picture = {};
    EXPECT_TRUE(g.changeStyle(2, 1, change)); // the default on an unstyled cell
    EXPECT_EQ(told.cells, 1);
    EXPECT_FALSE(g.changeStyle(3, 1, change));
    g.removeObserver(&told);
}

TEST(FlexGrid, ObserversSeeEveryChange)
{
    struct Recorder : FlexGridObserver {
        QStringList calls;
        void cellsChanged(int r1, int c1, int r2, int c2) override
        {
            calls << QStringLiteral("cells %1,%2-%3,%4").arg(r1).arg(c1).arg(r2).arg(c2);
        }
        void rowsInserted(int f, int n) override { calls << QStringLiteral("ins %1+%2").arg(f).arg(n); }
        void rowsRemoved(int f, int n) override { calls << QStringLiteral("rem %1+%2").arg(f).arg(n); }
        void columnsChanged() override { calls << "cols"; }
        void redrawChanged(bool on) override { calls << (on ? "redraw on" : "redraw off"); }
    } rec;
    FlexGrid g(2, 2);
    g.addObserver(&rec);
    g.setTextMatrix(1, 1, "x");
    g.setTextMatrix(1, 1, "x"); // unchanged: nothing to tell
    g.setRows(4);
    g.removeItem(2);
    g.setCols(3);
    g.setRedraw(false);
    g.setBackColor(1, 2, 5);
    g.setRedraw(true);
    g.removeObserver(&rec);
    g.setTextMatrix(1, 1, "y");
    EXPECT_EQ(str(rec.calls.join(u';')), "cells 1,1-1,1;ins 2+2;rem 2+1;cols;redraw off;cells 1,2-1,2;redraw on");
}

// A copy has every cell's text and style, the sizes, the current cell, the selection and the
// redraw of its grid; nothing raised or told on one reaches the other, and a style or text
// changed in one stays there (the rows sharing their styles until then).
TEST(FlexGrid, ACopyHasTheCellsAndNoneOfTheEvents)
{
    FlexGrid g(4, 5);
    g.setTextMatrix(0, 1, "Графа");
    g.setTextMatrix(1, 0, "1");
    g.setTextMatrix(1, 3, "387130.10");
    g.setTextMatrix(2, 4, QString(300, u'ж'));
    g.setBackColor(1, 1, 0x80C0FF);
    g.setPicture(3, 2, {2, 5});
    g.copyRowStyles(2, 1);
    g.setRowHeight(3, 500);
    g.setColWidth(2, 0);
    g.setRow(3);
    g.setCol(2);
    g.setRowSel(1);
    g.setColSel(4);
    g.setRedraw(false);
    EventLog events;
    events.attach(g);
    struct Told : FlexGridObserver {
        int calls = 0;
        void cellsChanged(int, int, int, int) override { ++calls; }
        void currentChanged() override { ++calls; }
    } told;
    g.addObserver(&told);

    const std::unique_ptr<FlexGrid> c = g.copy();
    auto same = [&] {
        if (c->rows() != g.rows() || c->cols() != g.cols() || c->row() != g.row() || c->col() != g.col()
            || c->rowSel() != g.rowSel() || c->colSel() != g.colSel() || c->redraw() != g.redraw())
            return false;
        for (int r = 0; r < g.rows(); ++r) {
            if (c->rowHeight(r) != g.rowHeight(r) || c->hasDefaultStyles(r) != g.hasDefaultStyles(r))
                return false;
            for (int col = 0; col < g.cols(); ++col)
                if (c->textMatrix(r, col) != g.textMatrix(r, col) || c->picture(r, col) != g.picture(r, col)
                    || c->backColor(r, col) != g.backColor(r, col) || c->colWidth(col) != g.colWidth(col))
                    return false;
        }
        return true;
    };
    EXPECT_TRUE(same());
    c->setRow(1);
    c->setBackColor(2, 1, 7);
    c->setTextMatrix(1, 3, "");
    EXPECT_EQ(events.take(), "");
    EXPECT_EQ(told.calls, 0);
    EXPECT_EQ(g.backColor(2, 1), 0x80C0FFu);
    EXPECT_EQ(g.textMatrix(1, 3), "387130.10");
    g.setPicture(1, 1, {1, 3});
    EXPECT_TRUE(c->picture(1, 1).isNull());
    EXPECT_FALSE(same());
    g.removeObserver(&told);
}

TEST(FlexGrid, TheLastColumnOfARowThatHoldsAText)
{
    FlexGrid g(3, 6);
    struct Step {
        int col;
        const char* text;
        int last;
    };
    const Step steps[] = {{-1, "", -1}, {0, "1", 0}, {4, "н1", 4}, {2, "x", 4}, {4, "", 2}, {0, "", 2}, {2, "", -1}};
    for (const Step& s : steps) {
        if (s.col >= 0)
            g.setTextMatrix(1, s.col, QString::fromUtf8(s.text));
        EXPECT_EQ(g.lastTextColumn(1), s.last) << s.col << " " << s.text;
    }
    EXPECT_EQ(g.lastTextColumn(2), -1);
    EXPECT_EQ(g.lastTextColumn(3), -1); // outside
    g.setTextMatrix(2, 5, "y");
    g.setCols(4);
    EXPECT_EQ(g.lastTextColumn(2), -1);
}

TEST(FlexGrid, WhetherTheTextsOfARowHoldALineBreak)
{
    // Breaks in one-byte and two-byte rows, a long row's past its first run, and characters
    // whose low byte is a break's.
    const QString longText = QString(70, u'x');
    struct Case {
        QStringList texts;
        bool held;
    };
    const Case cases[] = {
        {{"1", "a\r\nb"}, true},
        {{"1", "", "a\rb"}, true},
        {{"1", "ab", "cd"}, false},
        {{"1", "точка\nж"}, true},
        {{"1", "точка", "ж"}, false},
        {{"1", QStringView(u"\u010A\u040D\u0A0D").toString()}, false},
        {{"1", longText + "\n"}, true},
        {{"1", longText + "ж\r"}, true},
        {{"1", longText, longText + "ж"}, false},
        {{}, false},
    };
    for (const Case& k : cases) {
        FlexGrid g(2, 4);
        for (int c = 0; c < int(k.texts.size()); ++c)
            g.setTextMatrix(1, c, k.texts[c]);
        EXPECT_EQ(g.textsHoldLineBreak(1), k.held) << k.texts.join(u'|').toStdString();
    }
    EXPECT_FALSE(FlexGrid(2, 4).textsHoldLineBreak(2)); // outside
}

TEST(FlexGrid, HowManyCellsOfARowHoldATextBetweenTwoColumns)
{
    FlexGrid g(3, 6);
    for (int c : {0, 2, 3, 5})
        g.setTextMatrix(1, c, QString::number(c));
    g.setTextMatrix(1, 3, QString()); // emptied inside the row
    struct Case {
        int row, first, last, filled;
    };
    const Case cases[] = {{1, 0, 5, 3},  {1, 1, 5, 2}, {1, 1, 4, 1}, {1, 3, 4, 0}, {1, 5, 9, 1},
                          {1, -2, 0, 1}, {1, 4, 2, 0}, {2, 0, 5, 0}, {3, 0, 5, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(g.filledCells(k.row, k.first, k.last), k.filled) << k.row << " " << k.first << " " << k.last;
}

// A grid and its observers never outlive each other's knowledge: a grid that goes lets go of
// its observers and tells them; an observer that goes, or is removed while the grid tells the
// others, is not told again. Run under ASan, a pointer kept past either end is a report.
TEST(FlexGrid, ObserversAndTheirGridKnowWhenTheOtherGoes)
{
    struct Told : FlexGridObserver {
        QStringList* log;
        QString name;
        std::function<void()> onChange;
        void cellsChanged(int, int, int, int) override
        {
            *log << name;
            if (onChange)
                onChange();
        }
        void gridGone() override { *log << name + QStringLiteral(" gone"); }
    };
    QStringList log;
    {
        // The grid goes first: each observer is told once, and ends without touching it.
        auto g = std::make_unique<FlexGrid>(3, 3);
        auto a = std::make_unique<Told>();
        auto b = std::make_unique<Told>();
        a->log = b->log = &log;
        a->name = "a";
        b->name = "b";
        g->addObserver(a.get());
        g->addObserver(b.get());
        g->addObserver(a.get()); // once only
        g->setTextMatrix(1, 1, QStringLiteral("x"));
        EXPECT_EQ(log, (QStringList{"a", "b"}));
        log.clear();
        g.reset();
        EXPECT_EQ(log, (QStringList{"a gone", "b gone"}));
    }
    {
        // An observer goes first, and one destroys another while the grid tells them.
        log.clear();
        FlexGrid g(3, 3);
        auto a = std::make_unique<Told>();
        auto b = std::make_unique<Told>();
        auto c = std::make_unique<Told>();
        for (auto* t : {a.get(), b.get(), c.get()}) {
            t->log = &log;
            g.addObserver(t);
        }
        a->name = "a";
        b->name = "b";
        c->name = "c";
        a->onChange = [&] { b.reset(); };
        g.setTextMatrix(1, 1, QStringLiteral("x"));
        EXPECT_EQ(log, (QStringList{"a", "c"}));
        c.reset();
        log.clear();
        g.setTextMatrix(1, 1, QStringLiteral("y"));
        EXPECT_EQ(log, QStringList{"a"});
        // One removed while it is told is told nothing more; one added meanwhile from the next change.
        auto d = std::make_unique<Told>();
        d->log = &log;
        d->name = "d";
        a->onChange = [&] {
            g.removeObserver(a.get());
            g.addObserver(d.get());
        };
        log.clear();
        g.setTextMatrix(1, 1, QStringLiteral("z"));
        g.setTextMatrix(1, 1, QStringLiteral("w"));
        EXPECT_EQ(log, (QStringList{"a", "d"}));
    }
}
