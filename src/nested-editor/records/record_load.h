#pragma once
// Opening a nested record: its text taken from the parent (the main window's field, a parent
// editor's field, the last cell of a parent table row, or the entry of a details copy),
// parsed by the one record-text codec (project::Fragment) and filled into the window's model;
// in settings mode the values come from the settings store. Works on the model only: the
// window lays its tabs out afterwards.

#include <QString>

namespace kvx::platform {
class XmlNode;
}

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// The message of a record text that does not parse.
inline constexpr const char16_t* DamagedRecordMessage =
    u"Возникла ошибка при открытии: сведения электронного документа повреждены. Для корректной "
    u"работы программы введите данные заново.";

// Fills the record: the controls built, the printed-document fields from the parent, the text
// read and parsed, the defaults of an empty record, every single field; then the grids
// formatted, the column widths, the modified flag, the caption and the status.
void LoadRecord(NestedRecord& record);

// The record text of the parent, "<ENTER>" not yet read; with itsCopy the chosen entry's XML.
QString parentRecordText(const NestedRecord& record);

// The lookup path of a field id: the source-document prefixes removed, the first "&"
// alternative kept.
QString fieldLookupPath(const QString& fieldId);

// The declarant kind of a parsed declarant record (0 a person, 1 an organisation, 2 a public
// authority, 3 a foreign organisation), from the names of the root's children.
int declarantKindOf(const platform::XmlNode& root, bool declarant03);

// The one pass over the field table: single fields from the parsed record (root given) or, in
// settings mode, from the settings store (root null).
void fillSingleFields(NestedRecord& record, const platform::XmlNode& root);

// The column widths of every grid back to the definitions, unless the program's "МПШиринаГраф"
// keeps the user's.
void returnColumnWidths(NestedRecord& record);

// A date text as the editor shows it: "dd.MM.yyyy", a text that is no date as it stands.
QString shownDate(const QString& text);

} // namespace kvx::nested_editor::records
