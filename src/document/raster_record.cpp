/*
 * Keeps raster registrations in flat tables and converts them to and from the values of their text
 * record. Parsing and writing share one list of number fields, numbersOf, so both use the same
 * order. File names go through a matching pair of functions, one completing a bare name from the
 * program folder and one shortening a path back when that completion would find the same file.
 */
#include "document/raster_record.h"

#include "frame/numbers.h"
#include "frame/stored_text.h"
#include "platform/files.h"

#include <QDir>

namespace kvx::document {

RasterRecord* RasterRecordTable::find(int section, int copy)
{
    // Records lie copy after copy, 21 sections each: section 2, copy 3 is at 2 + 3 * 21 = 65. The
    // range check comes first, since an index alone could land on another section's record.
    return contains(section, copy) ? &records_[size_t(section + copy * Sections)] : nullptr;
}

const RasterRecord* RasterRecordTable::find(int section, int copy) const
{
    return contains(section, copy) ? &records_[size_t(section + copy * Sections)] : nullptr;
}

void RasterRecordTable::clear()
{
    records_.fill(RasterRecord{});
}

RasterRecordTable& RasterTable()
{
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid; clearing resets the records in place.
    static RasterRecordTable table;
    return table;
}

RasterRecordTable& OtherFileRasterTable()
{
    static RasterRecordTable table;
    return table;
}

void ClearRasterRecord(int section, int copy)
{
    RasterRecord* r = RasterTable().find(section, copy);
    if (!r)
        return;
    // The size is copied out of the old record before the assignment overwrites it.
    RasterRecord cleared;
    cleared.PictureHeight = r->PictureHeight;
    cleared.PictureWidth = r->PictureWidth;
    *r = cleared;
}

QString rasterNumberText(double value)
{
    return frame::formatNumber(value).replace(u'.', u',');
}

std::optional<double> readRasterNumber(const QString& text)
{
    // Works on a copy, because replace changes the string in place.
    QString t = text;
    return frame::readLeadingNumber(t.replace(u',', u'.'));
}

QString completeRasterFileName(const QString& name, const QString& programFolder)
{
    // A name that differs from its own last part carries a folder and is left alone.
    if (name.isEmpty() || platform::Files::fileName(name) != name)
        return name;
    const platform::Files files;
    const QString rasters = platform::Files::join(programFolder, RasterFolderName);
    return platform::Files::join(files.folderExists(rasters) ? rasters : programFolder, name);
}

QString storedRasterFileName(const QString& path, const QString& programFolder)
{
    const QString name = platform::Files::fileName(path);
    if (programFolder.isEmpty() || name.isEmpty() || name == path)
        return path;
    // Shortens only if reading the bare name back gives this very path. When the rasters folder
    // exists, a picture lying directly in the program folder therefore keeps its full path. Both
    // sides are cleaned so that differences such as doubled separators do not matter.
    const QString bare = QDir::cleanPath(completeRasterFileName(name, programFolder));
    return bare == QDir::cleanPath(platform::Files::fromStoredPath(path)) ? name : path;
}

namespace {

constexpr int NumberCount = 14;
// Keyword, section key and copy, then the numbers, then the file name: 18 values, the name at
// index 17.
constexpr int ValueCount = 3 + NumberCount + 1;

// The numbers in record order.
std::array<double*, NumberCount> numbersOf(RasterRecord& r)
{
    // This order is the file format; changing it would misread existing projects. The pointers
    // lead into `r`, which must outlive them.
    return {&r.PictureHeight, &r.PictureWidth, &r.WorldMinX,      &r.WorldMaxX,      &r.WorldMinY,
            &r.WorldMaxY,     &r.RefWorldX[0], &r.RefWorldY[0],   &r.RefPictureV[0], &r.RefPictureH[0],
            &r.RefWorldX[1],  &r.RefWorldY[1], &r.RefPictureV[1], &r.RefPictureH[1]};
}

} // namespace

std::optional<RasterLine> parseRasterRecord(const QStringList& values, const QString& programFolder)
{
    if (values.size() < ValueCount || values[0] != RasterRecordKeyword)
        return std::nullopt;
    const std::optional<int> copy = frame::readWholeNumber(values[2]);
    if (!copy || *copy < 0 || *copy > RasterRecordTable::LastCopy)
        return std::nullopt;
    RasterLine line;
    line.sectionKey = values[1];
    line.copy = *copy == 0 ? 1 : *copy;
    const auto numbers = numbersOf(line.record);
    for (int i = 0; i < NumberCount; ++i) {
        const std::optional<double> v = readRasterNumber(values[3 + i]);
        if (!v)
            return std::nullopt;
        *numbers[size_t(i)] = *v;
    }
    line.record.FileName = completeRasterFileName(frame::DecodeStoredField(values[3 + NumberCount]), programFolder);
    line.record.Registered = true;
    return line;
}

QStringList rasterRecordValues(const QString& sectionKey, int copy, const RasterRecord& record,
                               const QString& programFolder)
{
    QStringList values;
    values.reserve(ValueCount);
    values << RasterRecordKeyword << sectionKey << QString::number(copy);
    // A copy, since numbersOf needs a record it may change. Registered is not among the values,
    // and parsing sets it on every record it accepts, so only a registered record survives the
    // round trip unchanged.
    RasterRecord r = record;
    for (double* n : numbersOf(r))
        values << rasterNumberText(*n);
    values << storedRasterFileName(record.FileName, programFolder);
    return values;
}

} // namespace kvx::document
