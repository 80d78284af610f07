#pragma once
// The block step of the other extracts and of the newest plan on any document, everything
// offered ticked: only writes that hold points, the first alone opening a copy after
// parcels, and no more objects counted than were offered. Then those two entries end to end
// into "План" of a new project, with and without separate tabs: an import succeeds exactly
// when it wrote rows, and one that did not leaves the project as it was.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "document/grid_emptiness.h"
#include "fuzz_check.h"
#include "import/extracts/block_zones.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/land_frame.h"
#include "platform/prompts.h"

// What every block step leaves in its plan: nothing unless something was chosen, at most
// `maxWrites` writes, each holding points with its copy rule, and no more objects counted
// than were offered.
inline void checkBlockPlan(kvx::import_extracts::BlockStep step, const kvx::import_extracts::LandImportPlan& plan,
                           int offered, qsizetype maxWrites, kvx::import_extracts::WriteCopy first)
{
    using namespace kvx::import_extracts;
    CHECK(step == BlockStep::Chosen || (plan.writes.isEmpty() && plan.objectsRead == 0));
    CHECK(plan.writes.size() <= maxWrites);
    CHECK(plan.objectsWithoutPoints >= 0 && plan.objectsWithoutPoints <= plan.objectsRead);
    CHECK(plan.objectsRead <= offered);
    for (qsizetype i = 0; i < plan.writes.size(); ++i) {
        CHECK(!plan.writes[i].buffer.DrawingPointArray.empty());
        CHECK(plan.writes[i].copy == (i == 0 ? first : WriteCopy::Current));
    }
}

inline void checkBlockStep(const kvx::platform::XmlDocument& document)
{
    using namespace kvx::import_extracts;
    int offered = 0;
    boundZoneDialogHook() = [&offered](BoundZoneChoiceGlobals& g) {
        offered = int(g.BoundaryChoiceList.size() + g.ZoneChoiceList.size()) + 1;
        g.ImportBlockBoundFlag = g.BlockBoundAvailableFlag;
        g.DialogAccepted = true;
    };
    ParcelChoiceGlobals choice;
    for (LandEntry entry : {LandEntry::Other, LandEntry::Newest}) {
        for (bool afterParcels : {false, true}) {
            offered = 0;
            LandReading reading{entry, choice};
            LandImportPlan plan;
            const BlockStep step = ImportBlockAndZones(document, reading, afterParcels, plan);
            checkBlockPlan(step, plan, offered, 2, afterParcels ? WriteCopy::NewUnlessEmpty : WriteCopy::Current);
        }
    }
    boundZoneDialogHook() = {};
}

inline void checkLandEntries(kvx::definitions::DefinitionStore& defs, const kvx::platform::XmlDocument& extract)
{
    using namespace kvx;
    using namespace kvx::import_extracts;
    const ExtractImporter importer = recogniseExtract(extract).importer;
    if (importer != ExtractImporter::OtherExtract && importer != ExtractImporter::TerritoryPlanNewest)
        return;
    defs.applySchemaVersion(6);
    const int plan = defs.НомерРаздела(QStringLiteral("План"));
    const int table = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
    CHECK(plan >= 0 && table >= 0);
    drawing::InsertionOptions options;
    drawing::ImportedGeometryStyle style;
    LandDialogs dialogs{options, style, {}, {}, {}, {}};
    dialogs.styles = [](drawing::ImportedGeometryStyle& s) { s.StyleConfirmedFlag = true; };
    bool separateTabs = false;
    choiceDialogHook() = [&separateTabs](ParcelChoiceGlobals& g) {
        if (g.PartChoiceMode) {
            g.PartChoicePositions.clear();
            for (int i = 0; i < g.PartChoiceList.size(); ++i)
                g.PartChoicePositions << i;
        } else {
            g.SeparateTabsFlag = separateTabs;
        }
        g.DialogAccepted = true;
    };
    boundZoneDialogHook() = [](BoundZoneChoiceGlobals& g) {
        g.ImportBlockBoundFlag = g.BlockBoundAvailableFlag;
        g.DialogAccepted = true;
    };
    landImportHook() = [&dialogs](ImportContext& ctx, const platform::XmlDocument& d, const ExtractRecognition& k) {
        return ImportLandExtract(ctx, d, k, dialogs);
    };
    for (bool separate : {false, true}) {
        separateTabs = separate;
        document::Document doc(defs);
        doc.sectionCopies().setAdded(plan, 1, true);
        doc.buildCopy(plan, 1);
        ImportContext ctx{doc, platform::prompts(), {}, {QStringLiteral("План"), 1}};
        const ImportResult r = importLoadedExtract(ctx, extract);
        bool rows = false;
        const int copies = doc.sectionCopies().copyCount(plan);
        for (int copy = 1; copy <= copies; ++copy)
            if (doc.sectionCopies().added(plan, copy))
                if (const document::FlexGrid* g = doc.Элемент(document::elementCode(copy, table)).grid())
                    rows = rows || !document::IsGridEmpty(g);
        CHECK(r.succeeded() == rows);
        CHECK(r.succeeded() || (copies == 1 && !doc.modified()));
    }
    landImportHook() = {};
    choiceDialogHook() = {};
    boundZoneDialogHook() = {};
}
