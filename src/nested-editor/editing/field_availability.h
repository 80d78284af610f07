#pragma once
// The field availability rules of a nested record: eight fields (a check box or a pick list
// each) decide which fields after them can be filled. The rules are a pure function of the
// record: its values and the enabled states kept on it per element code and part
// (NestedRecord::controlState), so they run, and the record's checks read their result,
// without widgets. The window shows the result (NestedRecordView::applyAvailability).
//
//   rule  deciding field                                              record kinds
//   0     GroupSnils/XMLTextNode                                      GroupSnils, GroupSnils06
//   1     InputData/Documents/Document/AdditionalMap/XMLTextNode      InputData/Documents/Document(06)
//   2     PositionInObject/XMLTextNode                                PositionInObject(Car)
//   3-6   StatementGKN/Type, .../BasisConsideration/XMLTextNode,      StatementGKN
//         .../Delivery/XMLTextNode, .../Delivery/Copy/XMLTextNode
//   7     <kind>/Quantity/Qua1:Electronically ("/GKN1:" for           AttorneyDocument,
//         "AttorneyDocument")                                         AppliedDocument
//
// Each rule acts on a run of field rows, from the row of one field id to the row of another;
// a run whose ends are not both in the record does nothing. A rule reads its deciding field
// afresh: a disabled deciding field reads as empty, so the fields that depend on it are
// disabled too. Rule 3 then re-runs rules 4 and 5, and rule 5 re-runs rule 6, on copy 1.
// Nothing is hidden or emptied; a disabled field keeps its value.

#include "document/field_availability.h"

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

// What the rules decide for `code`: the element code of a deciding field that has just
// changed (its rule runs for that copy), or 0 for every rule whose deciding field lies on the
// shown tab, when its copy is added. Any other code decides nothing.
document::DependentFieldEffects fieldAvailability(const NestedRecord& record, int code,
                                                  const document::ShownCopy& shown);
// The section copy of the window's selected tab: its key, and the copy the digits of its
// caption give (1 without digits).
document::ShownCopy shownCopy(const NestedRecord& record);
// Keeps the decisions on the record (the enabled state of parts 0 to 3) and has its window
// show them.
void applyFieldAvailability(NestedRecord& record, const document::DependentFieldEffects& effects);
// UpdateFieldAvailability: the rules for `code` decided and applied.
void updateFieldAvailability(NestedRecord& record, int code);

} // namespace kvx::nested_editor::editing
