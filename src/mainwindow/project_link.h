#pragma once
// The one place where the main window reaches the project file: creating, opening and saving a
// project and the current-file name, and the observer and the save question through which the
// project file reaches the window.

#include <QString>

namespace kvx::mainwindow {

class Form1;

namespace file {

// Whether the project-file operations are there.
bool available();

// The current-file box (`TextFile`): a path without its extension, or a bare name standing
// for a file in the plans folder. The window's text box shows it.
QString& TextFile();
// The remembered folder of project files ("User"/"sOpenPath").
QString& openFolder();

// The window's part of the project-file operations: the save question (a hook) and the window's
// project observer (the version applied, the project replaced, the recent-files list).
void connectWindow(Form1& window);
void disconnectWindow(Form1& window);

// `СоздатьФайл`: true when a new project replaced the open one.
bool createNew();
// The open command's dialog and `Открыть` itself.
void showOpenDialog();
bool open(const QString& path);
// A file named on the command line, opened as the open command opens the file chosen: a
// plan's XML document as well as a project.
void openNamed(const QString& path);
// Opens the starter plan of a schema version as a new project; false when there is none.
bool openStarterPlan(int schemaVersionCode);
// `ChangeSchemaVersion` on the window's project: true when the project moved to the version.
bool changeSchemaVersion(int code);
// Saves to the file of the current-file box; true when it was written.
bool saveCurrent();
// Saves under a name the user chooses.
bool saveAs();

} // namespace file

} // namespace kvx::mainwindow
