#pragma once
// Field combos filled from a classifier, and the search behind their entry "Найти...".
//
// A classifier's rows are shown in the form the field shows: the text alone; "code - text" for
// rows whose display flag is "1"; "text (code)" for every row of the classifiers whose name
// holds "dAllDocuments". "Найти..." stands first once the list has 8 rows without the flag.

#include "definitions/classifier_items.h"

#include <QString>
#include <QStringList>

class QComboBox;

namespace kvx::document {
class ElementHandle;
}

namespace kvx::settings {

class NestedClassifierSource;

using definitions::FindEntryText;

// The entries of a combo of classifier `name` (definitions/classifier_items.h); without a
// dictionary, of the program's.
using definitions::classifierComboEntries;
QStringList classifierComboEntries(const QString& name, const QString& codePrefix);

// Replaces the combo's list by the entries; no item is chosen afterwards.
void FillClassifierCombo(const document::ElementHandle& combo, const QString& name, const QString& codePrefix);
void FillClassifierCombo(QComboBox* combo, const QString& name, const QString& codePrefix);

// The entry that the picker's chosen node selects: the node is "code text" ("text" alone for
// "dConstructions"), cut at its first blank; the last entry equal to the row's form wins.
// -1 when no entry is equal.
int comboEntryForNode(const QStringList& entries, const QString& nodeText, const QString& classifier);

// Opens the classifier picker titled "Найти: " + `title` over classifier `name` (nothing
// happens when the name is empty), then selects the entry of the chosen row, which raises the
// combo's click. A cancelled picker changes no value: a field combo gets back the text it had
// before "Найти..." was chosen; a list combo is left to its caller, which knows the cell's
// value. With a source editor the picker shows that editor's own classifier rows.
void FindComboEntry(const document::ElementHandle& combo, const QString& title, const QString& name,
                    const QString& codePrefix, const NestedClassifierSource* sourceEditor = nullptr);
void FindComboEntry(QComboBox* combo, const QString& title, const QString& name, const QString& codePrefix,
                    const NestedClassifierSource* sourceEditor = nullptr);

} // namespace kvx::settings
