#include "frame/start_procedure.h"
#include "mainwindow/form1.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// Start-up in-process: the start procedure with the splash skipped, up to a shown main window.
static void BM_StartUp(benchmark::State& state)
{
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
