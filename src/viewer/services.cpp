#include "viewer/services.h"

#include "frame/commands.h"
#include "frame/program_window.h"
#include "mainwindow/form1.h"
#include "viewer/view_command.h"

namespace kvx::viewer {

void registerServices()
{
    // The plan of the main window's current section copy; without a main window, nothing.
    frame::registerCommand(QStringLiteral("keyView"), [] {
        if (auto* form = dynamic_cast<mainwindow::Form1*>(&frame::programWindow()))
            ViewSectionDrawing(*form);
    });
}

} // namespace kvx::viewer
