#pragma once
// The model half of a section copy's raster: where its registration goes, which picked files
// can be registered, the viewer's arrays made ready for a registration, and a registration
// copied from another copy.

#include <QString>

namespace kvx::document {
class Document;
struct RasterRecord;
} // namespace kvx::document
namespace kvx::drawing {
struct DrawingData;
}

namespace kvx::viewer {

struct RasterTarget {
    int section = -1;
    int copy = 1;
    // The copy's raster record; nullptr when the section has no point tables to register on.
    document::RasterRecord* record = nullptr;
};

// The target of the section page `tabKey`, copy `copy` (below 1 read as 1).
RasterTarget FindRasterTarget(document::Document& doc, const QString& tabKey, int copy);

// The warning for a picked raster file that cannot be registered, empty when it can.
QString RasterFileRefusal(const QString& name);

// The previous registration of the target gone, its record naming the file `name`, and the
// arrays holding the copy's plan in raster mode, for the viewer to register it.
void PrepareRasterRegistration(document::Document& doc, const RasterTarget& target, const QString& name,
                               drawing::DrawingData& data);

// `from` becomes the target's registration; the project changed.
void CopyRasterRegistration(document::Document& doc, const document::RasterRecord& from, const RasterTarget& target);

} // namespace kvx::viewer
