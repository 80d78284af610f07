#pragma once
// A land import runs in two halves. Reading: every dialog is answered (insertion options,
// styles, the parcels, their parts and members, the bounds and zones) and the chosen objects'
// points are gathered into planned writes. Writing: the point-table answer and the copies are
// carried out and the writes go into the point table. A dialog cancelled while reading leaves
// the project as it was; a run that gathered no point writes nothing and claims no success.

#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/ordinate_readers.h"
#include "import/extracts/parcel_choice.h"

#include <QList>
#include <QString>

namespace kvx::import_extracts {

// The four land entries; the entry decides the element family read, the refusal text and
// what follows the parcels.
enum class LandEntry {
    Old,    // older extracts, passports and territory plans ("Entity_Spatial", "EntitySpatial")
    New,    // the newer versions of the same roots
    Other,  // every root the command does not name (camel-case names)
    Newest, // "extract_cadastral_plan_territory" (lower-case names)
};

// The copy a write goes into, decided when the write is carried out.
enum class WriteCopy {
    Current,         // the copy the previous write went into (at first the frame's copy)
    NewAfterWritten, // a new copy when points were written since the current one was opened
    New,             // always a new copy
    NewUnlessEmpty,  // a new copy when the current one holds data
};

struct PlannedWrite {
    WriteCopy copy = WriteCopy::Current;
    ImportPointBuffer buffer; // the points with their contour designations, as read
};

struct LandImportPlan {
    QList<PlannedWrite> writes;
    int objectsRead = 0;          // chosen objects read (parcels, members, bound, zones, boundaries)
    int objectsWithoutPoints = 0; // of them, those that gave no point

    bool hasPoints() const
    {
        for (const PlannedWrite& w : writes)
            if (!w.buffer.DrawingPointArray.empty())
                return true;
        return false;
    }
};

// What the readers share while reading: the entry and the choice's module data (flags, the
// part and member offers; the dialog through choiceDialogHook()), and the run's own choice of
// the block bound, the boundaries and the zones. Status texts go to the program window's
// status line.
struct LandReading {
    LandEntry entry = LandEntry::Old;
    ParcelChoiceGlobals& choice;
    BoundZoneChoiceGlobals zones{};

    bool lowerCase() const { return entry == LandEntry::Newest; }
    bool otherExtract() const { return entry == LandEntry::Other; }
};

} // namespace kvx::import_extracts
