// A table's selection as the user makes it on the screen: what the commands act on is the
// block the grid shows, whether the program selected it (a paste), the mouse dragged it or
// Shift with a click or an arrow widened it.
#include "program_fixture.h"

#include "document/flex_grid.h"
#include "editor/fields/cell_editing.h"
#include "editor/pages/style_cell_delegate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>

using namespace kvx;
using document::FlexGrid;
using platform::Answer;

namespace {

class GridSelection : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
        showSection("План");
        code = row("ЧУТочки");
        ASSERT_GE(code, 0);
        grid = doc().Элемент(code, 0).grid();
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(view(code), nullptr);
        ASSERT_TRUE(view(code)->isVisible());
        grid->setRows(6);
    }
    // The cells the view shows selected, as a block.
    FlexGrid::Block shownBlock() const
    {
        const QModelIndexList cells = view(code)->selectionModel()->selectedIndexes();
        if (cells.isEmpty())
            return {grid->row(), grid->col(), grid->row(), grid->col()};
        FlexGrid::Block b{cells[0].row(), cells[0].column(), cells[0].row(), cells[0].column()};
        for (const QModelIndex& i : cells)
            b = {std::min(b.top, i.row()), std::min(b.left, i.column()), std::max(b.bottom, i.row()),
                 std::max(b.right, i.column())};
        EXPECT_EQ(cells.size(), b.width() * b.height());
        return b;
    }
    void expectSelection(const FlexGrid::Block& b)
    {
        EXPECT_EQ(grid->selection(), b);
        EXPECT_EQ(shownBlock(), b);
    }

    int code = -1;
    FlexGrid* grid = nullptr;
};

constexpr int X = 3; // "X, м"
constexpr int N = 1; // "Номер контура", text kept as typed

} // namespace

TEST_F(GridSelection, ClickAfterAPasteLeavesOneCellForDeleteAndInsert)
{
    clickCell(code, 1, X);
    QGuiApplication::clipboard()->setText(QStringLiteral("11\t12\t13\r\n21\t22\t23"));
    test::prompts().answer(Answer::Yes); // the selection is smaller than the block: widen it
    key(Qt::Key_V, Qt::ControlModifier);
    expectSelection({1, X, 2, X + 2});
    EXPECT_TRUE(grid->textMatrix(2, X + 1).startsWith("22"));

    // Clicking the cell that is current takes the block away, on the screen and in the grid.
    clickCell(code, 1, X);
    expectSelection({1, X, 1, X});

    // Delete now works on the one cell, in its editor; Insert asks about one cell.
    key(Qt::Key_Delete);
    EXPECT_EQ(grid->textMatrix(1, X), "");
    for (int r = 1; r <= 2; ++r)
        for (int c = X; c <= X + 2; ++c)
            EXPECT_EQ(grid->textMatrix(r, c).isEmpty(), r == 1 && c == X) << r << " " << c;
    test::prompts().answer(Answer::Cancel);
    key(Qt::Key_Insert);
    const QStringList texts = test::prompts().texts();
    EXPECT_FALSE(texts.contains("Очистить выделенные ячейки?"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith("Вставить одну строку")) << texts.last().toStdString();
    EXPECT_EQ(test::prompts().pending(), 0u);
}

// Rows copied from a program that ends its lines with LF alone, or CR alone, paste as rows:
// "200,00" of one row is never glued to the "1" of the next.
TEST_F(GridSelection, RowsEndedByLfOrCrPasteAsRows)
{
    for (const char* end : {"\n", "\r"}) {
        QStringList rows;
        for (int r = 1; r <= 5; ++r)
            rows << QStringLiteral("%1\t%2,00").arg(r).arg(199 + r);
        clickCell(code, 1, X);
        QGuiApplication::clipboard()->setText(rows.join(QString::fromLatin1(end)) + QString::fromLatin1(end));
        test::prompts().answer(Answer::Yes); // widen the one cell to the block
        key(Qt::Key_V, Qt::ControlModifier);
        expectSelection({1, X, 5, X + 1});
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(grid->textMatrix(r, X), QString::number(r)) << end;
            EXPECT_TRUE(grid->textMatrix(r, X + 1).startsWith(QString::number(199 + r))) << end;
        }
        EXPECT_EQ(grid->rows(), 6) << end; // no row for the closing break
        EXPECT_EQ(test::prompts().pending(), 0u);
    }
}

