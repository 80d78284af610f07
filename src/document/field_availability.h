#pragma once
// What the dependent-field rules of an editor decide, as data: which parts of which fields are
// enabled, which tables draw their fixed cells grey, which values are emptied. The rules are
// pure functions of a document (the main editor's in document/dependent_fields.h, the
// nested-record editor's in nested-editor/editing/field_availability.h); each window applies
// the result to the widgets it shows.

#include "document/element_codes.h"

#include <QString>
#include <optional>
#include <vector>

namespace kvx::document {

// What a rule decides for one field of a copy. Unset parts are left as they are.
struct FieldAvailability {
    int code = NoElement;
    std::optional<bool> value;      // the value control (part 0)
    std::optional<bool> caption;    // the caption label (part 1)
    std::optional<bool> hint;       // the hint label (part 2)
    std::optional<bool> button;     // the field button (part 3)
    std::optional<bool> headerGrey; // tables: the fixed cells' text in the shadow colour

    friend bool operator==(const FieldAvailability&, const FieldAvailability&) = default;
};

struct DependentFieldEffects {
    std::vector<FieldAvailability> fields; // in rule order; a later entry wins
    std::vector<int> emptied;              // codes whose text is emptied
    bool hideCellEditors = false;          // the floating cell editors are hidden first

    bool isEmpty() const { return fields.empty() && emptied.empty() && !hideCellEditors; }
    // The last decision about `code`, or nothing.
    std::optional<FieldAvailability> find(int code) const;
};

// The section copy shown on the selected tab: its key and copy number (0 counts as 1).
struct ShownCopy {
    QString sectionKey;
    int copy = 1;
};

} // namespace kvx::document
