#pragma once

namespace kvx::nested_editor::editing {
// Fills the nested-record editor's hooks of the combo fields' lists (ЗаполнитьСправочник), the
// user's combo lists (ОткрытьСписки), the column widths of the grid-size file
// (ЗагрузитьНастройкиТаблиц) and two of the writers that run after a record save (СохранитьСписки,
// СохранитьНастройки). Run once at start-up.
void registerServices();
} // namespace kvx::nested_editor::editing
