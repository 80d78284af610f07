#include "nested-editor/records/services.h"

#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_load.h"

namespace kvx::nested_editor::records {

void registerServices()
{
    nested_editor::services().LoadRecord = [](NestedRecord& record) { records::LoadRecord(record); };
}

} // namespace kvx::nested_editor::records
