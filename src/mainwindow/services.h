#pragma once

namespace kvx::mainwindow {

// What the main window serves the libraries below it and what its commands call in them: the
// editor's operations behind its keys, the "Help" command, the cause-of-works menu for the
// pages, the user's folders and the window's choosers for the field actions, and the version
// switch. Run once at start-up.
void registerServices();

// Its part for the version switch: the version command and the reminder of the new version.
void registerVersionServices();

} // namespace kvx::mainwindow
