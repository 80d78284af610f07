// Opening and saving a large project: the plan section at its 300-copy limit, each copy's
// point table holding Arg rows of number, X and Y (100 rows: about 90,000 cell records and
// 4 MB; 1,000 rows: 900,000 records and 44 MB). The pages are not part of it.
#include "app/program_services.h"
#include "bench_env.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/names.h"
#include "frame/program_window.h"
#include "large_project.h"
#include "mainwindow/form1.h"
#include "peak_memory.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "project/project_file.h"
#include "shown_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

#include <map>
#include <memory>

using namespace kvx;

namespace {

// The plan section at its limit, each point table holding `points` rows of number, X and Y.
struct PlanProject : bench::LargeProject {
    QString path;

    explicit PlanProject(int points) : LargeProject({QStringLiteral("План")}, 300)
    {
        const int number = defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУНомерТочки"));
        const int x = defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУX"));
        const int y = defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУY"));
        fillTable(QStringLiteral("ЧУТочки"), points, {number, x, y}, [&](int c, int r, int col) {
            if (col == number)
                return QStringLiteral("н%1").arg(r);
            if (col == x)
                return QStringLiteral("%1,%2").arg(400000 + r * 3).arg(r % 100, 2, 10, QChar(u'0'));
            return QStringLiteral("%1,%2").arg(2200000 + c).arg(r % 97, 2, 10, QChar(u'0'));
        });
        path = bench::tempRoot() + QStringLiteral("/Большой план %1.kvx").arg(points);
    }
};

// One project per size, made once.
PlanProject& largeProject(int points)
{
    static std::map<int, std::unique_ptr<PlanProject>> projects;
    std::unique_ptr<PlanProject>& p = projects[points];
    if (!p)
        p = std::make_unique<PlanProject>(points);
    return *p;
}

// Ctrl+O's road in the window up to the first tab shown; false when the file did not open.
bool openInWindow(mainwindow::Form1& window, const QString& path)
{
    window.doc().setModified(false);
    const bool opened = frame::programWindow().openProjectFile(path);
    QApplication::processEvents();
    return opened;
}

} // namespace

static void BM_SaveProject(benchmark::State& state)
{
    PlanProject& p = largeProject(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const project::SaveOutcome o = project::SaveProject(*p.doc, p.path);
        if (!o.saved)
            state.SkipWithError("not saved");
        bytes = QFileInfo(p.path).size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveProject)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// What saving costs at the least: the saved bytes, held in memory, written the way the save
// writes them (into a temporary file, synced, put in the last file's place, which stays as the
// backup), to a file of their own.
static void BM_WriteProjectBytes(benchmark::State& state)
{
    PlanProject& p = largeProject(int(state.range(0)));
    project::SaveProject(*p.doc, p.path);
    const platform::Files files;
    const QByteArray bytes = files.readBytes(p.path).value_or(QByteArray());
    const QString target = bench::tempRoot() + QStringLiteral("/Байты плана %1.kvx").arg(state.range(0));
    const QString backup = project::backupPath(target);
    for (auto _ : state) {
        if (!files.writeBytesAtomically(target, bytes, backup, nullptr, platform::FileAccess::OwnerOnly))
            state.SkipWithError("not written");
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_WriteProjectBytes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

static void BM_OpenProject(benchmark::State& state)
{
    PlanProject& p = largeProject(int(state.range(0)));
    if (!QFileInfo::exists(p.path))
        project::SaveProject(*p.doc, p.path);
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    document::Document doc(defs);
    for (auto _ : state) {
        bool converted = false;
        const project::OpenOutcome o = project::Открыть(doc, p.path, converted);
        if (!o.opened)
            state.SkipWithError("not opened");
    }
    const int table = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
    const document::FlexGrid* g = doc.Элемент(document::elementCode(300, table)).grid();
    state.counters["rows"] = g ? double(g->rows() - 1) : 0.0;
}
BENCHMARK(BM_OpenProject)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same file opened through the main window (Ctrl+O's road) until its first tab shows.
static void BM_OpenProjectInWindow(benchmark::State& state)
{
    PlanProject& p = largeProject(int(state.range(0)));
    if (!QFileInfo::exists(p.path))
        project::SaveProject(*p.doc, p.path);
    mainwindow::Form1& window = bench::shownWindow();
    for (auto _ : state)
        if (!openInWindow(window, p.path))
            state.SkipWithError("not opened");
}
BENCHMARK(BM_OpenProjectInWindow)->Arg(1000)->Unit(benchmark::kMillisecond);

// What opening costs at the least: the file read and its bytes decoded, as iconv would.
static void BM_DecodeProjectBytes(benchmark::State& state)
{
    PlanProject& p = largeProject(int(state.range(0)));
    if (!QFileInfo::exists(p.path))
        project::SaveProject(*p.doc, p.path);
    for (auto _ : state) {
        QFile file(p.path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("not read");
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(platform::TextCodec::decode(bytes).size());
    }
}
BENCHMARK(BM_DecodeProjectBytes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

namespace kvx::bench {

// BM_OpenProjectPeakMemory's children (peak_memory.h): the second loads the definitions and
// opens the file.
int openProjectPeakMemory(const QString& argument)
{
    if (argument.startsWith(QStringLiteral("now="))) {
        definitions::DefinitionStore defs;
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        document::Document doc(defs);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        bool converted = false;
        const project::OpenOutcome o = project::Открыть(doc, argument.mid(4), converted);
        std::printf("%ld\n", before.ru_maxrss);
        return o.opened ? 0 : 1;
    }
    return reportChildPeak(QStringLiteral("--kvx-open-peak"), argument, 120000);
}

// BM_OpenProjectInWindowPeakMemory's children: the second shows the main window and opens
// the file through it.
int openInWindowPeakMemory(const QString& argument)
{
    if (argument.startsWith(QStringLiteral("now="))) {
        mainwindow::Form1& window = bench::shownWindow();
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const bool opened = openInWindow(window, argument.mid(4));
        std::printf("%ld\n", before.ru_maxrss);
        window.doc().setModified(false);
        return opened ? 0 : 1;
    }
    return reportChildPeak(QStringLiteral("--kvx-window-open-peak"), argument, 120000);
}

} // namespace kvx::bench

namespace {

// Peak resident memory of a fresh process started with `flag` on the project (the file's size
// beside it).
void openPeakMemory(benchmark::State& state, const QString& flag)
{
    PlanProject& p = largeProject(int(state.range(0)));
    if (!QFileInfo::exists(p.path))
        project::SaveProject(*p.doc, p.path);
    if (bench::measureChildPeak(state, flag, p.path, 240000, "the child did not open the project"))
        state.counters["file_MB"] = double(QFileInfo(p.path).size()) / (1024.0 * 1024.0);
}

} // namespace

// Peak memory of a fresh process that opens the project.
static void BM_OpenProjectPeakMemory(benchmark::State& state)
{
    openPeakMemory(state, QStringLiteral("--kvx-open-peak"));
}
BENCHMARK(BM_OpenProjectPeakMemory)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Peak memory of a fresh process that opens the project through the main window.
static void BM_OpenProjectInWindowPeakMemory(benchmark::State& state)
{
    openPeakMemory(state, QStringLiteral("--kvx-window-open-peak"));
}
BENCHMARK(BM_OpenProjectInWindowPeakMemory)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
