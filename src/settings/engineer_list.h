#pragma once
// The list of cadastral engineers entered so far ("cadastral.txt" in the program folder, one
// for every schema version), offered in the combo `КИВыбрать` of the title section.
//
// One engineer per line, the newest first, no line end after the last: the values of the
// engineer fields (`КИФФам` up to `КИСРО` in generation 3, up to `КИОргКИАдрес` in generation
// 2) joined by TAB, blanks trimmed and runs of blanks collapsed, a line break in a value
// written "<ENTER>". The file holds personal data: it is readable by its owner alone and is
// always replaced whole, so a failed write leaves the previous list.

#include "settings/lists/user_lists.h"

#include <QString>
#include <QStringList>

namespace kvx::definitions {
class DefinitionStore;
}
namespace kvx::document {
class Document;
}

namespace kvx::settings {

// The engineer rows of the active field table; both -1 when the table has none (generation 1).
struct EngineerRows {
    int first = -1;
    int last = -1;
    bool valid() const { return first >= 0 && last >= first; }
};
EngineerRows engineerRows(const definitions::DefinitionStore& d);

// The stored lines behind the combo's items, line breaks restored; item n is entry n. The
// file is read by engineerListOf and written by engineerFileWith (settings/lists/user_lists.h).
QStringList& EngineerEntries();

// Adds the engineer of the open project as the first line, unless version 2 is open, a
// mandatory engineer field is empty or "-", or the same line is in the file already; then
// rebuilds the combo.
void ЗаписатьКИВФайл(document::Document& doc);
void ЗаписатьКИВФайл();

// Rebuilds the combo `КИВыбрать` of copy 1 and EngineerEntries from the file. A missing file
// leaves the combo as it is; an empty one empties it. Nothing happens in version 2.
void ЗаполнитьСписокКИ(document::Document& doc);
void ЗаполнитьСписокКИ();

// The user chose item `index` of the engineer combo whose text is `caption`: asks
// "Заполнить данные о кадастровом инженере "<caption>"?"; No empties the combo's text, Yes puts
// the entry's values into the engineer fields of the active version, in order, and empties
// those the entry has no value for (an entry of another version fills what both share).
void FillEngineerFields(document::Document& doc, int index, const QString& caption);

} // namespace kvx::settings
