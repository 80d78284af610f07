#pragma once
// The texts of the hint panel: the filling rules of a field, of a table column or of a whole
// section, from the guidance texts of the active schema generation.

#include <QString>

namespace kvx::definitions {

class DefinitionStore;

// The hint of the first guidance row whose id equals `id` exactly (any section); "" when none.
QString найтиПодсказку(const DefinitionStore& defs, const QString& id);

// The overview of a section: its rows in table order, a text about the whole section after
// four blanks, each field or table under "# " and its caption (or "Таблица: " and the table
// name), the hint after four blanks, a blank line between entries.
QString sectionOverviewHint(const DefinitionStore& defs, const QString& sectionKey);

// The hint of a field row under its caption; "" when the field has no hint.
QString fieldHint(const DefinitionStore& defs, int fieldRow, const QString& caption);
// What the main window's hint panel shows of a field: its hint, else its caption and the short
// hint of its definition; "" when it has neither.
QString fieldPanelHint(const DefinitionStore& defs, int fieldRow, const QString& caption);

// The hint of column `gridColumn` (1-based) of the table of field row `tableRow`:
// "Таблица: " table caption " - " column caption, then the hint; "" when the column has none.
QString columnHint(const DefinitionStore& defs, int tableRow, int gridColumn);

// The text the panel shows: "Подсказка не найдена." for an empty hint; otherwise every line
// break followed by four blanks, and TAB characters removed.
QString hintPanelText(const QString& hint);

} // namespace kvx::definitions
