#pragma once
// The members of a united land use (the children of its "CompositionEZ"): offered in the
// choice dialog's member mode, the chosen ones read.

#include "import/extracts/land_plan.h"

namespace kvx::import_extracts {

// Offers the members and reads the chosen ones. With `collect` their points are appended to
// it, after what it holds; without it (separate tabs) each chosen member that gave points
// becomes a write into a new copy of its own. False when the dialog was cancelled.
bool ImportUnitedLandUseMembers(const platform::XmlNode& compositionEZ, const QString& subject, LandReading& reading,
                                ImportPointBuffer* collect, LandImportPlan& plan);

// After a united land use was read with separate tabs: its members, each into its own copy.
void ReadCompositionIfUnited(const platform::XmlNode& parcel, LandReading& reading, LandImportPlan& plan);

} // namespace kvx::import_extracts
