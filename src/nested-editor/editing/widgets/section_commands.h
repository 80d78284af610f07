#pragma once
// The section commands of a nested-record window, on the document's copy operations: "RAdd"
// adds a copy of the section of the selected tab, "RDel" deletes the selected copy, and the
// tab switch offers to add a copy that is not added. The record's view lays out and selects
// (NestedRecordView); the tables, limits, questions and refusals are the main editor's.
//
//     ДобавитьРаздел(record, QString(), false);
//     DeleteSection(record);

#include <QString>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

// `key` is not used: the window's commands pass it empty, and the section is always the
// selected tab's. With `quiet` the tabs at their limit say nothing.
void ДобавитьРаздел(NestedRecord& record, const QString& key, bool quiet);
// After a removal the page shows the last added copy of the section that is left, never the
// deleted one.
void DeleteSection(NestedRecord& record);
// The question on a copy that is not added ("QNewPart" of "User", shared with the main
// window); Да adds it.
void ConfirmOptionalSection(NestedRecord& record, int section, int copy);

} // namespace kvx::nested_editor::editing
