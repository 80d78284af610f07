#pragma once

namespace kvx::nested_editor::editing {
// Fills the list editors of a nested window's table columns when its tables are built
// (ОткрытьСпискиТаблиц). Run once at start-up.
void registerWidgetServices();
} // namespace kvx::nested_editor::editing
