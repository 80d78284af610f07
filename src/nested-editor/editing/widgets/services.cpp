#include "nested-editor/editing/widgets/services.h"

#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/nested_editor_services.h"

namespace kvx::nested_editor::editing {

void registerWidgetServices()
{
    nested_editor::services().ОткрытьСпискиТаблиц = [](NestedRecord& record) {
        if (editor::fields::CellEditing* editing = joinedCellEditing(record))
            fillColumnLists(*editing, record);
    };
}

} // namespace kvx::nested_editor::editing