TEST_F(GridSelection, MouseDragSelectsTheBlockThatIsCopiedAndPastedInto)
{
    for (int r = 1; r <= 2; ++r)
        for (int c = N; c <= N + 1; ++c)
            grid->setTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    QWidget* viewport = view(code)->viewport();
    const auto drag = [&](int r1, int c1, int r2, int c2) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, cellCentre(code, r1, c1));
        QTest::mouseMove(viewport, cellCentre(code, r2, c2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCentre(code, r2, c2));
    };
    drag(1, N, 2, N + 1);
    expectSelection({1, N, 2, N + 1});
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), N);

    test::prompts().answer(Answer::Yes); // all selected cells
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("11\t12\r\n21\t22"));

    // A dragged area as large as the block takes it without widening.
    drag(4, N, 5, N + 1);
    expectSelection({4, N, 5, N + 1});
    test::prompts().answer(Answer::Yes);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(test::prompts().texts().last(), "Вставить данные в выделенную область?");
    EXPECT_EQ(grid->textMatrix(4, N), "11");
    EXPECT_EQ(grid->textMatrix(5, N + 1), "22");
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST_F(GridSelection, ShiftWidensFromTheCurrentCell)
{
    clickCell(code, 2, X);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "txtEdit");
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    expectSelection({2, X, 3, X + 1});
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), X);

    // Shift with a click moves the opposite corner, also above and left of the current cell.
    clickCell(code, 1, X - 1, Qt::ShiftModifier);
    expectSelection({1, X - 1, 2, X});

    // In the grid itself as well; a plain arrow then moves the current cell alone.
    view(code)->setFocus();
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    expectSelection({2, X - 1, 3, X});
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier); // the caption row is not selected
    expectSelection({1, X - 1, 2, X});
    view(code)->setFocus();
    key(Qt::Key_Down);
    expectSelection({3, X, 3, X});
}

// A click on the caption of a point table's contour column offers to sort its contours; the
// table comes back sorted, the project modified, the editor on the first cell.
TEST_F(GridSelection, CaptionClickOnTheContourColumnSortsTheContours)
{
    const char* rows[][4] = {
        {"2", "н3", "3", "3"}, {"2", "н4", "4", "4"}, {"", "", "", ""}, {"1", "н1", "1", "1"}, {"1", "н2", "2", "2"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            grid->setTextMatrix(r + 1, c + 1, QString::fromUtf8(rows[r][c]));
    doc().setModified(false);
    test::prompts().answer(Answer::Yes);
    clickCell(code, 0, N);
    EXPECT_EQ(test::prompts().texts().last(), "Сортировать контуры по обозначению?");
    QStringList contours;
    for (int r = 1; r < grid->rows(); ++r)
        contours << grid->textMatrix(r, N) + u'|' + grid->textMatrix(r, N + 1);
    EXPECT_EQ(contours, QStringList({"1|н1", "1|н2", "|", "2|н3", "2|н4"}));
    EXPECT_TRUE(doc().modified());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - "))) << window->windowTitle().toStdString();
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), N);
    EXPECT_TRUE(editor::fields::CellEditing::isShown(editor::fields::cellEditing().txtEdit()));

    // Another column's caption selects it and asks nothing.
    clickCell(code, 0, X);
    expectSelection({1, X, grid->rows() - 1, X});
    EXPECT_EQ(test::prompts().pending(), 0u);
}

// On a 1600-pixel window the narrow columns of the plan's tables ("Курсив", "Подчеркивание",
// "Длину подписать", "Номера характерных точек контура") keep their widths; the caption row
// is as tall as the tallest caption wrapped in its column.
TEST_F(GridSelection, EveryCaptionFitsItsColumn)
{
    window->resize(1600, 1000);
    QApplication::processEvents();
    for (const char* table : {"ЧУТочки", "ЧУЛинии"}) {
        const int tableCode = this->row(table);
        QTableView* v = view(tableCode);
        ASSERT_NE(v, nullptr) << table;
        const FlexGrid& g = *doc().Элемент(tableCode, 0).grid();
        for (int c = 1; c < g.cols(); ++c) {
            const QString caption = g.textMatrix(0, c);
            if (v->columnWidth(c) == 0 || caption.isEmpty())
                continue;
            EXPECT_GE(v->rowHeight(0),
                      editor::pages::StyleCellDelegate::wrappedTextHeight(*v, caption, v->columnWidth(c)))
                << table << " " << caption.toStdString() << " in " << v->columnWidth(c);
        }
    }
}

// At 1280×800 no caption of the plan's or the source data's tables is broken inside a word:
// a column narrower than its caption's longest word shows as wide as the word, and every table
// is tall enough for its caption row whole.
TEST_F(GridSelection, CaptionsBreakBetweenWordsAndShowWhole)
{
    window->resize(1280, 800);
    QApplication::processEvents();
    for (const char* section : {"План", "Исходные"}) {
        showSection(section);
        const definitions::DefinitionStore& defs = doc().definitions();
        for (int r = 0; r < defs.fieldRowCount(); ++r) {
            if (defs.SectionKey.value(r) != QString::fromUtf8(section))
                continue;
            QTableView* v = view(document::elementCode(1, r));
            if (!v || !v->isVisible())
                continue;
            const FlexGrid& g = *doc().Элемент(document::elementCode(1, r), 0).grid();
            const std::string table = defs.FieldId.value(r).toStdString();
            for (int c = 1; c < g.cols(); ++c) {
                const QString caption = g.textMatrix(0, c);
                if (v->columnWidth(c) == 0 || caption.isEmpty())
                    continue;
                EXPECT_GE(v->columnWidth(c), editor::pages::StyleCellDelegate::widestWordWidth(*v, caption))
                    << table << " " << caption.toStdString();
                EXPECT_GE(v->rowHeight(0),
                          editor::pages::StyleCellDelegate::wrappedTextHeight(*v, caption, v->columnWidth(c)))
                    << table << " " << caption.toStdString();
            }
            EXPECT_GE(v->viewport()->height(), v->rowHeight(0)) << table;
        }
    }
}
