// Reading the rasters of another project file and the copies a copy dialog offers.
#include "document/other_file_rasters.h"

#include "definitions/definition_store.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::document;

namespace {

// Builds one record line as it stands in a project file, with fixed values apart from the four
// arguments. The comma in "5300,5" is inside quotes and so belongs to the number, while "2400.5"
// uses a point: both decimal signs have to be read.
QString raster(const char* key, const char* copy, const char* height = "1000", const char* file = "план.bmp")
{
    return QStringLiteral("\"Растр\",\"%1\",\"%2\",\"%3\",\"800\",\"4900\",\"5900\",\"1950\",\"2350\",\"5000\","
                          "\"2000\",\"100\",\"100\",\"5300,5\",\"2400.5\",\"400\",\"900\",\"%4\"")
        .arg(QString::fromUtf8(key), QString::fromUtf8(copy), QString::fromUtf8(height), QString::fromUtf8(file));
}

// Holds what one reading fills: rasters takes the records, sections the copy counts and added
// flags. items() then joins both into the list a copy dialog offers.
struct Other : testing::Test {
    Other()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
    }
    void read(const QStringList& lines, const std::function<void(const QString&)>& progress = {})
    {
        ReadOtherProjectRasters(lines.join(QStringLiteral("\r\n")), defs, QStringLiteral("/prog"), rasters, sections,
                                progress);
    }
    // The callbacks answer from the other file's sections, by section and copy number, so the list
    // depends on what read() found there and not on an open document.
    QList<RasterCopyItem> items() const
    {
        return RasterCopyItems(
            defs, rasters, [this](int s) { return sections.OtherFileCopyCounts[size_t(s)]; },
            [this](int s, int c) { return sections.OtherFileCopyAdded[size_t(s)][size_t(c)]; });
    }
    int plan() const { return defs.НомерРаздела(QStringLiteral("План")); }

    definitions::DefinitionStore defs;
    RasterRecordTable rasters;
    OtherFileSections sections;
};

} // namespace

TEST_F(Other, ReadsTheRecordsItCanTrust)
{
    // The section line gives План 4 copies, followed by one flag per copy: 1, 0, 1, 1. Copy 2 is
    // therefore not added, although it has a raster record.
    read({"\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"", "\"Раздел\",\"План\",\"4\",\"1\",\"0\",\"1\",\"1\"",
          raster("План", "0"),                                // copy 0 is copy 1
          raster("План", "2", "1000", "/рисунки/второй.bmp"), // read, but copy 2 is not added
          "",                                                 // an empty line ends nothing
          raster("План", "3"), raster("План", "4", "сто"),    // a number that does not read: not taken
          raster("План", "999"),                              // beyond the copies
          raster("Нет такого", "1"), "\"Раздел\",\"Нет такого\",\"2\",\"1\",\"1\"",
          "\"Раздел\",\"Местоположение\",\"999\",\"1\"", // a count beyond the copies: ignored
          "\"Титульный\",\"1\",\"ТТекст\",\"что угодно\""});
    const RasterRecord& first = *rasters.find(plan(), 1);
    EXPECT_TRUE(first.Registered);
    EXPECT_EQ(first.FileName, "/prog/план.bmp");
    EXPECT_EQ(first.RefWorldX[1], 5300.5);
    EXPECT_EQ(first.RefWorldY[1], 2400.5);
    EXPECT_EQ(rasters.find(plan(), 2)->FileName, "/рисунки/второй.bmp");
    EXPECT_TRUE(rasters.find(plan(), 3)->Registered);
    // The table has an entry for copy 4 even though its record was refused, so Registered is what
    // tells whether a raster was read.
    EXPECT_FALSE(rasters.find(plan(), 4)->Registered);
    EXPECT_EQ(sections.OtherFileCopyCounts[size_t(plan())], 4);
    EXPECT_EQ(sections.OtherFileCopyCounts[size_t(defs.НомерРаздела(QStringLiteral("Местоположение")))], 0);
    // An item needs both an added copy and a registered raster: copy 2 fails the first, copy 4 the
    // second. Copy 1 is listed without a number.
    EXPECT_EQ(items(), (QList<RasterCopyItem>{{"План", plan(), 1}, {"План (3)", plan(), 3}}));
}

TEST_F(Other, NothingToCopy)
{
    read({});
    EXPECT_TRUE(items().isEmpty());
    // The section has an added copy but no raster record, so there is still nothing to offer.
    read({"\"Раздел\",\"План\",\"1\",\"1\"", "\"Титульный\",\"1\",\"ТТекст\",\"текст\""});
    EXPECT_TRUE(items().isEmpty());
}

TEST_F(Other, ProgressInFiftySteps)
{
    QStringList lines;
    // Steps of 20 lines would cover just 1000 of the 1001 lines in fifty steps, so a step takes 21
    // and the bar moves 1001 / 21 = 47 times.
    for (int i = 0; i < 1001; ++i)
        lines.append(raster("План", "1"));
    QStringList statuses;
    read(lines, [&](const QString& s) { statuses.append(s); });
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_LE(statuses.size(), 50);
    // One step of fifty is 2 %, which leaves 49 dots.
    EXPECT_EQ(statuses.front(), "Открытие файла: 2% :" + QString(49, u'.'));
    EXPECT_EQ(statuses.size(), 1001 / 21); // the bar steps on every 21 lines
}
