#include "viewer/services.h"

#include "frame/start_procedure.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window_services.h"
#include "viewer/view_command.h"

#include <QApplication>

namespace kvx::viewer {

namespace {

// The main window the command was given in: the program's, else the active one.
mainwindow::Form1* mainForm()
{
    if (auto* f = qobject_cast<mainwindow::Form1*>(frame::startState().mainWindow.data()))
        return f;
    if (auto* f = qobject_cast<mainwindow::Form1*>(QApplication::activeWindow()))
        return f;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<mainwindow::Form1*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

} // namespace

void registerServices()
{
    mainwindow::mainWindowServices().ViewSectionDrawing = [] {
        if (mainwindow::Form1* form = mainForm())
            ViewSectionDrawing(*form);
    };
}

} // namespace kvx::viewer
