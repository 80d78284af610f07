#pragma once
// The field a nested window's Calculate command works on, found from the window's focus.

class QObject;

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

// The element code of the focused field: the table under edit (`FGIndexM`) when a floating cell
// editor has the focus, else the code of the focused control; -1 for a control that is no field.
int calculationFocus(const NestedRecord& record, const QObject* active);

// `Расчет` on the record's window: the field of its focus, the window's status bar and caption.
void calculateFocused(NestedRecord& record);

} // namespace kvx::nested_editor::editing
