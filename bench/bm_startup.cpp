#include "app/program_services.h"
#include "frame/widgets/start_procedure.h"
#include "mainwindow/form1.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// Start-up in-process: the start procedure with the splash skipped, up to a shown main window.
static void BM_StartUp(benchmark::State& state)
{
    // The tips window would wait for a click at the first activation.
    kvx::platform::SettingsStore::save(kvx::frame::ApplicationTitle, QStringLiteral("Settings"),
                                       QStringLiteral("ShowOnStart"), QStringLiteral("0"));
    kvx::app::registerProgramServices();
    kvx::frame::setMainWindowFactory([] { return new kvx::mainwindow::Form1; });
    for (auto _ : state) {
        if (!kvx::frame::SubMain({.showSplash = false}))
            state.SkipWithError("start-up failed");
        QApplication::processEvents();
        state.PauseTiming();
        delete kvx::frame::startState().mainWindow.data();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);
