#pragma once

namespace kvx::editor::fields {
class CellEditing;
}

namespace kvx::settings {
// The list combos of the cell editing become the column lists of the settings, and the
// classifier search of a list combo is the settings' "Найти...".
void connectCellEditing(editor::fields::CellEditing& editing);
}
