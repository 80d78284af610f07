#pragma once

namespace kvx::nested_editor {
// Makes the nested-record editor what the main window's edit command opens: the settings
// ("keyParameters"), a record field's "Заполнить" and a record cell; a record save shows its
// protocol in the program's text window. Run once at start-up.
void registerWidgetServices();
} // namespace kvx::nested_editor
