// The electronic document of a large project: the plan section at its 300-copy limit with
// 100 points each (as BM_OpenProject), plus 300 copies of "Характеристики" (address, area,
// purpose, floor) and 300 of "Части" with 5 parts each; and that document validated against
// the published TP_v06.xsd, loaded once (its load time is the counter "schema_load_ms").
#include "bench_env.h"
#include "export_project.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "xmlexport/document_export.h"
#include "xmlexport/export_context.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

using bench::ExportProject;

ExportProject& project() { return bench::exportProject(); }

QString referenceDir()
{
    const QString set = qEnvironmentVariable("KVX_REFERENCE_DIR");
    return set.isEmpty() ? QStringLiteral(KVX_REFERENCE_DIR_DEFAULT) : set;
}

} // namespace

static void BM_ExportXml(benchmark::State& state)
{
    ExportProject& p = project();
    const xmlexport::ExportContext context = xmlexport::exportContext(*p.doc, xmlexport::ExportKind::Plan);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const xmlexport::BuiltDocument built = xmlexport::BuildElectronicDocument(*p.doc, context);
        bytes = built.xml.toBytes(QStringLiteral("UTF-8"), platform::XmlDocument::Layout::Indented).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["document_kb"] = double(bytes) / 1024;
}
BENCHMARK(BM_ExportXml)->Unit(benchmark::kMillisecond);

static void BM_ValidateXml(benchmark::State& state)
{
    const QString xsd = referenceDir() + QStringLiteral("/schemas/TP_v06/TP_v06.xsd");
    if (!platform::Files().fileExists(xsd)) {
        const std::string why = ("the published schemas are not in " + referenceDir() + " (set KVX_REFERENCE_DIR)").toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    ExportProject& p = project();
    const xmlexport::BuiltDocument built =
        xmlexport::BuildElectronicDocument(*p.doc, xmlexport::exportContext(*p.doc, xmlexport::ExportKind::Plan));
    QElapsedTimer timer;
    timer.start();
    const platform::XmlSchema schema = platform::XmlSchema::load(xsd);
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    qsizetype errors = 0;
    for (auto _ : state) {
        errors = schema.validate(built.xml).size();
        benchmark::DoNotOptimize(errors);
    }
    state.counters["schema_load_ms"] = loadMs;
    state.counters["validity_errors"] = double(errors);
}
BENCHMARK(BM_ValidateXml)->Unit(benchmark::kMillisecond);
