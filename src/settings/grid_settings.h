#pragma once
// The grid-settings file of the schema version ("inikvx.txt" for version 2, "inikvx_03.txt"
// for the others): the field sizes that differ from the built-in ones and the column widths,
// in percent of the grid's width, that differ noticeably from theirs. No header line; lines of
// quoted fields:
//     "Размер","<field id>","<size>"
//     "<section key>","<table id>","<column id>","<width percent>"
// The size lines are read by the definitions (LoadUserFieldSizes); the width lines here.

#include <QString>

namespace kvx::definitions {
class DefinitionStore;
}
namespace kvx::document {
class Document;
}

namespace kvx::settings {

// The width of a grid column in whole percent of the grid's width, halves to even
// (1234 of 5000 twips is 25, 625 of 5000 is 12).
int columnWidthPercent(int columnTwips, int gridTwips);

// Rewrites the file (after a "_bak" copy) with document::gridSettingsLines, measuring the grids the
// main window's pages laid out (others are skipped). Ends silently when the file cannot be written.
void СохранитьНастройки(document::Document& doc);
void СохранитьНастройки();

// `ЗагрузитьНастройкиТаблиц` of the definitions, once registerServices() has registered it:
// sets ColumnWidthPercent of the active columns from the width lines. Lines of tables or
// columns that are not found, of columns without a grid column, and widths that are no
// number or lie outside 0 to 100 change nothing.
void readGridColumnWidths(definitions::DefinitionStore& store);

} // namespace kvx::settings
