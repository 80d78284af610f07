#include "document/grid_paste.h"

#include "document/busy_flag.h"
#include "document/grid_utilities.h"
#include "document/style_cells.h"
#include "platform/prompts.h"

#include <algorithm>
#include <vector>

namespace kvx::document {

using platform::Answer;
using platform::MessageButtons;

namespace {

// For every position of the text read inside quotes: where the quoted cell would close (its
// first quote that is not one of a pair), -1 for none. Taken once from the end, so that texts
// full of quotes are read in one pass.
std::vector<qsizetype> closingQuotes(const QString& text)
{
    const qsizetype n = text.size();
    std::vector<qsizetype> close(size_t(n) + 1, -1);
    qsizetype run = 0; // the quotes from x on
    for (qsizetype x = n - 1; x >= 0; --x) {
        run = text[x] == u'"' ? run + 1 : 0;
        // A run of quotes is read in pairs: an odd one closes at its last quote.
        close[size_t(x)] = run == 0 ? close[size_t(x) + 1] : run % 2 ? x + run - 1 : close[size_t(x + run)];
    }
    return close;
}

// LF, CR LF and CR alone each end a row: a copy from a program of this system ends its rows
// with LF, an old one of another with CR.
bool rowEndsAt(const QString& text, qsizetype at)
{
    return at < text.size() && (text[at] == u'\n' || text[at] == u'\r');
}

bool cellEndsAt(const QString& text, qsizetype at)
{
    return at == text.size() || text[at] == u'\t' || rowEndsAt(text, at);
}

// The length of the row break at `at`: 2 for CR LF, else 1.
qsizetype rowBreakLength(const QString& text, qsizetype at)
{
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

} // namespace

PasteBlock pasteBlock(const QString& text)
{
    PasteBlock b;
    std::vector<qsizetype> close;
    const qsizetype n = text.size();
    QStringList row;
    qsizetype i = 0;
    while (true) {
        QString cell;
        bool quoted = false;
        if (i < n && text[i] == u'"') {
            if (close.empty())
                close = closingQuotes(text);
            const qsizetype j = close[size_t(i) + 1];
            if (j >= 0 && cellEndsAt(text, j + 1)) {
                cell = text.mid(i + 1, j - i - 1);
                cell.replace(QLatin1String("\"\""), QLatin1String("\""));
                i = j + 1;
                quoted = true;
            }
        }
        if (!quoted) {
            qsizetype end = i;
            while (!cellEndsAt(text, end))
                ++end;
            cell = text.mid(i, end - i);
            i = end;
        }
        row.append(cell);
        if (i < n && text[i] == u'\t') {
            ++i;
            continue;
        }
        b.cells.append(row);
        row.clear();
        if (i >= n)
            break;
        i += rowBreakLength(text, i);
        if (i >= n)
            break; // the closing line break of a spreadsheet copy
    }
    b.cols = int(b.cells.first().size());
    return b;
}

bool isBlockText(QStringView text)
{
    for (const QChar c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            return true;
    return false;
}

bool PasteIntoGrid(FlexGrid& grid, const QString& text, Document& doc)
{
    const BusyScope busy;
    // Drawn again on every way out, once the cells are written.
    struct Drawing {
        FlexGrid& g;
        ~Drawing() { g.setRedraw(true); }
    } drawing{grid};
    grid.setRedraw(false);
    int r1 = std::max(1, grid.row()), c1 = std::max(1, grid.col());
    int r2 = std::max(1, grid.rowSel()), c2 = std::max(1, grid.colSel());
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    SetGridSelection(grid, r1, c1, r2, c2);

    const PasteBlock block = pasteBlock(text);
    int nRows = block.rows();
    int nCols = block.cols;
    const int selRows = r2 - r1 + 1;
    const int selCols = c2 - c1 + 1;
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
                               MessageButtons::YesNo)
                    != Answer::Yes)
                    return false;
                nCols = grid.cols() - c1;
            }
        } else if (a == Answer::No) {
            // The block is cut to the selection, never widened to it: what the text does not
            // cover keeps its cells.
            nCols = std::min(nCols, selCols);
            nRows = std::min(nRows, selRows);
            rowRepeat = repeat(selRows, nRows);
            colRepeat = repeat(selCols, nCols);
        } else {
            return false;
        }
    }

    if (!AllowGridRows(std::max<qint64>(grid.rows(), qint64(r1) + qint64(rowRepeat) * nRows)))
        return false;
    for (int rr = 0; rr < rowRepeat; ++rr) {
        for (int i = 0; i < nRows; ++i) {
            const QStringList& cells = block.cells[i];
            const int row = r1 + rr * nRows + i;
            if (grid.rows() <= row)
                grid.setRows(row + 1);
            for (int cc = 0; cc < colRepeat; ++cc) {
                for (int j = 0; j < nCols; ++j) {
                    const int col = c1 + cc * nCols + j;
                    if (j < cells.size())
                        grid.setTextMatrix(row, col, cells[j]);
                    StyleCellFromText(grid, row, col);
                }
            }
        }
    }
    grid.setRow(std::clamp(r1, 1, grid.rows() - 1));
    grid.setCol(std::clamp(c1, 1, grid.cols() - 1));
    grid.setRedraw(true);
    NumberGridRows(grid, doc);
    RenumberAllGrids(doc);
    grid.setRowSel(r1 + nRows * rowRepeat - 1);
    grid.setColSel(c1 + nCols * colRepeat - 1);
    return true;
}

} // namespace kvx::document
