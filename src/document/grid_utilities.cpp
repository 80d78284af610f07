/*
 * Moves and widens a table's selection, writes row numbers into column 0, guards the row limit and
 * turns selected cells into clipboard text. Numbering gets the grid's element code from the
 * document and looks up by it, in the definition store, which columns to shade. Renumbering a
 * whole document tests one row of each grid and runs the full numbering where that row is wrong.
 * The quoting of copied cells must stay in step with what pasteBlock reads.
 */
#include "document/grid_utilities.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "platform/prompts.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <charconv>

namespace kvx::document {

void SetGridSelection(FlexGrid& grid, int row, int col, int rowSel, int colSel)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setRowSel(rowSel);
    grid.setColSel(colSel);
}

int LastUsableColumn(const FlexGrid& grid)
{
    // Only the last column's width is tested. With 6 columns, a last width of 15 gives 4 and a
    // width of 20 gives 5.
    return grid.colWidth(grid.cols() - 1) < 20 ? grid.cols() - 2 : grid.cols() - 1;
}

int NearestShownColumn(const FlexGrid& grid, int col)
{
    const int last = grid.cols() - 1;
    // Distance 0 tests `col` itself. With col = 3 and columns 2 and 3 hidden, distance 1 tries 2,
    // then returns 4 if it is shown.
    for (int d = 0; d <= last; ++d) {
        if (const int left = col - d; left >= FlexGrid::FixedCols && left <= last && grid.colWidth(left) > 0)
            return left;
        if (const int right = col + d; right >= FlexGrid::FixedCols && right <= last && grid.colWidth(right) > 0)
            return right;
    }
    return 0;
}

bool ExtendGridSelection(FlexGrid& grid, int rows, int cols)
{
    const int lastRow = grid.rows() - 1;
    const int lastCol = LastUsableColumn(grid);
    // std::clamp needs a lower bound no greater than the upper one, so a grid without a data row
    // or a usable data column must leave here.
    if (lastRow < FlexGrid::FixedRows || lastCol < FlexGrid::FixedCols)
        return false;
    const int r = std::clamp(grid.rowSel() + rows, FlexGrid::FixedRows, lastRow);
    const int c = std::clamp(grid.colSel() + cols, FlexGrid::FixedCols, lastCol);
    if (r == grid.rowSel() && c == grid.colSel())
        return false;
    grid.setRowSel(r);
    grid.setColSel(c);
    return true;
}

namespace {

// A row's number written into a buffer: a table of many rows is numbered, and its numbering
// checked, without a text made per row.
inline QStringView rowNumberText(int row, char16_t (&buffer)[12])
{
    char digits[12];
    // to_chars writes no closing zero, so the length comes from its end pointer. The longest int
    // takes 11 characters, which fits in 12. The returned view points into the caller's buffer and
    // is valid only as long as that buffer.
    const int n = int(std::to_chars(digits, digits + sizeof digits, row).ptr - digits);
    std::copy(digits, digits + n, buffer);
    return QStringView(buffer, n);
}

} // namespace

int NumberGridRows(FlexGrid& grid, Document& doc)
{
    return NumberGridRows(grid, doc, 1, grid.rows() - 1);
}

int NumberGridRows(FlexGrid& grid, Document& doc, int firstRow, int lastRow)
{
    const int code = doc.ЭлементНомер(&grid);
    // The fixed row is never numbered, and a caller working in steps may ask for rows past the
    // end.
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, grid.rows() - 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        char16_t number[12];
        grid.setTextMatrix(r, 0, rowNumberText(r, number));
    }
    if (code < 0)
        return code;

    const definitions::DefinitionStore& defs = doc.definitions();
    const int row = fieldRowOf(code);
    if (row >= defs.fieldRowCount() || defs.ShadeRecordColumns.value(row) != u"1")
        return code;
    const QString& tableId = defs.FieldId[row];
    const int first = defs.TableFirstColumnRow.value(row, -1);
    if (first < 0)
        return code;
    int k = 0;
    // A table's column definitions are read as one unbroken run, ended by the first row with
    // another table id. k is raised before the tests, so skipped definitions count too and k stays
    // the grid column: the third definition is column 3.
    for (int j = first; j < defs.columnRowCount() && defs.TableId[j] == tableId; ++j) {
        ++k;
        if (k >= grid.cols() || j >= defs.ColumnKindCode.size()
            || QStringView(defs.ColumnKindCode[j]).trimmed() != u"20")
            continue;
        for (int r = firstRow; r <= lastRow; ++r)
            grid.setBackColor(r, k, RecordCellColour);
    }
    return code;
}

