// A long table scrolled down and right: its caption row stays at the top and its row numbers
// at the left, looking as they did unscrolled, and the view answers for them where they are.

#include "document/flex_grid.h"
#include "editor/pages/fixed_cells_view.h"
#include "editor/pages/flex_grid_model.h"
#include "editor/pages/style_cell_delegate.h"

#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvx;
using editor::pages::FixedCellsView;

namespace {

constexpr int Rows = 51; // the caption row and 50 points
constexpr int Cols = 6;
constexpr int CaptionHeight = 40;
constexpr int NumberWidth = 50;

struct LongTable {
    document::FlexGrid grid{Rows, Cols};
    editor::pages::FlexGridModel model{grid};
    FixedCellsView view;

    explicit LongTable(int captionHeight = CaptionHeight)
    {
        for (int c = 1; c < Cols; ++c)
            grid.setTextMatrix(0, c, QStringLiteral("Графа %1").arg(c));
        for (int r = 1; r < Rows; ++r) {
            grid.setTextMatrix(r, 0, QString::number(r));
            for (int c = 1; c < Cols; ++c)
                grid.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
        view.setModel(&model);
        view.setItemDelegate(new editor::pages::StyleCellDelegate(&view));
        view.horizontalHeader()->hide();
        view.verticalHeader()->hide();
        view.verticalHeader()->setDefaultSectionSize(21);
        view.setRowHeight(0, captionHeight);
        view.setColumnWidth(0, NumberWidth);
        for (int c = 1; c < Cols; ++c)
            view.setColumnWidth(c, 120);
        view.resize(400, 220);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QModelIndex cell(int r, int c) const { return model.index(r, c); }
    QScrollBar& down() const { return *view.verticalScrollBar(); }
    QScrollBar& across() const { return *view.horizontalScrollBar(); }
    void scroll(int top, int left)
    {
        down().setValue(top);
        across().setValue(left);
        QApplication::processEvents();
    }
    // The viewport as it is on the screen, with whatever the scrolling left there.
    QImage shown() const
    {
        QWidget* top = view.window();
        const QPoint at = view.viewport()->mapTo(top, QPoint());
        return top->screen()
            ->grabWindow(top->winId(), at.x(), at.y(), view.viewport()->width(), view.viewport()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The viewport painted anew.
    QImage painted() const { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect band(int x, int y, int w, int h) const { return QRect(x, y, w, h) & view.viewport()->rect(); }
};

} // namespace

TEST(FixedCellsView, ScrolledToTheEndTheCaptionsAndTheRowNumbersLookAsUnscrolled)
{
    LongTable t;
    ASSERT_EQ(t.view.fixedHeight(), CaptionHeight);
    ASSERT_EQ(t.view.fixedWidth(), NumberWidth);
    const QImage unscrolled = t.shown();
    const int width = t.view.viewport()->width();
    const int height = t.view.viewport()->height();
    const QRect captions = t.band(0, 0, width, CaptionHeight);
    const QRect numbers = t.band(0, CaptionHeight, NumberWidth, height - CaptionHeight);
    const QRect corner = t.band(0, 0, NumberWidth, CaptionHeight);

    // Down by steps, as the scroll bar's arrow goes, to its end.
    for (int v = 0; v < t.down().maximum(); v += 7)
        t.scroll(v, 0);
    t.scroll(t.down().maximum(), 0);
    ASSERT_GT(t.down().value(), 0);
    const QImage down = t.shown();
    EXPECT_EQ(down, t.painted());
    EXPECT_EQ(down.copy(captions), unscrolled.copy(captions));
    EXPECT_NE(down.copy(numbers), unscrolled.copy(numbers));
    EXPECT_EQ(t.view.visualRect(t.cell(0, 2)).top(), 0);
    EXPECT_EQ(t.view.indexAt({NumberWidth + 130, 10}), t.cell(0, 2));
    EXPECT_EQ(t.view.indexAt({NumberWidth + 5, height - 5}), t.cell(Rows - 1, 1));
    EXPECT_GT(t.view.indexAt({NumberWidth + 5, CaptionHeight + 1}).row(), 1);

    // Then right, to its end: the numbers stay as they were, the captions go along.
    for (int h = 0; h < t.across().maximum(); h += 13)
        t.scroll(t.down().maximum(), h);
    t.scroll(t.down().maximum(), t.across().maximum());
    ASSERT_GT(t.across().value(), 0);
    const QImage both = t.shown();
    EXPECT_EQ(both, t.painted());
    EXPECT_EQ(both.copy(numbers), down.copy(numbers));
    EXPECT_EQ(both.copy(corner), unscrolled.copy(corner));
    EXPECT_NE(both.copy(captions), down.copy(captions));
    EXPECT_EQ(t.view.visualRect(t.cell(Rows - 1, 0)).left(), 0);
    EXPECT_EQ(t.view.indexAt({5, height - 5}), t.cell(Rows - 1, 0));
    EXPECT_EQ(t.view.indexAt({5, 5}), t.cell(0, 0));
    EXPECT_EQ(t.view.indexAt({width - 5, 5}), t.cell(0, Cols - 1));

    // And back to the start by steps: nothing of the fixed cells is left among the others.
    for (int v = t.down().maximum(); v > 0; v -= 11)
        t.scroll(v, v * t.across().maximum() / t.down().maximum());
    t.scroll(0, 0);
    EXPECT_EQ(t.shown(), unscrolled);
}

TEST(FixedCellsView, ACellScrolledIntoViewComesOutFromUnderTheFixedCells)
{
    LongTable t;
    struct Case {
        int row, col;
        bool movesDown, movesAcross;
    };
    // From the far end of the table.
    const Case cases[] = {
        {10, 1, true, true},        // a data cell above and left
        {Rows - 1, 2, false, true}, // in the last row, left
        {0, 3, false, true},        // a caption: only across
        {12, 0, true, false},       // a row number: only down
        {0, 0, false, false},       // the corner is always in view
        {Rows - 1, Cols - 1, false, false},
    };
    for (const Case& c : cases) {
        t.scroll(t.down().maximum(), t.across().maximum());
        const int top = t.down().value();
        const int left = t.across().value();
        QSignalSpy downMoves(&t.down(), &QScrollBar::valueChanged);
        QSignalSpy acrossMoves(&t.across(), &QScrollBar::valueChanged);
        t.view.scrollTo(t.cell(c.row, c.col));
        QApplication::processEvents();
        EXPECT_EQ(t.down().value() != top, c.movesDown) << c.row << "," << c.col;
        EXPECT_EQ(t.across().value() != left, c.movesAcross) << c.row << "," << c.col;
        EXPECT_EQ(downMoves.count(), c.movesDown ? 1 : 0) << c.row << "," << c.col;
        EXPECT_EQ(acrossMoves.count(), c.movesAcross ? 1 : 0) << c.row << "," << c.col;
        const QRect r = t.view.visualRect(t.cell(c.row, c.col));
        if (c.row > 0)
            EXPECT_GE(r.top(), CaptionHeight) << c.row << "," << c.col;
        if (c.col > 0)
            EXPECT_GE(r.left(), NumberWidth) << c.row << "," << c.col;
        EXPECT_LE(r.bottom(), t.view.viewport()->height()) << c.row << "," << c.col;
        EXPECT_EQ(t.view.indexAt(r.center()), t.cell(c.row, c.col)) << c.row << "," << c.col;
    }
    // Just below the captions, not a pixel under them.
    t.view.scrollTo(t.cell(10, 1));
    EXPECT_EQ(t.view.visualRect(t.cell(10, 1)).top(), CaptionHeight);
    EXPECT_EQ(t.view.visualRect(t.cell(10, 1)).left(), NumberWidth);
}

// A narrow window wraps the captions into a row taller than a small table: the captions keep
// their first lines in view and leave the table one row to show its cells in.
TEST(FixedCellsView, ACaptionRowTallerThanTheViewLeavesItARow)
{
    LongTable t(300);
    const int height = t.view.viewport()->height();
    ASSERT_LT(height, 300);
    EXPECT_EQ(t.view.fixedHeight(), height - 21);
    t.view.scrollTo(t.cell(20, 1));
    QApplication::processEvents();
    const QRect row = t.view.visualRect(t.cell(20, 1));
    EXPECT_EQ(row.top(), t.view.fixedHeight());
    EXPECT_EQ(t.view.indexAt(row.center()), t.cell(20, 1));
    EXPECT_EQ(t.view.indexAt({NumberWidth + 130, t.view.fixedHeight() - 1}), t.cell(0, 2));

    // A caption longer than what shows of its cell begins at its top, a short one stands in the
    // middle of it.
    t.grid.setTextMatrix(0, 2, QStringLiteral("Номера характерных точек контура, по порядку их обхода").repeated(3));
    QApplication::processEvents();
    const QImage image = t.shown();
    const auto darkIn = [&](int col, int y0, int y1) {
        const QRect caption = t.view.visualRect(t.cell(0, col)) & image.rect();
        for (int y = y0; y < y1; ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    const int middle = t.view.fixedHeight() / 2;
    EXPECT_TRUE(darkIn(2, 0, 12));
    EXPECT_FALSE(darkIn(3, 0, middle - 12));
    EXPECT_TRUE(darkIn(3, middle - 12, middle + 12));
}
