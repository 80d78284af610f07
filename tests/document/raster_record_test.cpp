/*
 * Checks how a raster record is read from a list of values, written back and cleared, and how
 * picture paths turn into bare names and back. record() supplies a complete list, which the tests
 * for damaged input spoil in one place at a time. The file name tests work in a fresh folder,
 * because the answers change once the raster folder exists in it. The clearing test works on the
 * table that RasterTable() returns and not on a record of its own.
 */
#include "document/raster_record.h"

#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kvx::document;

namespace {

// Eighteen values in a fixed order: height stands before width, and each reference point is world
// X, world Y, vertical, then horizontal picture position. The tests below address the values by
// index, so the order must stay.
QStringList record(const QString& copy, const QString& file = QStringLiteral("C:\\Растры\\план.bmp"))
{
    return {"Растр", "План", copy,  "600", "800",     "1000,5", "1060,5", "2000", "2080",
            "1010",  "2010", "100", "200", "1050.25", "2070",   "500",    "700",  file};
}

} // namespace

TEST(RasterRecord, FieldsAreReadInTheRecordOrder)
{
    const auto line = parseRasterRecord(record("2"), QStringLiteral("/prog"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->sectionKey, "План");
    EXPECT_EQ(line->copy, 2);
    const RasterRecord& r = line->record;
    EXPECT_TRUE(r.Registered);
    EXPECT_EQ(r.PictureHeight, 600);
    EXPECT_EQ(r.PictureWidth, 800);
    EXPECT_EQ(r.WorldMinX, 1000.5);
    EXPECT_EQ(r.WorldMaxX, 1060.5);
    EXPECT_EQ(r.WorldMinY, 2000);
    EXPECT_EQ(r.WorldMaxY, 2080);
    EXPECT_EQ(r.RefWorldX[0], 1010);
    EXPECT_EQ(r.RefWorldY[0], 2010);
    EXPECT_EQ(r.RefPictureV[0], 100);
    EXPECT_EQ(r.RefPictureH[0], 200);
    EXPECT_EQ(r.RefWorldX[1], 1050.25); // a point reads as well as a comma
    EXPECT_EQ(r.RefWorldY[1], 2070);
    EXPECT_EQ(r.RefPictureV[1], 500);
    EXPECT_EQ(r.RefPictureH[1], 700);
    EXPECT_EQ(r.FileName, "C:\\Растры\\план.bmp"); // a name with a folder stays as written

    // Written back, the values read the same.
    const QStringList values = rasterRecordValues("План", 2, r);
    // Index 5 is WorldMinX; numbers are written with a decimal comma.
    EXPECT_EQ(values[5], "1000,5");
    const auto again = parseRasterRecord(values, QStringLiteral("/prog"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->record, r);
}

TEST(RasterRecord, DamagedRecordsAreNotTakenForRegistrations)
{
    struct Case {
        const char* what;
        QStringList values;
        // Without a value, the record has to be refused as a whole.
        std::optional<int> copy;
    };
    QStringList missing = record("1");
    missing.removeLast();
    QStringList word = record("1");
    // Index 8 is WorldMaxY. One unreadable number is enough to refuse the record, so no
    // half-filled registration comes out.
    word[8] = "восемь";
    QStringList keyword = record("1");
    keyword[0] = "растр";
    // Copy numbers go up to 300, and 0 is read as copy 1.
    const Case cases[] = {
        {"copy 0 means 1", record("0"), 1},
        {"copy 300", record("300"), 300},
        {"copy 301", record("301"), std::nullopt},
        {"copy not a number", record("abc"), std::nullopt},
        {"file name missing", missing, std::nullopt},
        {"a number that does not read", word, std::nullopt},
        {"keyword compared exactly", keyword, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto line = parseRasterRecord(c.values, QStringLiteral("/prog"));
        // Asserted first, so that a line that was read implies an expected copy and *c.copy below
        // is never taken from an empty optional.
        ASSERT_EQ(line.has_value(), c.copy.has_value()) << c.what;
        if (line) {
            EXPECT_EQ(line->copy, *c.copy) << c.what;
        }
    }
}

TEST(RasterRecord, BareFileNamesStandForTheRasterFolder)
{
    const QString prog = kvx::test::freshFolder("prog");
    EXPECT_EQ(completeRasterFileName("план.bmp", prog), prog + "/план.bmp");
    // Only the folder is created, never the picture: the folder's existence alone decides what a
    // bare name stands for.
    QDir(prog).mkdir(RasterFolderName);
    EXPECT_EQ(completeRasterFileName("план.bmp", prog), prog + "/Растры/план.bmp");
    EXPECT_EQ(completeRasterFileName("/home/u/план.bmp", prog), "/home/u/план.bmp");
    EXPECT_EQ(completeRasterFileName("", prog), "");
    EXPECT_EQ(parseRasterRecord(record("1", "план.bmp"), prog)->record.FileName, prog + "/Растры/план.bmp");
}

TEST(RasterRecord, APictureABareNameStandsForIsWrittenBare)
{
    const QString prog = kvx::test::freshFolder("prog");
    EXPECT_EQ(storedRasterFileName(prog + "/план.bmp", prog), "план.bmp");
    QDir(prog).mkdir(RasterFolderName);
    // A path is shortened only if completing the bare name leads back to the same picture. "/./"
    // does not hinder that, but a subfolder does, since the bare name would lose "этаж".
    const std::pair<QString, QString> cases[] = {
        {prog + "/Растры/план.bmp", "план.bmp"},
        {prog + "/Растры/./план.bmp", "план.bmp"},
        {prog + "/план.bmp", prog + "/план.bmp"}, // a bare name now stands for "Растры"
        {prog + "/Растры/этаж/план.bmp", prog + "/Растры/этаж/план.bmp"},
        {"/home/u/план.bmp", "/home/u/план.bmp"},
        {"план.bmp", "план.bmp"},
        {"", ""},
    };
    for (const auto& [path, stored] : cases)
        EXPECT_EQ(storedRasterFileName(path, prog), stored) << path.toStdString();
    RasterRecord r;
    r.FileName = prog + "/Растры/план.bmp";
    // The name is shortened only when the folder is passed; without it the path is written as it
    // stands.
    EXPECT_EQ(rasterRecordValues("План", 1, r, prog).last(), "план.bmp");
    EXPECT_EQ(rasterRecordValues("План", 1, r).last(), r.FileName);
}

TEST(RasterRecord, ClearingKeepsThePictureSize)
{
    // Points into the shared table, so the same pointer shows the effect of ClearRasterRecord
    // below.
    RasterRecord* r = RasterTable().find(3, 7);
    ASSERT_TRUE(r);
    *r = parseRasterRecord(record("7"), "/p")->record;
    ClearRasterRecord(3, 7);
    EXPECT_FALSE(r->Registered);
    EXPECT_EQ(r->FileName, "");
    EXPECT_EQ(r->WorldMaxY, 0);
    EXPECT_EQ(r->PictureHeight, 600);
    EXPECT_EQ(r->PictureWidth, 800);
    // Section 21 and copy 301 lie outside the table, and find answers null for them instead of a
    // record.
    EXPECT_EQ(RasterTable().find(21, 1), nullptr);
    EXPECT_EQ(RasterTable().find(0, 301), nullptr);
    ClearRasterRecord(-1, 0); // outside: nothing happens
}
