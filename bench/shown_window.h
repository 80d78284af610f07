#pragma once
// The main window offscreen as the program's tests start it: shown, the tips window off. One
// for the benchmark process, made on first use.

#include "app/program_services.h"
#include "frame/names.h"
#include "mainwindow/form1.h"
#include "platform/settings_store.h"

#include <QApplication>

namespace kvx::bench {

inline mainwindow::Form1*& shownWindowSlot()
{
    static mainwindow::Form1* window = nullptr;
    return window;
}

inline mainwindow::Form1& shownWindow()
{
    mainwindow::Form1*& window = shownWindowSlot();
    if (!window) {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                      QStringLiteral("ShowOnStart"), QStringLiteral("0"));
        app::registerProgramServices();
        window = new mainwindow::Form1;
        window->show();
        QApplication::processEvents();
    }
    return *window;
}

// The window when a benchmark before showed it, else null.
inline mainwindow::Form1* shownWindowIfAny()
{
    return shownWindowSlot();
}

} // namespace kvx::bench
