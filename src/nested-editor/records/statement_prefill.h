#pragma once
// A new statement, or the record of the changes it declares, prefilled from the technical plan
// open in the main window while it opens (its text still empty): the statement's kind by the
// premises' cadastral number, and in the record of changes the boxes of the characteristics
// the plan leaves without a value unticked. It only ever unticks, and a field the plan's
// schema generation does not have leaves its field of the record as it is.

namespace kvx::document {
class Document;
}

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// "StatementGKN": "StatementGKN/Type" becomes "Постановка на учет" when the plan's "ТЛКадНомер"
// is empty or "-", else "Учет изменений". "Flat": by the first added copies of the plan's
// "Характеристики" and "Части".
void FillStatementFromPlan(NestedRecord& record, document::Document& plan);

} // namespace kvx::nested_editor::records
