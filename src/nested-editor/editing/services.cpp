#include "nested-editor/editing/services.h"

#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/editing/field_availability.h"
#include "nested-editor/nested_editor_services.h"

namespace kvx::nested_editor::editing {

void registerServices()
{
    nested_editor::services().ЗаполнитьСправочник = [](NestedRecord& record, const document::ElementHandle& combo,
                                                       const QString& list) {
        editing::ЗаполнитьСправочник(record, combo, list);
    };
    nested_editor::services().UpdateFieldAvailability = [](NestedRecord& record, int code) {
        updateFieldAvailability(record, code);
    };
}

} // namespace kvx::nested_editor::editing
