// Where the window's tables meet the floating cell editors: the one place the window hands a
// cell over to its cell editing (the window's own CellEditing over its document).

#include "nested-editor/widgets/frm_md_multi.h"

#include "editor/fields/cell_editing.h"

namespace kvx::nested_editor {

void frmMDMulti::connectCellEditing()
{
    // The editing works on the control focused in this window, active or not.
    cellEditing_->services().activeControl = [this]() -> QObject* { return focusWidget(); };
    // "keyRed" from a record cell (a typed key, a double click) is the window's own command.
    cellEditing_->services().toolbarButton = [this](const QString& key) { Toolbar1_ButtonClick(key); };
}

void frmMDMulti::FG_EnterCell(int code)
{
    record_.FGIndexM = code;
    cellEditing_->FG_EnterCell(code);
}

void frmMDMulti::CommitCellEditor(int code)
{
    cellEditing_->CommitCellEditor(code);
}

void frmMDMulti::AppendGridRow()
{
    cellEditing_->EditedGridCode = record_.FGIndexM;
    cellEditing_->AppendGridRow();
}

} // namespace kvx::nested_editor
