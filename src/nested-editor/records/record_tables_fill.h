#pragma once
// A table field of an opened record filled from the record's XML: one grid row per row
// element, one cell per column (an element's text, an attribute, a nested record's XML without
// the short declarations, its stored or computed display text, a classifier text or a date).
// The grid grows row by row and keeps what it held in the rows the record does not reach.

#include <QString>

namespace kvx::platform {
class XmlNode;
}

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// Fills the grid of the table field in row `fieldRow` of the field table (its first copy) from
// the parsed record `root`; `tableNode` is the element the field's id found. Nothing happens
// for a node without children, a table whose columns the record does not define or a field
// that is no grid.
void FillTableField(NestedRecord& record, int fieldRow, const platform::XmlNode& tableNode,
                    const platform::XmlNode& root);

// The elements at a path of qualified names from the root element (its first step the root's
// own name), in document order: what the path selects on the record's document.
QList<platform::XmlNode> elementsAtPath(const platform::XmlNode& root, const QString& path);

} // namespace kvx::nested_editor::records
