/*
 * Tries the control against the Qt edit classes in turn and calls the undo of the first that
 * matches; a null control fails the casts, so nothing happens.
 */
#include "frame/widgets/undo_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kvx::frame {

void UndoLastEdit(QWidget* control)
{
    if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        text->undo();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->undo();
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->undo();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->undo();
}

} // namespace kvx::frame
