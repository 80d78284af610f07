#include "nested-editor/records/services.h"

#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/print_consistency.h"
#include "nested-editor/records/record_load.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/records/record_validation.h"

namespace kvx::nested_editor::records {

void registerServices()
{
    nested_editor::services().LoadRecord = [](NestedRecord& record) { records::LoadRecord(record); };
    nested_editor::services().SaveRecord = [](NestedRecord& record, bool close) {
        return records::SaveRecord(record, close);
    };
    RecordSaveHooks& save = saveHooks();
    save.ValidateRecord = [](RecordSaveContext& s, int code) {
        records::ValidateRecord(s.record, code, s.agentFieldsEmpty);
    };
    save.CheckPrintConsistency = [](RecordSaveContext& s) {
        records::CheckPrintConsistency(s.record, s.electronicData);
    };
}

} // namespace kvx::nested_editor::records