int NumberGridRows(FlexGrid& grid)
{
    return NumberGridRows(grid, document());
}

void RenumberAllGrids(Document& doc)
{
    doc.forEachGrid([&doc](int, FlexGrid& grid) {
        const int n = grid.rows() - 1;
        char16_t number[12];
        // Deleting row 3 of 10 leaves "10" in row 9, so the last row alone shows the shift.
        // Reordering rows above it goes unnoticed here. A grid with only its fixed row is compared
        // with "0", and numbering it writes no number.
        if (grid.textView(n, 0) != rowNumberText(n, number))
            NumberGridRows(grid, doc);
    });
}

void RenumberAllGrids()
{
    RenumberAllGrids(document());
}

QString TooManyRowsText(qint64 dataRows)
{
    return QStringLiteral("Таблица не может содержать больше ")
           + QString::number(FlexGrid::MaxRows - FlexGrid::FixedRows) + QStringLiteral(" строк, а их стало бы ")
           + QString::number(dataRows) + QStringLiteral(". Таблица не изменена.");
}

bool AllowGridRows(qint64 rows)
{
    // `rows` includes the fixed row while the message counts data rows: 1000006 rows are reported
    // as 1000005.
    if (rows <= FlexGrid::MaxRows)
        return true;
    platform::prompts().warning(TooManyRowsText(rows - FlexGrid::FixedRows));
    return false;
}

namespace {

// A cell that a spreadsheet would split or unquote goes in quotes, its quotes doubled.
QString blockCellText(const QString& cell)
{
    // A quote further inside does not call for quoting, because pasteBlock looks for an opening
    // quote only at the start of a cell: 5"x stays as it is.
    if (!cell.startsWith(u'"') && !cell.contains(u'\t') && !cell.contains(u'\r') && !cell.contains(u'\n'))
        return cell;
    QString quoted = cell;
    // The inner quotes are doubled before the outer pair is added, or the outer pair would be
    // doubled too.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

// A column of "x" above an empty cell becomes x, CR LF and two quotes, which pasteBlock reads as
// two rows. Without the quotes it would stop after the line break and give one.
QString gridBlockText(const FlexGrid& grid, const FlexGrid::Block& block)
{
    QString text;
    for (int r = block.top; r <= block.bottom; ++r) {
        if (r > block.top)
            text += QStringLiteral("\r\n");
        for (int c = block.left; c <= block.right; ++c) {
            if (c > block.left)
                text += u'\t';
            text += blockCellText(grid.textMatrix(r, c));
        }
    }
    // An empty last cell of one column would read as the closing line break of a copy.
    if (block.left == block.right && block.bottom > block.top && grid.textMatrix(block.bottom, block.left).isEmpty())
        text += QStringLiteral("\"\"");
    return text;
}

void CopyGridSelection(const FlexGrid& grid, const std::optional<QString>& editorSelectedText)
{
    FlexGrid::Block block = grid.selection();
    QString text;
    if (block.isSingleCell()) {
        // The test is for presence: an editor text that is given but empty is copied as empty,
        // without falling back to the cell.
        text = editorSelectedText ? *editorSelectedText : grid.text();
    } else {
        const platform::Answer a = platform::prompts().question(
            QStringLiteral("Скопировать все выделенные ячейки - нажмите \"Да\", скопировать только содержимое "
                           "одной ячейки - нажмите \"Нет\"?"),
            platform::MessageButtons::YesNo);
        // One cell goes as it stands, as from its editor.
        text = a == platform::Answer::Yes ? gridBlockText(grid, block) : grid.text();
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace kvx::document
