#pragma once
// The user pick lists of the combo fields without a classifier: every text a user typed into
// such a combo becomes an item of its list, kept in the pick-list file of the schema version
// (list files in the program folder, see list_files.h).
//
// Line 1 is the header; every further line is one item: "section key","field id","item", the
// item escaped as stored text. Items are written by field row: first the list of the field's
// combo, then the new texts of the copies in copy order, each line once.

namespace kvx::document {
class Document;
}

namespace kvx::settings {

// Rewrites the file of the document's schema version from its combos (after a "_bak" copy).
// Lines of fields that have no combo in an added copy of the open project (their section is
// not in it, or the field belongs to another generation sharing the file) are kept as they
// were, so one project does not wipe the lists remembered for another. Ends silently when the
// file cannot be written.
void СохранитьСписки(document::Document& doc);
void СохранитьСписки();

// Adds the file's items to the lists of the field combos. With `oneSection` false: to every
// added copy of each line's section; with true: only the lines of section `section`, and only
// into its last copy (a copy just added). Items are added as they stand, duplicates included.
// A missing file runs the default hook; a first line without the marker puts
// "Некорректная структура файла списков." into the status bar and loads nothing.
void ОткрытьСписки(document::Document& doc, bool oneSection, int section);
void ОткрытьСписки(bool oneSection, int section);

// Runs when the file is missing; there are no default lists.
void ЗаполнитьСпискиПоУмолчанию();

} // namespace kvx::settings
