#pragma once
// The remembered value lists of the table columns whose cell editor is a drop-down list
// without a classifier (editor kind 10, empty list source), kept in the column pick-list file
// of the schema version. Lines after the header: "section key","table id","column id","value".
// For the first column of the source-data tables "ИДГеоОснова", "ИДСредстваИзмерений" and (in
// versions 6 and 63) "ИДСистемыКоординат" a value is a whole row, its cells joined by " | ",
// so that choosing it fills the row.
//
// The lists live in the column list editors registered in editor_links.h.

#include <QString>

namespace kvx::frame {
class ColumnListEditors;
}
namespace kvx::definitions {
class DefinitionStore;
}
namespace kvx::document {
class Document;
}

namespace kvx::settings {

using ColumnListEditors = frame::ColumnListEditors;

// Adds every value found in the grids of the added copies to its column's list and rewrites
// the file (after a "_bak" copy): by column row, first the list as it stood, then the new
// values in copy and row order, each new value once. Ends silently when the file cannot be
// written.
void СохранитьСпискиТаблиц(document::Document& doc, ColumnListEditors* lists);
void СохранитьСпискиТаблиц();

// Fills the column lists: the classifier columns from their classifiers, then the remembered
// values of the file (trimmed, each once per list), after the purge of `заполнитьList`.
void ОткрытьСпискиТаблиц(const definitions::DefinitionStore& d, ColumnListEditors* lists);
void ОткрытьСпискиТаблиц();

// Runs when the file is missing; there are no default lists.
void ЗаполнитьСпискиТаблицПоУмолчанию();

// The first column row whose column id equals `columnId` ignoring case and whose list source
// is not empty; -1 when there is none.
int НайтиИдентификаторСправочника(const definitions::DefinitionStore& d, const QString& columnId);
int НайтиИдентификаторСправочника(const QString& columnId);

// Removes from the file every line after the first that contains "ФЛИмяФайла". A file that
// cannot be read or written is reported in the status bar and left as it was. `unused` is
// kept for the callers.
void заполнитьList(const QString& fileName, bool unused = false);

} // namespace kvx::settings
