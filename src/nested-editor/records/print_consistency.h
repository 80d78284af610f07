#pragma once
// The printed-document fields of a record opened from a table row against the electronic
// fields that carry the same facts: each difference one warning of the saving protocol. The
// save runs it after the record's XML is built; it never stops the save.

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// The checks of the record's kind: a "GroupSnils" record's identifying text against its SNILS
// (or its address and document), a source document opened from the main window against its
// name. Nothing in settings mode or without electronic data; a field that is not there skips
// its check. The warnings quote frame::CurrentSectionCaption as the validation left it.
void CheckPrintConsistency(NestedRecord& record, bool electronicData);

} // namespace kvx::nested_editor::records
