#pragma once
// The program's start: shared names, symbol tables, the file-system object, the splash
// screen, the file-type registration and the main window.

#include "frame/names.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kvx::frame {

// The main window belongs to a later layer; it registers how it is made before SubMain runs.
using MainWindowFactory = std::function<QWidget*()>;
void setMainWindowFactory(MainWindowFactory factory);

struct StartOptions {
    bool showSplash = true;
    bool registerFileType = true;
};

// What the start procedure fixes for the rest of the run.
struct StartState {
    QString programFolder;
    RegisterFiles registerFileNames;
    QPointer<QWidget> mainWindow;
    bool started = false;
};
const StartState& startState();

// Runs the start-up steps in order. Returns false when start-up had to stop (the user was
// told why); the caller then ends the program instead of running half-initialised.
bool SubMain(const StartOptions& options = {});

} // namespace kvx::frame
