#include "definitions/definition_store.h"
#include "document/document.h"
#include "import/extracts/extract_import.h"
#include "platform/prompts.h"
#include "support/extract_builder.h"

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

// A passport of 200 parts, each with an encumbrance, and 50 floors of two plans each.
QByteArray largePassport()
{
    test::PassportContent p;
    p.parentFlat = QStringLiteral("77:01:0004012:3000");
    p.levels.clear();
    for (int i = 1; i <= 50; ++i)
        p.levels.append({QString::number(i),
                         QStringLiteral("01"),
                         QString::number(100 + i),
                         {QStringLiteral("plan%1a.jpg").arg(i), QStringLiteral("plan%1b.jpg").arg(i)}});
    for (int i = 1; i <= 200; ++i)
        p.parts.append({QString::number(i), QStringLiteral("%1.5").arg(i), QStringLiteral("часть %1").arg(i), true});
    return test::passportKPOKS(p);
}

} // namespace

// Loading, reading and applying a KPOKS passport of 200 parts and 50 floors into a new
// version-06 document, without pages; the document is made new between iterations.
static void BM_ImportPassport(benchmark::State& state)
{
    const QByteArray bytes = largePassport();
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    document::Document doc(defs);
    int parts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc.unload();
        doc.buildCopies();
        state.ResumeTiming();
        const import_extracts::LoadedExtract loaded = import_extracts::loadExtract(bytes);
        import_extracts::ImportContext ctx{doc, platform::prompts(), {}, {}};
        if (!import_extracts::importLoadedExtract(ctx, loaded.document).succeeded()) {
            state.SkipWithError("not imported");
            return;
        }
        parts =
            doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ОбразЧастиБ")))).grid()->rows() - 1;
    }
    state.counters["parts"] = parts;
}
BENCHMARK(BM_ImportPassport)->Unit(benchmark::kMillisecond);
