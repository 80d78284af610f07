#include "nested-editor/records/services.h"

#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_load.h"
#include "nested-editor/records/record_save.h"

namespace kvx::nested_editor::records {

void registerServices()
{
    nested_editor::services().LoadRecord = [](NestedRecord& record) { records::LoadRecord(record); };
    nested_editor::services().SaveRecord = [](NestedRecord& record, bool close) {
        return records::SaveRecord(record, close);
    };
}

} // namespace kvx::nested_editor::records
