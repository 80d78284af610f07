#pragma once
// The commands of a nested-record window that its cell editing and field actions serve: the
// main editor's, on the window's own CellEditing and FieldActions (cell_editing_join.h), and
// the section commands (section_commands.h). addRecordCommands puts the toolbar's into the
// window's command table; the window's keys and field events call the routines.
//
//     editing::addRecordCommands(commands_, record_);   // the window's constructor

#include "document/grid_utilities.h"

namespace kvx::frame {
class CommandTable;
}

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

// "Paste", "keyCopyXML", "RAdd", "RDel", "Calculate", "RowDel", "RowAdd", "keySim".
void addRecordCommands(frame::CommandTable& table, NestedRecord& record);

void CopyFieldToClipboard(NestedRecord& record);
// With insertItself the text goes in at the caret; true when the focused text box is to paste
// by itself (the key then reaches it).
bool Вставить(NestedRecord& record, bool insertItself);
void InsertGridRows(NestedRecord& record);
// Whether it asked the user and whether the table changed: a key that asked is used up.
document::RowDeletion DeleteGridRows(NestedRecord& record, bool clearFirst);
// The symbol window: the symbol goes in at the caret.
void RememberCaret(NestedRecord& record);
// Only the details copy is the window's: there is no copy from another tab here.
void CopyFrom(NestedRecord& record, bool docxml);
// The button of the field of `code` (its field actions).
void FieldButtonAction(NestedRecord& record, int code);
// The record of the table cell under edit (the window's cell editing).
void Редактирование(NestedRecord& record, bool itsCopy);

// The list editors `CmT` after the full build: the classifier columns, then the column list
// file; and the column list file after a save that went through.
void openColumnLists(NestedRecord& record);
void saveColumnLists(NestedRecord& record);

} // namespace kvx::nested_editor::editing
