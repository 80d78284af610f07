#pragma once
// The nested-record editor's own files in the user's program folder, shared by every window and
// record kind, each with a "_bak.txt" copy: the combo list file "listMkvx.txt" and the column
// list file "listtMkvx.txt" (the list-file routines of both editors, frame/list_files.h), and
// the grid-size file "iniMkvx.txt" (the main grid settings' lines). Also the values of a tab
// kept in the settings store.
//
// List files only grow: a save keeps the old text and adds the lines it lacks. A line reaches
// a window only through the fields of its own record kind (the line's record key).
//
//     ОткрытьСписки(record, false, 0);         // the window's sections built
//     ОткрытьСпискиТаблиц(record, lists.get());
//     ...                                      // a save that went through
//     СохранитьСписки(record);
//     СохранитьСпискиТаблиц(record, lists.get());
//     СохранитьНастройки(record);

#include <QString>

namespace kvx::frame {
class ColumnListEditors;
}

namespace kvx::nested_editor {
class NestedRecord;
void ЗагрузитьНастройкиТаблиц(NestedRecord& record);
} // namespace kvx::nested_editor

namespace kvx::nested_editor::editing {

QString comboListFilePath();   // "listMkvx.txt"
QString comboListBackupPath(); // "listMkvx_bak.txt"
QString columnListFilePath();  // "listtMkvx.txt"
QString columnListBackupPath();
QString gridSizeBackupPath(); // "iniMkvx_bak.txt" (the file is nestedGridSizeFilePath())

// ---- List files ----------------------------------------------------------------------------

// Adds the lines of the record's free combos ("Комбо" without a list) that the combo list file
// lacks: the first copy's items trimmed (none for "" or "-"), then each added copy's text
// trimmed when it is none of those.
void СохранитьСписки(NestedRecord& record);
// Adds the lines of every item of the free list columns (editor kind 10, no list) as it stands.
void СохранитьСпискиТаблиц(NestedRecord& record, const frame::ColumnListEditors* lists);

// Adds the combo list file's items to the combos of its record kind: with `oneSection` only
// the lines of section `s` into its last copy, otherwise into every added copy. Items are
// added as they stand. A missing file runs the default filler; a first line without the marker
// shows "Некорректная структура файла списков." and adds nothing.
void ОткрытьСписки(NestedRecord& record, bool oneSection, int s);
// The column list file's items, trimmed, into the list editors that exist, each once per list.
void ОткрытьСпискиТаблиц(NestedRecord& record, frame::ColumnListEditors* lists);

// What a missing list file leaves: there are no default lists.
void ЗаполнитьСпискиПоУмолчанию();
void ЗаполнитьСпискиТаблицПоУмолчанию();

// ---- Grid-size file ------------------------------------------------------------------------

// Rewrites the grid-size file: the sizes that differ from the built-in ones, then the widths
// measured in each table's first added copy, as the main grid settings write them; lines of
// fields and tables the window does not hold are kept.
void СохранитьНастройки(NestedRecord& record);
// The width lines of the record's own tables into `iWtM` (nested_record.h).
using nested_editor::ЗагрузитьНастройкиТаблиц;

// ---- Tab values in the settings store ------------------------------------------------------

// Saves the values of copy 1 of the fields of section `key` from `fromId` to `toId` ("-1": to
// the end; an id the table lacks: nothing) under their ids, when a tab of the key shows an
// added copy; a table holding any text is appended to SavedSheetTables in the layout of the
// default-table file.
void СохранитьЛист(NestedRecord& record, const QString& key, const QString& fromId, const QString& toId);
// Sets the saved non-empty values of that range in every copy that has a tab of the key.
void ЗагрузитьЛист(NestedRecord& record, const QString& key, const QString& fromId, const QString& toId);
// The tables СохранитьЛист gathered in this run.
QString& SavedSheetTables();

} // namespace kvx::nested_editor::editing
