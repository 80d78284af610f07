#pragma once
// The values the program's modal dialogs share with their callers. A caller sets the inputs
// before it shows a dialog and reads the result and the accepted or cancelled flag after it;
// it tests the flag first, since a cancelled dialog leaves the result as it was.

#include <QString>
#include <QtGlobal>

namespace kvx::frame {

// What the caller asks of the dialog (its mode); some dialogs give their result in it.
qint32& DialogMode();
// Set when the user confirmed the dialog.
bool& DialogAccepted();
// The item data of the entry chosen in the choice dialog's plain list.
qint32& DialogChoice();
// Set by the folder chooser when the user cancelled, cleared when a folder was chosen.
bool& DialogCancelled();
// The drive dialog's drive: the one to preselect, then the chosen one (empty after Cancel).
QString& ChosenDrive();

// The dialogs' Help buttons run the command "Help" of the main window's toolbar (the user
// manual of the open project's version); nothing while none is registered.
void RunHelpCommand();

} // namespace kvx::frame
