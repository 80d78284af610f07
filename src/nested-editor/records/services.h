#pragma once

namespace kvx::nested_editor::records {
// Fills the record save's checks (ValidateRecord, CheckPrintConsistency). Run once at start-up.
void registerServices();
} // namespace kvx::nested_editor::records
