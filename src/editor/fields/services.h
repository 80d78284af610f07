#pragma once

namespace kvx::editor::fields {
// Gives every set of section pages the main window makes its cell editors and field actions
// (the contour sort of a point table among them), and registers the editing commands of the toolbar ("keySim", "RowAdd", "RowDel", "Copy",
// "Paste", "keyParameters", "keyCopyFrom", "keyCopyXML"). Run once at start-up.
void registerServices();
} // namespace kvx::editor::fields
