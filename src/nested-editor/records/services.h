#pragma once

namespace kvx::nested_editor::records {
// Fills the nested-record editor's hooks of opening and saving a record (LoadRecord,
// SaveRecord), the save's checks (ValidateRecord, CheckPrintConsistency), a new record and
// clearing. Run once at start-up.
void registerServices();
} // namespace kvx::nested_editor::records
