/*
 * Stores forwarding lambdas in the shared services object, so code that holds only that object
 * reaches the list and availability routines.
 */
#include "nested-editor/editing/services.h"

#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/editing/field_availability.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/nested_editor_services.h"

namespace kvx::nested_editor::editing {

void registerServices()
{
    // The reference makes the assignments land in the shared object itself; a second run replaces
    // the lambdas with equal ones.
    NestedEditorServices& s = nested_editor::services();
    s.ЗаполнитьСправочник = [](NestedRecord& record, const document::ElementHandle& combo, const QString& list) {
        editing::ЗаполнитьСправочник(record, combo, list);
    };
    s.ОткрытьСписки = [](NestedRecord& record, bool onlyOne, int section) {
        editing::ОткрытьСписки(record, onlyOne, section);
    };
    s.UpdateFieldAvailability = [](NestedRecord& record, int code) { updateFieldAvailability(record, code); };
}

} // namespace kvx::nested_editor::editing
