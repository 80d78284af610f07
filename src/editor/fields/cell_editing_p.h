#pragma once
// Shared inside the cell editing's sources.

#include "editor/fields/cell_editing.h"
#include "editor/pages/field_bindings.h"

class QKeyEvent;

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
inline int cellShiftState(Qt::KeyboardModifiers modifiers)
{
    return pages::fieldShiftState(modifiers);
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
