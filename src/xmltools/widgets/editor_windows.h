#pragma once
// The openers of the document editor: `OpenXmlEditor` of the main window, the template files
// of the template menus and the texts the settings code hands over (`EditInEditor`).

#include "settings/editor_links.h"

#include <QString>

namespace kvx::xmltools::widgets {

class frmEditor;

// A new modeless window, which deletes itself once closed.
frmEditor* newEditorWindow();

// `OpenXmlEditor`: the three-way question, then a new window on the document written last,
// on a file the user chooses, or empty; "Редактор XML открыт." in the main window's status bar.
void OpenXmlEditor();

// A template file: in the one shared window (the plan's menu), which asks to save a changed
// text before it takes the file, or in a new window as plain text (the act's menu).
void openTextFileInEditor(const QString& path, bool newPlainTextWindow);
// The shared window of the template menu while it is open.
frmEditor* templateWindow();

// A text handed over: a new window with the request's data, modal for show mode 1.
void showTextInEditor(const settings::TextEditorRequest& request, int showMode);

} // namespace kvx::xmltools::widgets
