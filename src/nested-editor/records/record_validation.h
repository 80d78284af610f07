#pragma once
// The check of a nested record's entered data while it is saved: one field copy at a time,
// each finding one line of the saving protocol (frame::WriteProtocol, counted by
// frame::ProtocolCounters(ProtocolKind::Saving)); nothing is shown one by one. Works on the
// record model only: its values, grids, enabled states and in-memory mandatory marks
// (`sXMLOM`), which some checks set for fields validated later in the same walk. A mark never
// reaches the record's text or the settings store.
//
//     for each field copy the save validates, in field order:
//         records::ValidateRecord(record, code, agentFieldsEmpty);

#include <QString>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// Checks the field copy of the element code ((copy - 1) × 1000 + field row) and writes its
// findings. `agentFieldsEmpty`: no field of a declarant's representative holds a value, so
// the representative's mandatory fields are passed over. Sets frame::CurrentSectionCaption
// to the field's tab caption, "(2)" appended for a second copy.
void ValidateRecord(NestedRecord& record, int code, bool agentFieldsEmpty);

// The tab caption a field copy's findings quote: "Документ", "Документ(2)".
QString protocolTabCaption(NestedRecord& record, int code);

// One "@", with a character before it, and a "." after it that is not the last character.
bool IsValidEmail(const QString& text);
// "NNN-NNN-NNN NN" with the ASCII digits.
bool IsSnilsFormat(const QString& text);
// Not empty, and some character is not one of the ASCII digits.
bool HasNonDigits(const QString& text);
// The plain text of a whole number as a number prints back: "0", "12", "-5"; not "-0",
// "+5", "007", "12,5", "12.0", "1 000".
bool IsPlainWholeNumber(const QString& text);

// The local name of the root element that a nested record of the kind (a field's list or a
// table column's record kind) has in its text.
QString expectedRecordRoot(const QString& kind);
// Whether a stored nested record text parses and has the root its kind expects. With markers,
// "<ENTER>" is read as a line break (a field's text; a cell's text has none).
bool nestedRecordTextSound(const QString& text, const QString& kind, bool markers);

} // namespace kvx::nested_editor::records
