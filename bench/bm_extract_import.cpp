#include "definitions/definition_store.h"
#include "document/document.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/land_frame.h"
#include "platform/prompts.h"
#include "support/land_parcel_builder.h"

#include <benchmark/benchmark.h>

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

// A first-generation territory plan ("Region_Cadastr" "07") of 3,000 parcels with a contour
// of 33 corners each, every tenth a parcel of three contours of 11 corners (about 100,000
// ordinates, about 10 MB).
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

} // namespace

// The older territory plan of 3,000 parcels through the import-from-XML command: loading,
// the land frame with every parcel chosen, the readers and the writing into ЧУТочки of a new
// version-06 document, without pages.
static void BM_ImportExtract(benchmark::State& state)
{
    const QByteArray bytes = largeTerritoryPlan();
    FreshDocument fresh(6);
    document::Document& doc = *fresh.doc;
    drawing::InsertionOptions options;
    drawing::ImportedGeometryStyle style;
    import_extracts::LandDialogs dialogs{options, style, {}, {}, {}, {}, {}};
    // Every parcel offered stays ticked.
    import_extracts::choiceDialogHook() = [](import_extracts::ParcelChoiceGlobals& g) { g.DialogAccepted = true; };
    import_extracts::landImportHook() = [&dialogs](import_extracts::ImportContext& ctx, const platform::XmlDocument& d,
                                                   const import_extracts::ExtractRecognition& kind) {
        return import_extracts::ImportLandExtract(ctx, d, kind, dialogs);
    };
    const int table = fresh.defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
    int rows = 0;
    for (auto _ : state) {
        fresh.renew(state);
        const import_extracts::LoadedExtract loaded = import_extracts::loadExtract(bytes);
        import_extracts::ImportContext ctx{doc, platform::prompts(), {}, {QStringLiteral("План"), 1}};
        if (!import_extracts::importLoadedExtract(ctx, loaded.document).succeeded()) {
            state.SkipWithError("not imported");
            break;
        }
        rows = doc.Элемент(document::elementCode(1, table)).grid()->rows() - 1;
    }
    import_extracts::choiceDialogHook() = {};
    import_extracts::landImportHook() = {};
    state.counters["rows"] = rows;
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ImportExtract)->Unit(benchmark::kMillisecond);
