#include "bench_env.h"
#include "platform/allocator.h"
#include "platform/scripted_prompts.h"
#include "shown_window.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace kvx::bench {
namespace {
QTemporaryDir* g_root = nullptr;
}
QString tempRoot()
{
    return g_root->path();
}
int openProjectPeakMemory(const QString& path);
int importDxfPeakMemory(const QString& path);
int openInWindowPeakMemory(const QString& path);
int importInWindowPeakMemory(const QString& argument);
} // namespace kvx::bench

namespace {
// The offscreen platform warns about every window it cannot size; that says nothing here.
QtMessageHandler g_previous = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (msg.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previous(type, ctx, msg);
}
} // namespace

int main(int argc, char** argv)
{
    kvx::platform::tuneAllocator();
    g_previous = qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/kvx-bench-XXXXXX"));
    kvx::bench::g_root = &root;
    for (const char* sub : {"program", "config", "data"})
        QDir().mkpath(root.path() + u'/' + QString::fromLatin1(sub));
    qputenv("KVX_PROGRAM_DIR", (root.path() + QStringLiteral("/program")).toUtf8());
    qputenv("KVX_CONFIG_DIR", (root.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root.path() + QStringLiteral("/data")).toUtf8());
    qputenv("KVX_NO_SPLASH", "1");

    QApplication app(argc, argv);
    // The shown window goes before the application object: the document, a static, outlives
    // both and tells the pages the window holds when it goes.
    const struct ShownWindowGoesFirst {
        ~ShownWindowGoesFirst() { delete kvx::bench::shownWindowSlot(); }
    } shownWindowGoesFirst;
    auto prompts = std::make_unique<kvx::platform::ScriptedPrompts>();
    prompts->onUnexpected = [](const QString& what) {
        std::fprintf(stderr, "unexpected prompt: %s\n", qPrintable(what));
    };
    kvx::platform::installPrompts(std::move(prompts));

    // BM_OpenProjectPeakMemory's child: one project opened in a fresh process.
    if (argc == 2 && QByteArrayView(argv[1]).startsWith("--kvx-open-peak"))
        return kvx::bench::openProjectPeakMemory(QString::fromLocal8Bit(argv[1] + 15).mid(1));
    // BM_OpenProjectInWindowPeakMemory's child: one project opened through a fresh main window.
    if (argc == 2 && QByteArrayView(argv[1]).startsWith("--kvx-window-open-peak"))
        return kvx::bench::openInWindowPeakMemory(QString::fromLocal8Bit(argv[1] + 22).mid(1));
    // BM_ImportDxfInWindow's child: one drawing imported through a fresh main window.
    if (argc == 2 && QByteArrayView(argv[1]).startsWith("--kvx-window-import-peak"))
        return kvx::bench::importInWindowPeakMemory(QString::fromLocal8Bit(argv[1] + 24).mid(1));
    // BM_ImportDxfPeakMemory's child: one drawing imported in a fresh process.
    if (argc == 2 && QByteArrayView(argv[1]).startsWith("--kvx-import-peak"))
        return kvx::bench::importDxfPeakMemory(QString::fromLocal8Bit(argv[1] + 17).mid(1));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
