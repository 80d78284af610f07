#pragma once
// The rasters of another project file, for copying a registration into the open project: its
// "Раздел" and "Растр" records read once, and the section copies a copy dialog offers.
//
// Section keys tie the file to the open project's sections (a key the open set lacks is
// passed over). Copy counts and copies outside 1 ... 300 are ignored, a "Растр" record is taken
// only when all its numbers read (document::parseRasterRecord), empty lines are skipped and the
// file is read to its end.

#include "document/raster_record.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::document {

// How many copies each section has in the other file and which of them are added.
struct OtherFileSections {
    std::array<int, RasterRecordTable::Sections> OtherFileCopyCounts{};
    std::array<std::array<bool, RasterRecordTable::LastCopy + 1>, RasterRecordTable::Sections> OtherFileCopyAdded{};
};
OtherFileSections& otherFileSections();

// Reads the text of another project file into `rasters` (which the caller empties first) and
// `sections` (whose sections named in the file are overwritten). `progress` gets the status
// text of a 50-step bar ("Открытие файла: 2% :....") as the lines are read.
void ReadOtherProjectRasters(const QString& text, const definitions::DefinitionStore& defs,
                             const QString& programFolder, RasterRecordTable& rasters, OtherFileSections& sections,
                             const std::function<void(const QString&)>& progress = {});

// One entry of the copy dialog: the tab caption of a section copy ("План", "План (3)") with a
// registered raster.
struct RasterCopyItem {
    QString caption;
    int section = 0;
    int copy = 1;
    friend bool operator==(const RasterCopyItem&, const RasterCopyItem&) = default;
};
// The added section copies, section by section and copy by copy, whose record is registered.
QList<RasterCopyItem> RasterCopyItems(const definitions::DefinitionStore& defs, const RasterRecordTable& rasters,
                                      const std::function<int(int section)>& copyCount,
                                      const std::function<bool(int section, int copy)>& added);

} // namespace kvx::document
