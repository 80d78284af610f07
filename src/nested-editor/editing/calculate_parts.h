#pragma once
// What the computations of the nested Calculate command share: the field they work on, the
// record's fields read by id, and the joining of parts.

#include "nested-editor/editing/calculate.h"

#include <QString>
#include <QStringView>

#include <utility>

namespace kvx::nested_editor::editing {

struct NestedTarget {
    NestedRecord& record;
    int code = -1; // the field's element code
    int row = -1;  // its field row
    QString fieldId;
    const NestedCalculationSources& sources;
    calculation::CalculationContext& ctx;
};

// How a computation ends: Done with the text to be written, or Stopped when nothing is to be
// written (the computation told the user why).
struct NestedText {
    NestedText(QString t) : text(std::move(t)) {}
    NestedText(calculation::Outcome o) : outcome(o) {}
    calculation::Outcome outcome = calculation::Outcome::Done;
    QString text;
};

// "Расчет не выполнен." in the status bar; nothing is written.
NestedText notComputed(const NestedTarget& t);

// The value of the record's field `id` in the first copy: its text, or whether it is ticked.
// Empty (not ticked) for a field the record does not have.
QString recordText(NestedRecord& record, const QString& id);
bool recordTicked(NestedRecord& record, const QString& id);

// Appends a part that is neither empty nor, with `dropDash`, "-"; the separator goes before it
// when the text is not empty yet.
void appendPart(QString& text, const QString& part, QStringView separator, bool dropDash = true);
// A text on one line: every line break becomes one blank.
QString oneLine(QString text);
// True for a grid column of the table at `tableRow` that holds a hidden record (its list names a
// "NotXML_" column) or that has no column record.
bool hiddenRecordColumn(const NestedRecord& record, int tableRow, int gridColumn);
// The schema generation rule of the later tables: 6 and more, but not 33.
bool laterGeneration(int schemaVersionCode);

// The computations, by the kind of text they make.
NestedText calculateRequestField(const NestedTarget& t, NestedComputation c);
NestedText calculateJoinedText(const NestedTarget& t, NestedComputation c);
NestedText calculateCustomers(const NestedTarget& t);
NestedText calculateIdentity(const NestedTarget& t);
NestedText calculateChangeList(const NestedTarget& t);

} // namespace kvx::nested_editor::editing
