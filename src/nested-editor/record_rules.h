#pragma once
// The rules of the nested editor's field and key events that need no window: which fields
// decide others, the request's personal-receipt rule, which texts are cleaned when left, the
// window's key table and the field-button pairs of the edit command.

#include <QString>

namespace kvx::nested_editor {

class NestedRecord;

// ---- Record-kind rules ------------------------------------------------------------------------

// "Requests_GZK_Realty/KindPersonal" ticked: the office group open and the delivery group
// locked with greyed captions and hints; unticked the other way round. No value changes. A
// record of another kind is left alone.
void applyKindPersonalRule(NestedRecord& record);
// The electronic-form box of the kind being edited: key + "/Quantity/Qua1:Electronically"
// ("/GKN1:" for "AttorneyDocument").
QString electronicFormId(const QString& kindKey);
// Whether a click on the check box of `row` runs the availability update: the three boxes of
// the other kinds outside schema version 2, and the kind's electronic-form box.
bool checkRunsAvailability(const NestedRecord& record, int row);
// Whether a change or choice in a combo of this id runs the availability update (the four
// deciding fields of the statement).
bool comboRunsAvailability(const QString& fieldId);
inline const QString KindPersonalId = QStringLiteral("Requests_GZK_Realty/KindPersonal");
inline const QString RequestNumberId = QStringLiteral("Requests_GZK_Realty/ReqRegFolder");

// ---- Texts left ---------------------------------------------------------------------------------

// A text field is tidied when the focus leaves it, except a path ("Обзор"), a password
// ("Пароль", kept exactly as typed) and a chosen certificate ("Выбор").
bool cleanedOnLeave(const QString& kind);

// ---- Keys -----------------------------------------------------------------------------------

enum class KeyCommand {
    None,              // the key goes on to the focused control
    Unload,            // Esc: the window closes (with its question)
    Calculate,         // F9 in a record
    Help,              // F1
    InsertRows,        // Insert in a table
    DeleteRows,        // Delete in a table: clears a selection of several cells
    RemoveCertificate, // Delete elsewhere, Backspace
    Copy,              // Ctrl+Insert, Ctrl+C
    PasteByBox,        // Ctrl+V: the focused text box may paste by itself
    Save,              // Ctrl+S, Shift+F12
    PasteItself,       // Shift+Insert
};
// The window's own handling of a key (virtual-key code, shift state 1 Shift, 2 Ctrl, 4 Alt,
// compared as a whole: Ctrl+Shift matches no row). `gridFocus`: a table or one of its floating
// editors has the focus.
KeyCommand formKeyCommand(int keyCode, int shift, bool gridFocus, bool settingsMode);
// Whether the window's handling uses the key up (the focused control does not see it); for
// DeleteRows the command tells.
bool keyUsedUp(KeyCommand command);

// A key in the read-only text of a record field (the mirror of a record): true when it opens
// the record for editing. Keys that type nothing, Esc, Caps Lock, F1 ... F12 and keys with Ctrl
// alone do not. `typesCharacter`: the key types something (a letter, a digit, a blank ...).
bool keyOpensRecord(int keyCode, int shift, bool typesCharacter);

// ---- The edit command ("keyRed") -------------------------------------------------------------

struct EditTarget {
    enum Kind {
        Record,      // the record of the edited table cell (or none): `Редактирование`
        FieldButton, // the button "Заполнить" of the field of `code`
        TextOfButton // the read-only text under a button: the button of `code` takes the focus
    } kind = Record;
    int code = -1;
};
// What "keyRed" opens for the focused field of `code` (-1 when a floating cell editor or no
// field has the focus).
EditTarget editCommandTarget(const NestedRecord& record, int code);

} // namespace kvx::nested_editor
