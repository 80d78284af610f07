#pragma once
// Moving through the columns of a table field past an address kept twice: a column whose id
// holds "АдресОН" has the address as text, and the next one, whose id holds "АдресXML", the
// same address as XML. Markers are matched case-sensitively anywhere in the column id.

#include "document/flex_grid.h"

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::editor::fields {

// The column-table row that describes grid column `col` of the table field at `fieldRow`;
// -1 for column 0 and for a column beyond the table's definitions.
int ColumnDefinitionRow(const definitions::DefinitionStore& defs, int fieldRow, int col);

// One column to the right, two from an address text column; a move past the last column
// leaves the current column where it is.
void СдвигВправоАдрес(document::FlexGrid& grid, const definitions::DefinitionStore& defs, int fieldRow);
// Standing on an address XML column (after a move to the left): one column further left.
void СдвигВлевоАдрес(document::FlexGrid& grid, const definitions::DefinitionStore& defs, int fieldRow);

} // namespace kvx::editor::fields
