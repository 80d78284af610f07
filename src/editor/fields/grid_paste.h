#pragma once
// Pasting a block of cells (rows separated by CR LF, cells by TAB, as spreadsheets and the
// tables copy them) into the selected area of a table.

#include "document/flex_grid.h"

#include <QString>
#include <QStringList>

namespace kvx::document {
class Document;
}

namespace kvx::editor::fields {

// The block of a clipboard text: its lines (split at CR LF, empty ones kept, except the one
// empty line after a closing CR LF, which spreadsheets add to every copy) and the number of
// cells of its first line.
struct PasteBlock {
    QStringList lines;
    int cols = 1;
    int rows() const { return int(lines.size()); }
};
PasteBlock pasteBlock(const QString& text);

// Pastes the block from the top-left cell of the selection. A selection at least as large
// as the block is filled with the block as many whole times as it fits, after the question
// "Вставить данные в выделенную область?". A smaller one asks whether to extend the
// selection to the block ("Да", asking again when the table lacks columns), to cut the block
// to the selection ("Нет") or to give up. Rows are added at the end of the table as the block
// needs them; every written cell has CR and LF removed and its style renewed; the rows of
// every table of `doc` are numbered again, and the pasted area is selected. Returns false
// when the user gave up (nothing was written).
bool PasteIntoGrid(document::FlexGrid& grid, const QString& text, document::Document& doc);

} // namespace kvx::editor::fields
