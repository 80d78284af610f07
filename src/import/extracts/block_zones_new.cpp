// The block bound, zones and boundaries of the newer territory plan ("Region_Cadastr" 08):
// the camel-case reading of the other extracts (each object from its own node, every
// Boundary of a chosen Bound), gathered into one write.
#include "import/extracts/block_zones.h"

namespace kvx::import_extracts {

BlockStep ReadBlockBoundsZonesNew(const platform::XmlDocument& document, LandReading& reading, bool afterParcels,
                                  LandImportPlan& plan)
{
    // The reading's entry is not the newest plan's, so the camel-case names are read.
    LandImportPlan own;
    const BlockStep step = ImportBlockAndZones(document, reading, afterParcels, own);
    plan.objectsRead += own.objectsRead;
    plan.objectsWithoutPoints += own.objectsWithoutPoints;
    PlannedWrite write;
    write.copy = afterParcels ? WriteCopy::New : WriteCopy::Current;
    for (PlannedWrite& w : own.writes)
        for (drawing::PointRecord& p : w.buffer.DrawingPointArray)
            write.buffer.DrawingPointArray.push_back(std::move(p));
    if (!write.buffer.DrawingPointArray.empty())
        plan.writes.append(std::move(write));
    return step;
}

} // namespace kvx::import_extracts
