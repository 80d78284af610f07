#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/land_frame.h"
#include "platform/prompts.h"
#include "support/extract_builder.h"
#include "support/land_block_builder.h"

#include <benchmark/benchmark.h>

#include <chrono>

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

namespace {

// The newest territory plan of about 10 MB in UTF-8: 2,000 land records, 200 zones and 50
// boundaries of the four kinds, with the block bound.
QByteArray largeNewestPlan()
{
    using test::BlockContour;
    test::BlockContent c;
    QList<test::BlockParcel> parcels;
    for (int i = 0; i < 2000; ++i)
        parcels.append(
            {QStringLiteral("77:01:0004012:%1").arg(i + 1), {{i * 20.0, 0, true, std::nullopt, 17}}, {}, false});
    c.parcels = test::newestParcels(parcels);
    c.bound = BlockContour{0, -1000, true, std::nullopt, 200};
    for (int i = 0; i < 200; ++i)
        c.zones.append({QStringLiteral("З%1").arg(i + 1), {{i * 30.0, 1000, true, QStringLiteral("1"), 20}}});
    for (int i = 0; i < 50; ++i)
        c.boundaries[size_t(i % 4)].append(
            {QStringLiteral("Г%1").arg(i + 1), {{i * 40.0, 2000, true, std::nullopt, 40}}});
    return test::newestBlockPlan(c, true);
}

} // namespace

// Loading a newest territory plan of 10 MB and importing everything it offers, every dialog
// answered at once, into the rows of ЧУТочки of a version-06 document without pages.
static void BM_ImportExtractNewest(benchmark::State& state)
{
    using namespace import_extracts;
    const QByteArray bytes = largeNewestPlan();
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    document::Document doc(defs);
    const int plan = defs.НомерРаздела(QStringLiteral("План"));
    const int table = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
    drawing::InsertionOptions options;
    drawing::ImportedGeometryStyle style;
    LandDialogs dialogs{options, style, {}, {}, {}, {}, {}};
    dialogs.styles = [](drawing::ImportedGeometryStyle& s) { s.StyleConfirmedFlag = true; };
    choiceDialogHook() = [](ParcelChoiceGlobals& g) { g.DialogAccepted = true; };
    boundZoneDialogHook() = [](BoundZoneChoiceGlobals& g) {
        g.ImportBlockBoundFlag = true;
        g.DialogAccepted = true;
    };
    landImportHook() = [&dialogs](ImportContext& ctx, const platform::XmlDocument& d, const ExtractRecognition& k) {
        return ImportLandExtract(ctx, d, k, dialogs);
    };
    auto resetDocument = [&] {
        doc.unload();
        doc.buildCopies();
        doc.sectionCopies().setAdded(plan, 1, true);
        doc.buildCopy(plan, 1);
    };
    using Clock = std::chrono::steady_clock;
    double parse = 0;
    double import = 0;
    // The choice's module data hold nodes of the extract: they are let go, as the next
    // import would, so that one import's document does not outlive it.
    auto importOnce = [&]() {
        const auto start = Clock::now();
        const LoadedExtract loaded = loadExtract(bytes);
        const auto read = Clock::now();
        ImportContext ctx{doc, platform::prompts(), {}, {QStringLiteral("План"), 1}};
        const bool ok = importLoadedExtract(ctx, loaded.document).succeeded();
        parcelChoice() = {};
        boundZoneChoice() = {};
        parse += std::chrono::duration<double, std::milli>(read - start).count();
        import += std::chrono::duration<double, std::milli>(Clock::now() - read).count();
        return ok;
    };
    // One import before the timing: the figures are those of a warm process.
    resetDocument();
    importOnce();
    parse = import = 0;
    int rows = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetDocument();
        state.ResumeTiming();
        ++runs;
        if (!importOnce()) {
            state.SkipWithError("not imported");
            break;
        }
        rows = 0;
        for (int copy = 1; copy <= doc.sectionCopies().copyCount(plan); ++copy)
            rows += doc.Элемент(document::elementCode(copy, table)).grid()->rows() - 1;
    }
    landImportHook() = {};
    choiceDialogHook() = {};
    boundZoneDialogHook() = {};
    state.counters["rows"] = rows;
    state.counters["MB"] = double(bytes.size()) / (1024 * 1024);
    state.counters["parse_ms"] = runs ? parse / runs : 0;
    state.counters["import_ms"] = runs ? import / runs : 0;
}
BENCHMARK(BM_ImportExtractNewest)->Unit(benchmark::kMillisecond);
