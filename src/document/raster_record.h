#pragma once
// The registration of a section copy's raster picture, the tables that hold one per section
// and copy, and the "Растр" record of the project file that stores it.
//
// Axes: world X is the northing and grows with the picture's vertical axis (counted upward
// from its bottom edge), world Y the easting along the horizontal axis. A registered record
// keeps, with kx = |(RefWorldX[1] - RefWorldX[0]) / (RefPictureV[1] - RefPictureV[0])| and
// ky likewise from Y and H:
//   WorldMinX = RefWorldX[0] - kx * RefPictureV[0],  WorldMaxX = WorldMinX + kx * PictureHeight,
//   WorldMinY = RefWorldY[0] - ky * RefPictureH[0],  WorldMaxY = WorldMinY + ky * PictureWidth.
// Records read from a file are taken as written; nothing is recomputed.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kvx::document {

struct RasterRecord {
    QString FileName;
    std::array<double, 2> RefWorldX{};
    std::array<double, 2> RefWorldY{};
    std::array<double, 2> RefPictureV{}; // pixels upward from the bottom edge
    std::array<double, 2> RefPictureH{}; // pixels from the left edge
    double PictureHeight = 0;
    double PictureWidth = 0;
    bool Registered = false; // the edges below are valid
    double WorldMinX = 0;    // bottom edge
    double WorldMaxX = 0;    // top edge
    double WorldMinY = 0;    // left edge
    double WorldMaxY = 0;    // right edge

    friend bool operator==(const RasterRecord&, const RasterRecord&) = default;
};

// One record per section 0 ... 20 and copy 0 ... 300.
class RasterRecordTable {
public:
    static constexpr int Sections = 21;
    static constexpr int LastCopy = 300;

    static bool contains(int section, int copy)
    {
        return section >= 0 && section < Sections && copy >= 0 && copy <= LastCopy;
    }
    // nullptr outside the table.
    RasterRecord* find(int section, int copy);
    const RasterRecord* find(int section, int copy) const;
    // Every record empty, zero and not registered.
    void clear();

private:
    std::array<RasterRecord, Sections*(LastCopy + 1)> records_{};
};

// The rasters of the open project, and those read from another project file for copying.
RasterRecordTable& RasterTable();
RasterRecordTable& OtherFileRasterTable();

// Empties a record of RasterTable but keeps its picture size (the viewer measures the picture
// again whenever it loads it). Nothing happens outside the table.
void ClearRasterRecord(int section, int copy);

// ---- The "Растр" record ----------------------------------------------------------------
//
// Fields: "Растр", section key, copy (1 ... 300, 0 meaning 1), PictureHeight, PictureWidth,
// WorldMinX, WorldMaxX, WorldMinY, WorldMaxY, then for reference points 1 and 2 in turn
// RefWorldX, RefWorldY, RefPictureV, RefPictureH, and the picture's file name. Numbers are
// written with a decimal comma, as the files of Russian systems always had them, and read
// with a comma or a point.

inline const QString RasterRecordKeyword = QStringLiteral("Растр");
inline const QString RasterFolderName = QStringLiteral("Растры");

struct RasterLine {
    QString sectionKey; // as written; the caller looks it up in its section set
    int copy = 1;
    RasterRecord record; // registered
};

// The record's values, split, the file name as stored (decoded here). std::nullopt when the
// first value is not the keyword, a value is missing, the copy is outside 0 ... 300, or any of
// the fourteen numbers does not read: a damaged registration is never taken for a valid one.
// A bare file name is completed in `programFolder` (completeRasterFileName).
std::optional<RasterLine> parseRasterRecord(const QStringList& values, const QString& programFolder);

// The values of the record for a section key and copy, ready to be written. With a program
// folder, a picture that a bare name stands for is written as that bare name
// (storedRasterFileName), so the project still finds it on another computer.
QStringList rasterRecordValues(const QString& sectionKey, int copy, const RasterRecord& record,
                               const QString& programFolder = {});

// A name without a folder stands for a file of the program folder's "Растры" folder, or of the
// program folder itself when that is missing; a name with a folder is returned unchanged.
QString completeRasterFileName(const QString& name, const QString& programFolder);
// The other way: the bare name of a picture that completeRasterFileName makes of its name,
// any other path unchanged.
QString storedRasterFileName(const QString& path, const QString& programFolder);

// How the record's numbers are written: up to 15 significant digits, a decimal comma.
QString rasterNumberText(double value);
// A number written with a comma or a point; std::nullopt when the text holds none.
std::optional<double> readRasterNumber(const QString& text);

} // namespace kvx::document
