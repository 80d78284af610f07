#pragma once
// The block bound, the zones and the territorial boundaries of a territory plan, read into
// the plan after the user's choice.

#include "import/extracts/land_plan.h"

namespace kvx::import_extracts {

enum class BlockStep {
    NothingOffered, // the document holds none of the containers: no dialog was shown
    Cancelled,      // the choice was cancelled or chose nothing
    Chosen,         // the chosen objects are read into the plan
};

// "Region_Cadastr" of the newer version. After imported parcels (`afterParcels`) the objects
// go into one new copy, else into the current one.
BlockStep ReadBlockBoundsZonesNew(const platform::XmlDocument& document, LandReading& reading, bool afterParcels,
                                  LandImportPlan& plan);

// The other extracts (camel-case) and the newest territory plan (lower-case), by the
// reading's entry. After parcels the objects go into a new copy when the current one holds
// data.
BlockStep ImportBlockAndZones(const platform::XmlDocument& document, LandReading& reading, bool afterParcels,
                              LandImportPlan& plan);

} // namespace kvx::import_extracts
