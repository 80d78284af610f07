#pragma once
// Shared inside the cell editing's sources.

#include "editor/fields/cell_editing.h"
#include "editor/pages/field_bindings.h"

#include <QKeyEvent>

namespace kvx::editor::fields {

// A column of the table whose cell is edited, by its row in the column table.
struct CellEditing::Column {
    int row = -1; // -1: no column definition
    int kind = 0; // the editor kind, 0 for none
    int widthPercent = 0;
    QString list;
    QString maxLength;
    QString caption;
};

// Keys are numbered as the field events number them (editor/pages/field_bindings.h).
using pages::CharacterKey;
inline int cellKeyCode(const QKeyEvent& event)
{
    return pages::fieldKeyCode(event);
}
// The press of a modifier key holds its own modifier, as a key-down's shift state does; Qt
// leaves it out.
inline int cellShiftState(const QKeyEvent& event)
{
    const int own = event.key() == Qt::Key_Shift     ? 1
                    : event.key() == Qt::Key_Control ? 2
                    : event.key() == Qt::Key_Alt     ? 4
                                                     : 0;
    return pages::fieldShiftState(event.modifiers()) | own;
}
inline bool typesCharacter(int keyCode)
{
    return pages::isCharacterKeyCode(keyCode);
}

// The most characters the floating text editor takes, unless a column allows fewer.
inline constexpr int TextLimit = 32767;

// The four floating editors by the names of their control arrays.
bool isCellEditorName(const QString& name);
// The floating editor that `o` is or belongs to (a combo's line edit), nullptr otherwise.
QObject* cellEditorOf(QObject* o);

} // namespace kvx::editor::fields
