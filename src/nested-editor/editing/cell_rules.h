#pragma once
// Where the cell editing of a nested-record window differs from the main editor's: the
// rounding of its tables by the columns' precision codes, and its classifier lists and
// look-ups over the window's own list rows (definitions/classifier_items.h).
//
// Precision codes (column item 7):
//   empty   not rounded (only the dash rule of the table rounding applies);
//   "-1"    the number as typed, a decimal comma becoming a point;
//   "-2"    a whole number, by its first decimal (5 to 9 away from zero);
//   other   two decimals and a point.
// A cell that is empty, "-", or whose leading number is 0 keeps its text, apart from its
// commas becoming points.

#include <QString>
#include <QStringList>

namespace kvx::document {
class ElementHandle;
}

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

QString nestedRoundedCellText(const QString& text, const QString& code);

// The plans' scale columns ("! Масштаб, 1:"), whose cells hold "1:N".
bool scaleColumn(const QString& columnId);
// What a commit leaves in a cell of the column: a whole number typed into a scale column
// becomes "1:N"; every other text stays as typed.
QString nestedCommittedCellText(const QString& text, const QString& columnId);

// The file chooser's kind of a file column's list: 2 (jpg files) for "dVibratJPG", else 0 (any
// picture). Several files chosen always take a row each.
int nestedFileColumnKind(const QString& list);
// A column that holds or shows a record: one of editor kind 20 (its text), or one linked to
// such a column (its list names a "NotXML_" column and it holds the record's XML).
bool nestedRecordColumn(const QString& list, const QString& kindCode);

// The items of a pick list of `classifier` in the window: every row of that name, the
// document lists only the codes beginning with the window's `filtrDoc`; "Найти..." first once
// the classifier has 8 rows without the display flag. Nothing without list rows.
QStringList classifierListEntries(const NestedRecord& record, const QString& classifier);
// Replaces the items of a combo field by those entries (nothing for a control that is no
// combo).
void ЗаполнитьСправочник(NestedRecord& record, const document::ElementHandle& combo, const QString& classifier);

// The look-ups over the window's list rows: a shown or typed text to its code (letter case
// ignored), a code to its shown item, a shown or typed text to the row's text (letter case
// counting). Empty when nothing matches.
QString FindInClassifier(const NestedRecord& record, const QString& text, const QString& classifier);
QString FindInClassifierText(const NestedRecord& record, const QString& code, const QString& classifier);
QString FindInClassifierName(const NestedRecord& record, const QString& text, const QString& classifier);

} // namespace kvx::nested_editor::editing
