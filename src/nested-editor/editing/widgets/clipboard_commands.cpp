// The window's copy, paste, symbol and details-copy commands: the main editor's, on the
// window's own cell editing and field actions.

#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/editing/widgets/services.h"
#include "nested-editor/nested_editor_services.h"

namespace kvx::nested_editor::editing {

void registerClipboardCommands()
{
    NestedEditorServices& s = nested_editor::services();
    s.CopyFieldToClipboard = [](NestedRecord& record) {
        if (editor::fields::CellEditing* cells = joinedCellEditing(record))
            cells->CopySelectionToClipboard();
    };
    s.Вставить = [](NestedRecord& record, bool insertItself) {
        editor::fields::CellEditing* cells = joinedCellEditing(record);
        return cells && cells->Вставить(insertItself);
    };
    s.RememberCaret = [](NestedRecord& record) {
        if (editor::fields::CellEditing* cells = joinedCellEditing(record))
            cells->ShowSymbolPicker();
    };
    // Only the details copy is the window's: there is no copy from another tab here.
    s.CopyFrom = [](NestedRecord& record, bool docxml) {
        if (editor::fields::FieldActions* actions = joinedFieldActions(record); actions && docxml)
            actions->CopyFrom(true);
    };
}

} // namespace kvx::nested_editor::editing
