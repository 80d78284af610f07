#pragma once
// The commands around editing a nested record: a new record with the default rows of its
// tables (`СоздатьФайл`, toolbar "New"), and clearing all of it or the fields of one document
// (`ClearAllFields`, toolbar "Clear" and "keyClear", "keyClearPrint", "keyClearXML"); the save
// and the closing question; the window's table gets "Save", "SaveClose", "New" and "Clear".

#include "frame/commands.h"
#include "platform/prompts.h"

#include <QString>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// The default-rows file of the nested records' tables in the program folder.
inline constexpr const char16_t* DefaultRowsFileName = u"tablM.txt";

// The record replaced by an empty one of its kind: the controls built again, the default rows
// of "tablM.txt" in its tables, the first tab selected, the column widths back to the
// definitions unless the program keeps them. The modified flag and the caption stay.
void СоздатьФайл(NestedRecord& record);
// The default rows of a default-table text written into the record's tables (first copy),
// each id compared exactly with the field ids; ids of no table are passed over.
void applyDefaultRows(NestedRecord& record, const QString& text);

// After "Данное действие невозможно отменить. Очистить поля?" answered Yes: mode -1 a new
// record, 0 the printed document's fields ("NotXML_"), 1 the XML document's; then the record
// is marked changed.
void ClearAllFields(NestedRecord& record, int mode);
// Empties the fields of the group (0 "NotXML_", 1 the others) on every tab of an added copy:
// texts, lists, files, fonts, colours, records and calculated fields; tables emptied. Check
// boxes, dates, passwords and labels keep their state.
void ClearFieldGroup(NestedRecord& record, int mode);

// The save of the window's record (record_save.h); when it went through the record has no
// changes and the caption says so. True when it was saved.
bool SaveAndMark(NestedRecord& record, bool close);
// Asks whether to save a record with changes (none without them): "Да" saves it and tells the
// opener of the saved record (DialogAccepted); Cancel, or a save that failed, keeps the window
// open.
platform::Answer AskToSave(NestedRecord& record);

// "Save", "SaveClose" (then `closeSaved`), "New" and "Clear" into the window's command table.
void addRecordFileCommands(frame::CommandTable& table, NestedRecord& record, frame::Command closeSaved);

} // namespace kvx::nested_editor::records
