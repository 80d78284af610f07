#pragma once

namespace kvx::nested_editor::editing {
// Fills the hooks of a nested window's list editors `CmT`: their lists when its tables are built
// (ОткрытьСпискиТаблиц: the classifier columns, then the column list file) and the column list
// file written after a record save (СохранитьСпискиТаблиц); the Calculate command on the window's
// focus (Расчет); the row and section commands (section_commands.h). Run once at start-up.
void registerWidgetServices();
// The window's copy, paste, symbol and details-copy commands (CopyFieldToClipboard, Вставить,
// RememberCaret, CopyFrom), run by registerWidgetServices.
void registerClipboardCommands();
} // namespace kvx::nested_editor::editing
