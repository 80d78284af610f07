#pragma once
// One chosen parcel read into the plan: its own spatial element, its contours, its parts as
// the user chose them and, for a united land use, its members. The older and camel-case
// names (the older and the other extracts) or the lower-case names (the newest territory
// plan) by the reading's entry; the newer extracts have their own reading.

#include "import/extracts/land_plan.h"

namespace kvx::import_extracts {

// Appends one write with the copy rule given when the parcel gave points, and counts the
// object. False when the user cancelled the parcel's part choice: nothing of it is planned.
bool ReadParcelSpatial(const platform::XmlNode& parcel, LandReading& reading, WriteCopy copy, LandImportPlan& plan);

// The same for the newer extracts.
bool ReadParcelContours(const platform::XmlNode& parcel, LandReading& reading, WriteCopy copy, LandImportPlan& plan);

} // namespace kvx::import_extracts
