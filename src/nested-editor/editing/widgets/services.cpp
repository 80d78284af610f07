/*
 * Fills the hooks through which a nested window reaches its column lists, cell editing, field
 * buttons and calculation. The cell and field hooks look up the objects joined to the record at
 * the moment of the call, so they hold no window themselves.
 */
#include "nested-editor/editing/widgets/services.h"

#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "frame/list_files.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/editing/widgets/calculate_focus.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/editing/widgets/section_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "settings/cell_lists.h"

namespace kvx::nested_editor::editing {

void registerWidgetServices()
{
    NestedEditorServices& s = nested_editor::services();
    s.ОткрытьСпискиТаблиц = [](NestedRecord& record) {
        editor::fields::CellEditing* cells = joinedCellEditing(record);
        if (!cells)
            return;
        // The classifier columns first, then the user's remembered items.
        fillColumnLists(*cells, record);
        // Anything cellColumnLists returns by value lives until this statement ends, so the
        // pointer is good for the call but must not be kept.
        editing::ОткрытьСпискиТаблиц(record, settings::cellColumnLists(*cells).get());
    };
    s.СохранитьСпискиТаблиц = [](NestedRecord& record) {
        editor::fields::CellEditing* cells = joinedCellEditing(record);
        // Unlike the opening hook, this one still runs when no cell editing is joined, and then
        // passes null for the lists.
        editing::СохранитьСпискиТаблиц(record, cells ? settings::cellColumnLists(*cells).get() : nullptr);
    };
    // The edit command and the field buttons are the window's cell editing and field actions,
    // with the nested rules joinCellEditing gave them.
    s.Редактирование = [](NestedRecord& record, bool itsCopy) {
        if (editor::fields::CellEditing* cells = joinedCellEditing(record)) {
            bool copy = itsCopy;
            cells->Редактирование(copy, false, false);
        }
    };
    s.FieldButtonAction = [](NestedRecord& record, int code) {
        if (editor::fields::FieldActions* actions = joinedFieldActions(record))
            actions->RunFieldButton(code);
    };
    s.Расчет = [](NestedRecord& record) { calculateFocused(record); };
    registerRowAndSectionCommands();
    registerClipboardCommands();
}

} // namespace kvx::nested_editor::editing
