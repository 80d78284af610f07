/*
 * Turns tab-separated text into a block of lines and writes it over a grid's selection. The
 * selection's corners are put in order first, the user's answers then settle the block's size, and
 * the row limit is checked before the first cell is written. Afterwards the document's tables are
 * renumbered and the pasted area is selected.
 */
#include "editor/fields/grid_paste.h"

#include "document/busy_flag.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_styles.h"
#include "editor/fields/grid_access.h"
#include "platform/prompts.h"

#include <algorithm>

namespace kvx::editor::fields {

using platform::Answer;
using platform::MessageButtons;

PasteBlock pasteBlock(const QString& text)
{
    PasteBlock b;
    b.lines = text.split(QStringLiteral("\r\n"));
    // An empty text still splits into one line, which the size test keeps, so first() below has a
    // line to read. "a\tb\r\n" becomes one line of two columns.
    if (b.lines.size() > 1 && b.lines.last().isEmpty())
        b.lines.removeLast();
    // The first line sets the width of the block; cells past it in longer lines are not pasted.
    b.cols = int(b.lines.first().count(u'\t')) + 1;
    return b;
}

bool PasteIntoGrid(document::FlexGrid& grid, const QString& text, document::Document& doc)
{
    const document::BusyScope busy;
    grid.setRedraw(false);
    int r1 = std::max(1, grid.row()), c1 = std::max(1, grid.col());
    int r2 = std::max(1, grid.rowSel()), c2 = std::max(1, grid.colSel());
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    document::SetGridSelection(grid, r1, c1, r2, c2);

    const PasteBlock block = pasteBlock(text);
    int nRows = block.rows();
    int nCols = block.cols;
    const int selRows = r2 - r1 + 1;
    const int selCols = c2 - c1 + 1;
    // Whole repeats only: 7 selected rows and a block of 3 give 2, leaving the seventh row alone.
    // A selection no larger than the block gives 1.
    const auto repeat = [](int sel, int n) { return sel > n ? sel / n : 1; };
    int rowRepeat = repeat(selRows, nRows);
    int colRepeat = repeat(selCols, nCols);

    platform::Prompts& p = platform::prompts();
    if (selCols >= nCols && selRows >= nRows) {
        if (p.question(QStringLiteral("Вставить данные в выделенную область?"), MessageButtons::YesNo) != Answer::Yes)
            return false;
    } else {
        const Answer a = p.question(
            QStringLiteral("Выделенная Вами область меньше вставляемой. Расширить выделенную область? \"Да\" - "
                           "расширить, \"Нет\" - вставить только в выделенную область, \"Отмена\" - не вставлять."),
            MessageButtons::YesNoCancel);
        if (a == Answer::Yes) {
            if (c1 + nCols - 1 > grid.cols() - 1) {
                if (p.question(QStringLiteral("Не хватает столбцов для вставки. Все равно вставить?"),
                               MessageButtons::YesNo) != Answer::Yes)
                    return false;
                nCols = grid.cols() - c1;
            }
        } else if (a == Answer::No) {
            // The block is cut to the selection, never widened to it.
            nCols = std::min(nCols, selCols);
            nRows = std::min(nRows, selRows);
            rowRepeat = repeat(selRows, nRows);
            colRepeat = repeat(selCols, nCols);
        } else {
            return false;
        }
    }

    // The last written row is r1 + rowRepeat * nRows - 1, so the sum is the row count needed; 64
    // bits keep a huge paste from overflowing it. A refusal returns false as well.
    if (!document::AllowGridRows(std::max<qint64>(grid.rows(), qint64(r1) + qint64(rowRepeat) * nRows))) {
        grid.setRedraw(true);
        return false;
    }
    for (int rr = 0; rr < rowRepeat; ++rr) {
        for (int i = 0; i < nRows; ++i) {
            const QStringList cells = i < block.rows() ? block.lines[i].split(u'\t') : QStringList{QString()};
            const int row = r1 + rr * nRows + i;
            if (grid.rows() <= row)
                grid.setRows(row + 1);
            for (int cc = 0; cc < colRepeat; ++cc) {
                for (int j = 0; j < nCols; ++j) {
                    const int col = c1 + cc * nCols + j;
                    // A line with fewer cells than the first leaves the remaining cells their old
                    // text, though they are restyled too.
                    if (j < cells.size()) {
                        QString v = cells[j];
                        // Lines are split at CR LF pairs, so a lone CR or LF can still sit inside
                        // a cell; it is dropped without a space.
                        v.remove(u'\r');
                        v.remove(u'\n');
                        grid.setTextMatrix(row, col, v);
                    }
                    fields::PaintStyleCell(grid, row, col);
                }
            }
        }
    }
    // Cells raises SelectingCell() during the move, so no contour sort is offered.
    Cells(grid, r1, c1);
    grid.setRedraw(true);
    document::NumberGridRows(grid, doc);
    document::RenumberAllGrids(doc);
    // Cells has set the top-left corner; this adds the far one. Three rows pasted twice from row 2
    // end at row 7.
    grid.setRowSel(r1 + nRows * rowRepeat - 1);
    grid.setColSel(c1 + nCols * colRepeat - 1);
    return true;
}

} // namespace kvx::editor::fields
