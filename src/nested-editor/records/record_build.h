#pragma once
// The pieces of building a record's XML from its fields: a field's value as the record stores
// it, the filters of the walk, and the node of a path (field mode for single fields and
// table elements, cell mode for the columns of a table row).

#include "platform/xml.h"

#include <QSet>
#include <QString>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// The ids of the printed-document fields begin so; they have no node in the record.
inline const QString PrintedFieldPrefix = QStringLiteral("NotXML_");

// The nine request fields whose value counts as empty while their control is locked.
bool isLockedRequestField(const QString& fieldId);

// Whether a field of a declarant record belongs to the declarant kind chosen: with
// Declarant03 the four "GKN1:" kind names (kind 4 passes nothing of them), otherwise "Person"
// for kind 0 and no "Person" for any other kind.
bool passesDeclarantFilter(const QString& fieldId, int declarantKind, bool declarant03);

// The value of a single field's control (code: field row + 1000 × (copy − 1)) as the record
// (or with settingsMode the settings store) keeps it: check boxes "Да"/"Нет" ("1"/"0"), combos
// over a dictionary as their codes, "ТекстДата" as "yyyy-MM-dd", cleaned texts, "-" empty, cut
// to the field's maximum length. `locked` tells a locked request field (its value empty).
QString singleFieldValue(NestedRecord& record, int code, bool settingsMode, bool* locked = nullptr);

// The record's root element name of a record key: the source-document prefixes removed, the
// part after the last "/".
QString recordRootName(const QString& recordKey);

// The node of a single field's path below the record's root, made where missing; the element
// of the path for an "@" step. Null for a path without "/" that is not the root's name.
platform::XmlNode MakeFieldNode(const platform::XmlNode& root, const QString& recordKey, const QString& path);

// The state of one table while its rows are written.
struct CellScope {
    platform::XmlNode table;                    // the table's element (the current root)
    bool continuation = false;                  // the row already has its element
    QSet<platform::XmlNode>* grafted = nullptr; // the nested roots grafted so far, never searched
};

// The node of a column's path for the row being written: the row element made by the row's
// first written cell, a new element for the cell (or the row element for an "@" cell, whose
// attribute is made empty). Lookups stay below the table's element and outside grafted
// records, apart from the table element's own ancestors.
platform::XmlNode MakeCellNode(CellScope& scope, const QString& path);

} // namespace kvx::nested_editor::records
