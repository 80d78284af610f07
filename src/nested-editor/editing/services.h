#pragma once

namespace kvx::nested_editor::editing {
// Fills the nested record's three upward hooks: the combo fields' lists (ЗаполнитьСправочник),
// the user's combo lists (ОткрытьСписки) and the field availability rules
// (UpdateFieldAvailability). Run once at start-up.
void registerServices();
} // namespace kvx::nested_editor::editing
