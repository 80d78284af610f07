#pragma once

namespace kvx::mainwindow {

// What the main window serves the libraries below it: the "Help" command, the cause-of-works
// menu for the pages, the user's folders and the window's choosers for the field actions. Run
// once at start-up.
void registerServices();

} // namespace kvx::mainwindow
