#pragma once

namespace kvx::nested_editor::records {
// Fills the nested-record editor's load and save hooks (LoadRecord, SaveRecord) and the save's
// checks (ValidateRecord, CheckPrintConsistency). Run once at start-up.
void registerServices();
} // namespace kvx::nested_editor::records
