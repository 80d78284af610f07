#pragma once
// The toolbar `Toolbar1` of the main window as the user sees it after start-up: its buttons
// in order with their keys, tool tips and styles, and the items of each drop-down menu with
// their texts and keys. Every command of the editor is named by one of these keys; the
// dispatcher (commands.h) runs it.

#include <QList>
#include <QString>
#include <Qt>

namespace kvx::mainwindow {

enum class ButtonStyle { Plain, DropDown, Check, Separator };

struct ToolbarMenuItem {
    QString text; // "-" draws a separator line
    QString key;  // separators may have none
};

struct ToolbarButton {
    QString key; // empty for a separator
    ButtonStyle style = ButtonStyle::Plain;
    QString toolTip;
    QList<ToolbarMenuItem> menu; // drop-down buttons only
};

// The buttons, left to right.
const QList<ToolbarButton>& ToolbarButtons();
// The button of a key; nullptr when there is none.
const ToolbarButton* toolbarButton(const QString& key);

// The keyboard shortcuts of the window that run a command by its key; the caption of the
// not-available message is the tool tip of `button`. Delete and Insert act in a table only,
// Ctrl+V lets the focused text box paste by itself (Form1::Form_KeyDown).
struct Shortcut {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString command;
    QString button;
};
const QList<Shortcut>& Shortcuts();
const Shortcut* shortcut(int key, Qt::KeyboardModifiers modifiers);

// The file-name box right of the last button.
inline const QString FileLabelText = QStringLiteral("Файл:");
inline const QString FileBoxToolTip = QStringLiteral("Введите имя файла");

// The schema-version menu `Версия1`, in this order.
inline const QStringList VersionMenuCaptions = {QStringLiteral("Версия 06"), QStringLiteral("Версия 03"),
                                                QStringLiteral("Версия 02")};

} // namespace kvx::mainwindow
