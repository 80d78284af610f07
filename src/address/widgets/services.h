#pragma once
// Joins the address dialog to the editors that open it.

namespace kvx::editor::fields {
class CellEditing;
}

namespace kvx::address {

// The main editor's openers (the edit command, the field buttons, the address cells) open the
// dialog over the editor's project.
void installAddressDialog(editor::fields::CellEditing& editing);

// The same for the program's cell editing; run once at start-up.
void registerServices();

} // namespace kvx::address
