#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/land_frame.h"
#include "platform/prompts.h"
#include "support/extract_builder.h"
#include "support/land_block_builder.h"
#include "support/land_parcel_builder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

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

// A document of the built-in definitions of a version, made new between iterations.
struct FreshDocument {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    explicit FreshDocument(int version)
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(version);
        doc = std::make_unique<document::Document>(defs);
    }
    // Outside the timing: a new project of the version.
    void renew(benchmark::State& state)
    {
        state.PauseTiming();
        doc->unload();
        doc->buildCopies();
        state.ResumeTiming();
    }
};

} // namespace

// Loading, reading and applying a KPOKS passport of 200 parts and 50 floors into a new
// version-06 document, without pages; the document is made new between iterations.
static void BM_ImportPassport(benchmark::State& state)
{
    const QByteArray bytes = largePassport();
    FreshDocument fresh(6);
    document::Document& doc = *fresh.doc;
    const definitions::DefinitionStore& defs = fresh.defs;
    int parts = 0;
    for (auto _ : state) {
        fresh.renew(state);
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

// A first-generation territory plan ("Region_Cadastr" "07") of 3,000 parcels with a contour
// of 33 corners each, every tenth a parcel of three contours of 11 corners (about 100,000
// ordinates, about 14 MB as the builder indents them).
QByteArray largeTerritoryPlan()
{
    QList<test::LandParcel> parcels;
    for (int i = 0; i < 3000; ++i) {
        test::LandParcel p;
        p.number = QStringLiteral("77:01:0004012:%1").arg(i + 1);
        p.x = 1000 + 30 * (i % 100);
        if (i % 10 == 9) {
            for (int c = 0; c < 3; ++c) {
                test::LandObject contour;
                contour.numbers = {{QStringLiteral("Number_PP"), QString::number(c + 1)}};
                contour.spatial = QStringLiteral("EntitySpatial");
                contour.x = p.x + 10 * c;
                contour.points = 11;
                p.contours.append(contour);
            }
        } else {
            p.ownSpatial = QStringLiteral("EntitySpatial");
            p.points = 33;
        }
        parcels.append(p);
    }
    return test::landParcels(test::OldTerritoryPlan, parcels);
}

// An extract's land import with every dialog answered at once (each offer taken as it is, the
// styles confirmed) into the rows of ЧУТочки of a version-06 document without pages, timed
// in a warm process, the parse and the import apart.
void benchLandImport(benchmark::State& state, const QByteArray& bytes)
{
    using namespace import_extracts;
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    document::Document doc(defs);
    const int plan = defs.НомерРаздела(QStringLiteral("План"));
    const int table = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
    drawing::InsertionOptions options;
    drawing::ImportedGeometryStyle style;
    LandDialogs dialogs{options, style, {}, {}, {}, {}};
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

} // namespace

// Loading a newest territory plan of 10 MB and importing everything it offers.
static void BM_ImportExtractNewest(benchmark::State& state)
{
    benchLandImport(state, largeNewestPlan());
}
BENCHMARK(BM_ImportExtractNewest)->Unit(benchmark::kMillisecond);

// Loading an older territory plan of 3,000 parcels and 100,000 ordinates and importing every
// parcel.
static void BM_ImportExtract(benchmark::State& state)
{
    benchLandImport(state, largeTerritoryPlan());
}
BENCHMARK(BM_ImportExtract)->Unit(benchmark::kMillisecond);
