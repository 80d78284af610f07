#pragma once
// Undo of the last edit in a window's active control: a text box's own undo, or that of the
// edit box inside an editable combo. A control without an edit box (a table, a check box, a
// button) is left alone.

class QWidget;

namespace kvx::frame {

void UndoLastEdit(QWidget* control);

} // namespace kvx::frame
