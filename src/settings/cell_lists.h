#pragma once

#include <memory>

namespace kvx::frame {
class ColumnListEditors;
}
namespace kvx::editor::fields {
class CellEditing;
}

namespace kvx::settings {
// The list combos of the cell editing become the column lists of the settings, and the
// classifier search of a list combo is the settings' "Найти...".
void connectCellEditing(editor::fields::CellEditing& editing);

// The list combos of a cell editing as column lists, a column's list existing once its combo
// was made (as the nested-record editor makes them with its tables).
std::unique_ptr<frame::ColumnListEditors> cellColumnLists(editor::fields::CellEditing& editing);
} // namespace kvx::settings
