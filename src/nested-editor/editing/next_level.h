#pragma once
// What the edit command of a nested-record window decides without a window: the address
// dialog's mode of an address kind, the prefixed root of a person's or organisation's
// address, the root of a fragment renamed on its parsed tree, and the field set a deeper
// "Flat" record opens with.

#include <QString>
#include <QStringList>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

// A record field's kind (field item 13) names an address when it holds "Адрес".
bool isAddressKind(const QString& kind);
// The address dialog's mode of an address field's kind: "Адрес05" 1, "Адрес01" 3,
// "АдресБезНеформ05" 6, any other 0 (the old Location form as a field list).
int addressModeOfKind(const QString& kind);

// The four prefixed Location roots of the persons' and organisations' addresses, in the order
// they are tried.
const QStringList& prefixedLocationRoots();
// The prefixed root of an address field by the first of them that its id holds; "" for none.
QString prefixedLocationRootOf(const QString& fieldId);

// The fragment with its root element renamed to `to` when the root is one of `from` (by
// qualified name); otherwise, or when it does not parse, the text as it is. Prefixes left
// undeclared stay undeclared; attributes and children keep their places.
QString RenameFragmentRoot(const QString& xml, const QStringList& from, const QString& to);

// The field set of a deeper "Building", "Uncompleted", "Flat" or "Construction" record:
// FlatCorrectionFieldSet when this record's "StatementGKN/Type" shows "Исправление кадастровой
// ошибки", else FlatChangeFieldSet; for any other kind the set the parameters default to.
int deeperFieldSet(NestedRecord& record, const QString& kind);

} // namespace kvx::nested_editor::editing
