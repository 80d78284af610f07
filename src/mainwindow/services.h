#pragma once

namespace kvx::mainwindow {

// What the main window serves the libraries below it: the "Help" command, the hint panel for
// the cell editors, the cause-of-works menu for the pages and the window's choosers for the
// field actions. Run once at start-up.
void registerServices();

} // namespace kvx::mainwindow
