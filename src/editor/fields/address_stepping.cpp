/*
 * Maps a grid column to its row in the definitions and uses that column's id to choose how far the
 * current column moves. The id is read before the move, so it is the column being left, or stood
 * on, that decides.
 */
#include "editor/fields/address_stepping.h"

#include "definitions/definition_store.h"

namespace kvx::editor::fields {

namespace {

QString currentColumnId(const document::FlexGrid& grid, const definitions::DefinitionStore& defs, int fieldRow)
{
    const int j = ColumnDefinitionRow(defs, fieldRow, grid.col());
    return j < 0 ? QString() : defs.ColumnId[j];
}

void moveTo(document::FlexGrid& grid, int col)
{
    // A target outside the grid is dropped, not clamped: with 5 columns, a step of two from column
    // 3 leads to 5 and the current column stays 3.
    if (col >= document::FlexGrid::FixedCols && col < grid.cols())
        grid.setCol(col);
}

} // namespace

int ColumnDefinitionRow(const definitions::DefinitionStore& defs, int fieldRow, int col)
{
    const QString tableId = defs.FieldId.value(fieldRow);
    if (col < 1 || tableId.isEmpty())
        return -1;
    int count = 0;
    // Counts the rows of this table in store order, so other tables' rows may lie between: column
    // 3 is the third row with the table's id.
    for (int i = 0; i < defs.columnRowCount(); ++i)
        if (defs.TableId[i] == tableId && ++count == col)
            return i;
    return -1;
}

void СдвигВправоАдрес(document::FlexGrid& grid, const definitions::DefinitionStore& defs, int fieldRow)
{
    const bool text = currentColumnId(grid, defs, fieldRow).contains(QStringLiteral("АдресОН"));
    moveTo(grid, grid.col() + (text ? 2 : 1));
}

void СдвигВлевоАдрес(document::FlexGrid& grid, const definitions::DefinitionStore& defs, int fieldRow)
{
    if (currentColumnId(grid, defs, fieldRow).contains(QStringLiteral("АдресXML")))
        moveTo(grid, grid.col() - 1);
}

} // namespace kvx::editor::fields
