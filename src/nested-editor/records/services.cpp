#include "nested-editor/records/services.h"

#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/print_consistency.h"
#include "nested-editor/records/record_commands.h"
#include "nested-editor/records/record_load.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/records/record_validation.h"
#include "nested-editor/records/statement_prefill.h"

namespace kvx::nested_editor::records {

void registerServices()
{
    NestedEditorServices& s = nested_editor::services();
    s.LoadRecord = [](NestedRecord& record) { records::LoadRecord(record); };
    s.FillStatementFromPlan = [](NestedRecord& record) {
        records::FillStatementFromPlan(record, NestedRecord::programDocument());
    };
    s.SaveRecord = [](NestedRecord& record, bool close) { return records::SaveRecord(record, close); };
    s.СоздатьФайл = [](NestedRecord& record) { records::СоздатьФайл(record); };
    s.ClearAllFields = [](NestedRecord& record, int mode) { records::ClearAllFields(record, mode); };
    RecordSaveHooks& save = saveHooks();
    save.ValidateRecord = [](RecordSaveContext& s, int code) {
        records::ValidateRecord(s.record, code, s.agentFieldsEmpty);
    };
    save.CheckPrintConsistency = [](RecordSaveContext& s) {
        records::CheckPrintConsistency(s.record, s.electronicData);
    };
}

} // namespace kvx::nested_editor::records
