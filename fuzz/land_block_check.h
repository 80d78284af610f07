#pragma once
// The block step of the other extracts and of the newest plan on any document, everything
// offered ticked: only writes that hold points, the first alone opening a copy after
// parcels, and no more objects counted than were offered.

#include "fuzz_check.h"
#include "import/extracts/block_zones.h"
#include "import/extracts/bound_zone_choice.h"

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
            CHECK(step == BlockStep::Chosen || (plan.writes.isEmpty() && plan.objectsRead == 0));
            CHECK(plan.writes.size() <= 2);
            CHECK(plan.objectsWithoutPoints >= 0 && plan.objectsWithoutPoints <= plan.objectsRead);
            CHECK(plan.objectsRead <= offered);
            for (qsizetype i = 0; i < plan.writes.size(); ++i) {
                CHECK(!plan.writes[i].buffer.DrawingPointArray.empty());
                const WriteCopy first = afterParcels ? WriteCopy::NewUnlessEmpty : WriteCopy::Current;
                CHECK(plan.writes[i].copy == (i == 0 ? first : WriteCopy::Current));
            }
        }
    }
    boundZoneDialogHook() = {};
}
