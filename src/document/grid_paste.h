#pragma once
// Pasting a block of cells (rows separated by CR LF, LF or CR, cells by TAB, as spreadsheets
// and the tables copy them) into the selected area of a table. Both editors' tables paste
// through it.

#include "document/flex_grid.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::document {

class Document;

// The cells of a clipboard text, row by row; CR LF, LF and CR alone each end a row. A cell
// that begins with a double quote and ends with one just before a TAB, a line break or the end
// of the text is read whole, as spreadsheets quote it: its TABs and line breaks are kept and
// every doubled quote is one quote. Any other cell runs to the next TAB or line break. The one
// empty line after a closing line break, which spreadsheets add to every copy, is no row of
// the block. `cols` is the number of cells of the first row.
struct PasteBlock {
    QList<QStringList> cells;
    int cols = 1;
    int rows() const { return int(cells.size()); }
};
PasteBlock pasteBlock(const QString& text);
// Whether a clipboard text is a block of cells rather than one cell's text: it holds a TAB or
// a line break.
bool isBlockText(QStringView text);

// Pastes the block from the top-left cell of the selection. A selection at least as large
// as the block is filled with the block as many whole times as it fits, after the question
// "Вставить данные в выделенную область?". A smaller one asks whether to extend the
// selection to the block ("Да", asking again when the table lacks columns), to cut the block
// to the selection ("Нет") or to give up. Rows are added at the end of the table as the block
// needs them; a row with fewer cells than the block leaves its other cells as they are; every
// cell of the pasted area has its style renewed; the rows of every table of `doc` are
// numbered again, and the pasted area is selected. Row 0 and column 0 are never written. The
// table is not drawn while the cells are written and is drawn again on every way out.
// Returns false when the user gave up (nothing was written).
bool PasteIntoGrid(FlexGrid& grid, const QString& text, Document& doc);

} // namespace kvx::document
