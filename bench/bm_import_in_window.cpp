// A drawing of one open polyline imported through the main window: "Импорт координат..." on
// the plan's point table, the file dialog, the options and the question about many points
// answered as a user would, until the command returns with the rows written.
#include "bench_env.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/pages/section_pages.h"
#include "mainwindow/form1.h"
#include "peak_memory.h"
#include "platform/scripted_prompts.h"
#include "shown_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

using namespace kvx;

namespace {

const QString Table = QStringLiteral("ЧУТочки");

// One open lightweight polyline of `vertices` vertices in AutoCAD's layout.
QByteArray openPolylineDxf(int vertices)
{
    QByteArray dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLWPOLYLINE\r\n  5\r\n100\r\n100\r\nAcDbEntity\r\n"
                     "  8\r\n0\r\n100\r\nAcDbPolyline\r\n 90\r\n"
                     + QByteArray::number(vertices) + "\r\n 70\r\n     0\r\n";
    dxf.reserve(qsizetype(vertices) * 40);
    for (int i = 0; i < vertices; ++i)
        dxf += " 10\r\n" + QByteArray::number(2200000.0 + (i % 1000) * 3.25 + i * 0.0001, 'f', 4) + "\r\n 20\r\n"
               + QByteArray::number(400000.0 + (i / 1000) * 5.5 + (i % 7) * 0.125, 'f', 4) + "\r\n";
    return dxf + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// The drawing, written once into the benchmark's folder.
QString drawingFile(int vertices)
{
    const QString path = bench::tempRoot() + QStringLiteral("/polyline %1.dxf").arg(vertices);
    if (!QFileInfo::exists(path)) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(openPolylineDxf(vertices)) < 0)
            return {};
    }
    return path;
}

platform::ScriptedPrompts& prompts()
{
    return dynamic_cast<platform::ScriptedPrompts&>(platform::prompts());
}

document::FlexGrid& pointTable(mainwindow::Form1& window)
{
    const document::Document& doc = window.doc();
    return *window.doc().Элемент(document::elementCode(1, doc.definitions().НомерЗакладки(Table))).grid();
}

// The plan's tab shown (its copy added) and the focus in its point table, as a user clicks it.
bool focusPointTable(mainwindow::Form1& window)
{
    document::Document& doc = window.doc();
    const definitions::DefinitionStore& defs = doc.definitions();
    const int row = defs.НомерЗакладки(Table);
    const QString key = defs.SectionKey.value(row);
    editor::pages::SectionPages& pages = window.pages();
    if (!doc.sectionCopies().added(defs.НомерРаздела(key), 1))
        prompts().answer(platform::Answer::Yes);
    const int tab = pages.tabIndexOf(key, 1);
    if (tab < 0)
        return false;
    pages.TS1()->setCurrentIndex(tab);
    pages.TS1_Click();
    QApplication::processEvents();
    int first = row;
    while (first > 0 && defs.SectionKey.value(first - 1) == key)
        --first;
    pages.VS1()->setValue(row - first);
    QApplication::processEvents();
    auto* control = qobject_cast<QWidget*>(doc.widget(document::elementCode(1, row), 0));
    if (!control)
        return false;
    control->setFocus();
    QApplication::processEvents();
    return window.activeControlCode() == document::elementCode(1, row);
}

QAction* importItem(mainwindow::Form1& window)
{
    for (QMenu* menu : window.findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->data().toString() == u"ImpToch")
                return a;
    return nullptr;
}

// What one import through the window gave.
struct WindowImport {
    bool imported = false;
    double maxStallMs = 0;
};

// "Импорт координат..." on the drawing: the DXF filter and the file, "OK" in each dialog the
// command shows (the insertion options, the styles), "Да" to the question about many points.
// A 10 ms timer runs meanwhile: the longest gap between its ticks is how long the window did
// not respond.
WindowImport importInWindow(mainwindow::Form1& window, const QString& path, int vertices)
{
    WindowImport out;
    QAction* item = importItem(window);
    if (!item)
        return out;
    prompts().clear();
    prompts().answerOpenFiles({path}, 5).answer(platform::Answer::Yes);
    QTimer dialogs;
    dialogs.setInterval(5);
    QObject::connect(&dialogs, &QTimer::timeout, [] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || m->property("kvxBenchAnswered").toBool())
            return;
        for (QPushButton* b : m->findChildren<QPushButton*>())
            if (b->text() == u"OK" && b->isVisible()) {
                m->setProperty("kvxBenchAnswered", true);
                b->click();
                return;
            }
    });
    QTimer ticks;
    ticks.setInterval(10);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    dialogs.start();
    ticks.start();
    clock.start();
    window.Toolbar1_ButtonMenuClick(item);
    longest = std::max(longest, clock.nsecsElapsed() - last);
    ticks.stop();
    dialogs.stop();
    out.maxStallMs = double(longest) / 1e6;
    out.imported = prompts().pending() == 0
                   && window.statusText() == QStringLiteral("Импортировано точек: ") + QString::number(vertices)
                   && pointTable(window).rows() > vertices;
    return out;
}

// The table emptied as the program empties it.
void clearPointTable(mainwindow::Form1& window)
{
    window.doc().ОчиститьТаблицу(&pointTable(window));
    window.doc().setModified(false);
    QApplication::processEvents();
}

} // namespace

// The drawing imported through the window, timed from the menu item to the command's return.
static void BM_ImportDxfInWindow(benchmark::State& state)
{
    const int vertices = int(state.range(0));
    const QString path = drawingFile(vertices);
    mainwindow::Form1& window = bench::shownWindow();
    if (path.isEmpty() || !focusPointTable(window)) {
        state.SkipWithError("no drawing or no point table");
        return;
    }
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearPointTable(window);
        focusPointTable(window);
        state.ResumeTiming();
        const WindowImport run = importInWindow(window, path, vertices);
        if (!run.imported)
            state.SkipWithError("not imported");
        stall = std::max(stall, run.maxStallMs);
    }
    state.counters["max_stall_ms"] = stall;
    clearPointTable(window);
    // The peak of a fresh process doing the same.
    if (!bench::setPeakCounters(state, bench::childPeakFigures(QStringLiteral("--kvx-window-import-peak"),
                                                               QString::number(vertices) + u':' + path, 600000)))
        state.SkipWithError("the child did not import the drawing");
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ImportDxfInWindow)->Arg(999990)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

namespace kvx::bench {

// BM_ImportDxfInWindow's children (peak_memory.h): the second shows the main window and imports
// the drawing through it.
int importInWindowPeakMemory(const QString& argument)
{
    if (argument.startsWith(QStringLiteral("now="))) {
        mainwindow::Form1& window = shownWindow();
        if (!focusPointTable(window))
            return 1;
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        // "vertices:path"
        const qsizetype colon = argument.indexOf(u':', 4);
        const WindowImport run = importInWindow(window, argument.mid(colon + 1), argument.mid(4, colon - 4).toInt());
        std::printf("%ld\n", before.ru_maxrss);
        window.doc().setModified(false);
        return run.imported ? 0 : 1;
    }
    return reportChildPeak(QStringLiteral("--kvx-window-import-peak"), argument, 600000);
}

} // namespace kvx::bench
