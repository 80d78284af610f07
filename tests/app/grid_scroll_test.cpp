// A long point table as the user scrolls it: the caption row stays at the top and the row
// numbers at the left, a click on either does what it does in an unscrolled table, and a cell's
// editor opens over the cell where the user sees it.
#include "program_fixture.h"

#include "document/flex_grid.h"
#include "editor/fields/cell_editing.h"
#include "support/screenshot.h"

#include <QItemSelectionModel>
#include <QLineEdit>

using namespace kvx;
using document::FlexGrid;
using platform::Answer;

namespace {

constexpr int N = 1; // "Номер контура"
constexpr int X = 3; // "X, м"
constexpr int Points = 50;

class ScrolledPointTable : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
        window->resize(1000, 800);
        showSection("План");
        code = row("ЧУТочки");
        ASSERT_GE(code, 0);
        grid = doc().Элемент(code, 0).grid();
        ASSERT_NE(grid, nullptr);
        grid->setRows(Points + 1);
        for (int r = 1; r <= Points; ++r) {
            grid->setTextMatrix(r, 0, QString::number(r));
            grid->setTextMatrix(r, N, QStringLiteral("1"));
            grid->setTextMatrix(r, N + 1, QStringLiteral("н%1").arg(r));
            grid->setTextMatrix(r, X, QString::number(1000 + r));
        }
        // A column as wide as a user may have made it: the table scrolls to the right too.
        grid->setColWidth(X + 1, 12000);
        QApplication::processEvents();
        v = view(code);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->isVisible());
    }
    // Scrolled to its last row and its last column, as with the scroll bars.
    void scrollToEnd()
    {
        QScrollBar* down = v->verticalScrollBar();
        QScrollBar* right = v->horizontalScrollBar();
        ASSERT_GT(down->maximum(), 0);
        ASSERT_GT(right->maximum(), 0);
        down->setValue(down->maximum());
        right->setValue(right->maximum());
        QApplication::processEvents();
    }
    QModelIndex cell(int r, int c) const { return v->model()->index(r, c); }
    // The cell the user sees at a point of the table.
    QModelIndex seenAt(const QPoint& p) const { return v->indexAt(p); }
    int captionHeight() const { return v->rowHeight(0); }
    // The first data row wholly below the caption row.
    int firstRowBelowCaption() const
    {
        int r = seenAt({v->columnWidth(0) + 5, captionHeight() + 1}).row();
        while (v->visualRect(cell(r, X)).top() < captionHeight())
            ++r;
        return r;
    }

    int code = -1;
    FlexGrid* grid = nullptr;
    QTableView* v = nullptr;
};

} // namespace

TEST_F(ScrolledPointTable, TheCaptionRowAndTheRowNumbersStayInView)
{
    scrollToEnd();
    test::screenshot(*window, "point_table_scrolled");
    // The caption row at the top, under the last column's caption as under the first's.
    const int lastColumn = grid->cols() - 1;
    for (int c : {0, N, lastColumn}) {
        const QRect caption = v->visualRect(cell(0, c));
        EXPECT_EQ(caption.top(), 0) << c;
        if (c != 0 && !v->viewport()->rect().intersects(caption))
            continue;
        EXPECT_EQ(seenAt(caption.center()), cell(0, c)) << c;
    }
    EXPECT_EQ(seenAt({v->viewport()->width() - 10, 5}).row(), 0);
    EXPECT_EQ(seenAt({v->viewport()->width() - 10, 5}).data().toString(), grid->textMatrix(0, lastColumn));
    // The last rows' numbers at the left.
    for (int r : {Points - 1, Points}) {
        const QRect number = v->visualRect(cell(r, 0));
        EXPECT_EQ(number.left(), 0) << r;
        EXPECT_EQ(seenAt(number.center()), cell(r, 0)) << r;
        EXPECT_EQ(seenAt(number.center()).data().toString(), QString::number(r));
    }
    // Beside them the scrolled cells: the last point's, and below the captions a row far down.
    const QModelIndex beside = seenAt({v->columnWidth(0) + 5, v->visualRect(cell(Points, 0)).center().y()});
    EXPECT_EQ(beside.row(), Points);
    EXPECT_GE(beside.column(), 1);
    EXPECT_GT(seenAt({v->columnWidth(0) + 5, captionHeight() + 1}).row(), 1);
}

TEST_F(ScrolledPointTable, ClicksOnACaptionAndARowNumberActAsUnscrolled)
{
    // A caption selects its column's data rows, the first of them current.
    scrollToEnd();
    const int lastColumn = grid->cols() - 1;
    clickCell(code, 0, lastColumn);
    EXPECT_EQ(grid->selection(), (FlexGrid::Block{1, lastColumn, Points, lastColumn}));
    EXPECT_EQ(v->selectionModel()->selectedIndexes().size(), Points);

    // A row number makes its row current where it stands; the table does not move.
    scrollToEnd();
    const int down = v->verticalScrollBar()->value();
    const int right = v->horizontalScrollBar()->value();
    clickCell(code, Points - 2, 0);
    EXPECT_EQ(grid->row(), Points - 2);
    EXPECT_EQ(grid->col(), 0);
    EXPECT_EQ(v->horizontalScrollBar()->value(), right);
    EXPECT_EQ(v->verticalScrollBar()->value(), down);

    // The contour column's caption offers to sort, scrolled down as well.
    v->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    ASSERT_EQ(v->verticalScrollBar()->value(), down);
    test::prompts().answer(Answer::Yes);
    clickCell(code, 0, N);
    ASSERT_FALSE(test::prompts().texts().isEmpty());
    EXPECT_EQ(test::prompts().texts().last(), "Сортировать контуры по обозначению?");
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST_F(ScrolledPointTable, TheCellEditorOpensOverTheCellTheUserSees)
{
    scrollToEnd();
    const QLineEdit* editor = editor::fields::cellEditing().txtEdit();
    const auto expectOver = [&](int r, int c) {
        ASSERT_TRUE(editor::fields::CellEditing::isShown(editor)) << r;
        const QRect onScreen = v->visualRect(cell(r, c));
        EXPECT_GE(onScreen.top(), captionHeight()) << r;
        EXPECT_GE(onScreen.left(), v->columnWidth(0)) << r;
        const QPoint at = v->viewport()->mapTo(window.get(), onScreen.topLeft());
        EXPECT_EQ(editor->parentWidget()->mapTo(window.get(), editor->pos()), at) << r;
        EXPECT_EQ(editor->width(), onScreen.width() - 1) << r;
    };
    const int lastColumn = grid->cols() - 1;
    clickCell(code, Points - 1, lastColumn);
    expectOver(Points - 1, lastColumn);

    // A row half under the caption row: the click on its visible part brings it out from under
    // the captions, and the editor follows it.
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() - v->rowHeight(1) / 2);
    QApplication::processEvents();
    const QPoint sliver(v->visualRect(cell(0, lastColumn)).center().x(), captionHeight() + 2);
    const int half = seenAt(sliver).row();
    ASSERT_LT(v->visualRect(cell(half, lastColumn)).top(), captionHeight());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, sliver);
    EXPECT_EQ(grid->row(), half);
    expectOver(half, lastColumn);
    EXPECT_EQ(firstRowBelowCaption(), half);
    test::screenshot(*window, "point_table_scrolled_editor");

    // Up the table by the keys: each row comes into view below the captions with its editor.
    for (int k = 0; k < 3; ++k)
        key(Qt::Key_Up);
    EXPECT_EQ(grid->row(), half - 3);
    expectOver(half - 3, lastColumn);
}
