#pragma once

namespace kvx::nested_editor::editing {
// Fills the nested-record editor's hooks of the combo fields' lists (ЗаполнитьСправочник).
// Run once at start-up.
void registerServices();
} // namespace kvx::nested_editor::editing
