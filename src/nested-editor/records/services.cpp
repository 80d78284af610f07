/*
 * Connects the record save to the two checks it calls through hooks, so the save code needs no
 * direct dependency on either check.
 */
#include "nested-editor/records/services.h"

#include "nested-editor/nested_record.h"
#include "nested-editor/records/print_consistency.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/records/record_validation.h"

namespace kvx::nested_editor::records {

void registerServices()
{
    RecordSaveHooks& save = saveHooks();
    // The lambda captures nothing; the record and agentFieldsEmpty come from the context at each
    // call.
    save.ValidateRecord = [](RecordSaveContext& s, int code) {
        records::ValidateRecord(s.record, code, s.agentFieldsEmpty);
    };
    save.CheckPrintConsistency = [](RecordSaveContext& s) {
        records::CheckPrintConsistency(s.record, s.electronicData);
    };
}

} // namespace kvx::nested_editor::records
