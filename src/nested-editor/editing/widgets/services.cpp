#include "nested-editor/editing/widgets/services.h"

#include "frame/list_files.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/editing/widgets/calculate_focus.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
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
        editing::ОткрытьСпискиТаблиц(record, settings::cellColumnLists(*cells).get());
    };
    s.СохранитьСпискиТаблиц = [](NestedRecord& record) {
        editor::fields::CellEditing* cells = joinedCellEditing(record);
        editing::СохранитьСпискиТаблиц(record, cells ? settings::cellColumnLists(*cells).get() : nullptr);
    };
    s.Расчет = [](NestedRecord& record) { calculateFocused(record); };
}

} // namespace kvx::nested_editor::editing
