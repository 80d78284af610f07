/*
 * Finds the raster record of a section copy, says why a picked file cannot be used, and fills the
 * record for a new registration or from an existing one. A caller looks up the target first; the
 * two functions that write need one whose record is not nullptr.
 */
#include "viewer/raster_target.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "drawing/collect_drawing.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"

#include <algorithm>

namespace kvx::viewer {

RasterTarget FindRasterTarget(document::Document& doc, const QString& tabKey, int copy)
{
    RasterTarget t;
    t.section = doc.definitions().НомерРаздела(tabKey);
    t.copy = std::max(1, copy);
    if (doc.definitions().SectionHasRaster.value(t.section, false))
        t.record = document::RasterTable().find(t.section, t.copy);
    return t;
}

QString RasterFileRefusal(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Растр не был вставлен.");
    // Comes before the existence test, so a name with a forbidden character gets a message naming
    // that character.
    if (const QString bad = frame::FindForbiddenFileNameChar(name).character; !bad.isEmpty())
        return QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad;
    if (!platform::Files().fileExists(name))
        return QStringLiteral("Файл не существует.");
    return {};
}

void PrepareRasterRegistration(document::Document& doc, const RasterTarget& target, const QString& name,
                               drawing::DrawingData& data)
{
    // The clear comes first, so that the file name written next stays in the record.
    document::ClearRasterRecord(target.section, target.copy);
    target.record->FileName = name;
    drawing::CollectDrawingData(doc, target.section, target.copy, data);
    data.ViewerRasterMode = true;
}

void CopyRasterRegistration(document::Document& doc, const document::RasterRecord& from, const RasterTarget& target)
{
    *target.record = from;
    // A copied registration is part of the project, as a registration is.
    doc.setModified(true);
}

} // namespace kvx::viewer
