#pragma once
// Shared inside the cell editing's sources.

#include "editor/fields/cell_editing.h"

class QKeyEvent;

namespace kvx::editor::fields {

// A column of the table whose cell is edited, by its row in the column table.
struct CellEditing::Column {
    int row = -1;  // -1: no column definition
    int kind = 0;  // the editor kind, 0 for none
    int widthPercent = 0;
    QString list;
    QString maxLength;
    QString caption;
};

// The key code of a key event, in the numbers the key procedures test (8 Backspace, 9 Tab,
// 13 Enter, 27 Escape, 37 ... 40 the arrows, 45 Insert, 46 Delete, 112 ... 123 F1 ... F12, the
// digits and Latin letters as themselves); CharacterKey for any other key that types a
// character, 0 for the rest.
inline constexpr int CharacterKey = 229;
int cellKeyCode(const QKeyEvent& event);
// 1 Shift, 2 Ctrl, 4 Alt, summed.
int cellShiftState(Qt::KeyboardModifiers modifiers);
// Whether a key code types a character.
bool typesCharacter(int keyCode);

// The four floating editors by the names of their control arrays.
bool isCellEditorName(const QString& name);
// The floating editor that `o` is or belongs to (a combo's line edit), nullptr otherwise.
QObject* cellEditorOf(QObject* o);

} // namespace kvx::editor::fields
