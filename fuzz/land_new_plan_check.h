#pragma once
// The newer territory plan on any document: its block step with everything ticked reads at
// most what was offered into at most one write, into a new copy exactly after parcels; and
// imported as the command does (every parcel and object ticked, or the objects' choice
// cancelled), a run changes the project only when it imports, adding at most the copy for the
// objects.

#include "fuzz_check.h"
#include "fuzz_project.h"
#include "import/extracts/block_zones.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/land_frame.h"
#include "land_block_check.h"
#include "platform/prompts.h"

inline void checkNewTerritoryPlan(const kvx::platform::XmlDocument& document)
{
    using namespace kvx::import_extracts;
    int offered = 0;
    bool accept = true;
    boundZoneDialogHook() = [&](BoundZoneChoiceGlobals& g) {
        offered = int(g.BoundaryChoiceList.size() + g.ZoneChoiceList.size()) + 1;
        g.ImportBlockBoundFlag = g.BlockBoundAvailableFlag;
        g.DialogAccepted = accept;
    };
    ParcelChoiceGlobals choice;
    for (bool afterParcels : {false, true}) {
        offered = 0;
        LandReading reading{LandEntry::New, choice};
        LandImportPlan plan;
        const BlockStep step = ReadBlockBoundsZonesNew(document, reading, afterParcels, plan);
        checkBlockPlan(step, plan, offered, 1, afterParcels ? WriteCopy::New : WriteCopy::Current);
    }

    const ExtractRecognition kind = recogniseExtract(document);
    if (kind.importer == ExtractImporter::LandNew && kind.landKind == LandKind::TerritoryPlan) {
        static FuzzProject project;
        choiceDialogHook() = [](ParcelChoiceGlobals& g) {
            g.SeparateTabsFlag = false;
            g.DialogAccepted = true;
        };
        landImportHook() = [](ImportContext& ctx, const kvx::platform::XmlDocument& d, const ExtractRecognition& k) {
            static kvx::drawing::InsertionOptions options;
            static kvx::drawing::ImportedGeometryStyle style;
            LandDialogs dialogs{options, style, {}, {}, {}, {}};
            return ImportLandExtract(ctx, d, k, dialogs);
        };
        for (bool accepted : {true, false}) {
            accept = accepted;
            project.start(6);
            project.doc->setModified(false);
            const int plan = project.defs.НомерРаздела(QStringLiteral("План"));
            const int copies = project.doc->sectionCopies().copyCount(plan);
            ImportContext ctx{*project.doc, kvx::platform::prompts(), {}, {QStringLiteral("План"), 1}};
            const ImportResult result = importLoadedExtract(ctx, document);
            const int added = project.doc->sectionCopies().copyCount(plan) - copies;
            CHECK(result.succeeded() == project.doc->modified());
            CHECK(added >= 0 && added <= (result.succeeded() ? 2 : 0));
        }
        landImportHook() = {};
        choiceDialogHook() = {};
    }
    boundZoneDialogHook() = {};
}
