// The document editor on the electronic document of the 300-copy project (bench/export_project.h),
// written as the export writes it: read, decoded, recognised and shown in a window; and the
// window's search through it for a word that is nowhere (the longest search: to the end and
// round again from the start).
#include "bench_env.h"
#include "export_project.h"
#include "platform/files.h"
#include "platform/scripted_prompts.h"
#include "xmlexport/document_export.h"
#include "xmltools/widgets/frm_editor.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <memory>

using namespace kvx;

namespace {

const QString& exportedDocument()
{
    static const QString path = [] {
        bench::ExportProject& p = bench::exportProject();
        const xmlexport::BuiltDocument built =
            xmlexport::BuildElectronicDocument(*p.doc, xmlexport::exportContext(*p.doc, xmlexport::ExportKind::Plan));
        const QString file = platform::Files::join(bench::tempRoot(), QStringLiteral("GUOKS_300.xml"));
        platform::Files().writeBytesAtomically(
            file, built.xml.toBytes(QStringLiteral("UTF-8"), platform::XmlDocument::Layout::Indented));
        return file;
    }();
    return path;
}

} // namespace

static void BM_OpenInEditor(benchmark::State& state)
{
    const QString path = exportedDocument();
    int lines = 0;
    for (auto _ : state) {
        auto w = std::make_unique<xmltools::widgets::frmEditor>();
        w->ОткрытьФайл(path);
        w->show();
        QApplication::processEvents();
        lines = w->Text1->document()->blockCount();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["document_kb"] = double(platform::Files().fileSize(path).value_or(0)) / 1024;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_OpenInEditor)->Unit(benchmark::kMillisecond);

static void BM_FindInEditor(benchmark::State& state)
{
    xmltools::widgets::frmEditor w;
    w.ОткрытьФайл(exportedDocument());
    w.show();
    QApplication::processEvents();
    auto& prompts = dynamic_cast<platform::ScriptedPrompts&>(platform::prompts());
    for (auto _ : state) {
        state.PauseTiming();
        prompts.clear();
        prompts.answerInput(QStringLiteral("нигде не встречается"));
        prompts.answer(platform::Answer::Ok);
        state.ResumeTiming();
        w.FindInEditor(true);
    }
    w.hide();
}
BENCHMARK(BM_FindInEditor)->Unit(benchmark::kMillisecond);
