#pragma once
// The main window offscreen as the program's tests start it: shown, the tips window off. One
// for the benchmark process, made on first use.

#include "app/program_services.h"
#include "frame/names.h"
#include "mainwindow/form1.h"
#include "platform/settings_store.h"

#include <QApplication>

namespace kvx::bench {

inline mainwindow::Form1& shownWindow()
{
    static mainwindow::Form1* window = [] {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                      QStringLiteral("ShowOnStart"), QStringLiteral("0"));
        app::registerProgramServices();
        auto* w = new mainwindow::Form1;
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return *window;
}

} // namespace kvx::bench
