#include "coordinate-import/mif_reader.h"

#include "coordinate-import/import_test_points.h"
#include "support/office_files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx::coordinate_import;
using kvx::test::cp1251;
using kvx::test::describe;

namespace {

const char* Header = "Version 300\nCharset \"WindowsCyrillic\"\nDelimiter \";\"\nColumns 2\n  Номер Char(10)\n"
                     "  Примечание Char(40)\nData\n";

ImportPointList read(const QByteArray& data, const QByteArray& mid = {}, MifChoices choices = {},
                     ReadContext context = {})
{
    return readMif(cp1251(Header) + data, mid, choices, context);
}

} // namespace

TEST(MifReader, ColumnsOfTheDialog)
{
    struct Case {
        const char* mif;
        const char* mid;
        QString delimiter;
        QStringList columns;
    };
    const Case cases[] = {
        // Declared names, then numbers for values beyond them; a quoted delimiter splits nothing.
        {Header,
         "\"1;2\";a;b;c\n",
         QStringLiteral(";"),
         {QStringLiteral("Номер"), QStringLiteral("Примечание"), QStringLiteral("3"), QStringLiteral("4")}},
        {"Version 300\nColumns 1\n  Id Integer\nData\n",
         "5\tx\n",
         QStringLiteral("\t"),
         {QStringLiteral("Id"), QStringLiteral("2")}},
        // A Tab named as the delimiter stays a Tab.
        {"Delimiter \"\t\"\nColumns 2\n a Char\n\n",
         "1\t2\n",
         QStringLiteral("\t"),
         {QStringLiteral("a"), QStringLiteral("2")}},
    };
    for (const Case& c : cases) {
        const MifAttributes a = readMifAttributes(cp1251(c.mif), cp1251(c.mid), true);
        EXPECT_TRUE(a.present);
        EXPECT_EQ(a.delimiter, c.delimiter) << c.mif;
        EXPECT_EQ(a.columns, c.columns) << c.mif;
    }
    EXPECT_FALSE(readMifAttributes(cp1251(Header), {}, true).present);
    EXPECT_FALSE(readMifAttributes(cp1251(Header), "1;2", false).present);
}

TEST(MifReader, AttributeFileFoundInAnyLetterCase)
{
    const QString folder = kvx::test::freshFolder();
    ASSERT_TRUE(kvx::test::writeFile(folder + QStringLiteral("/Plan.MID"), "1"));
    EXPECT_EQ(findMidFile(folder + QStringLiteral("/Plan.mif")), folder + QStringLiteral("/Plan.MID"));
    ASSERT_TRUE(kvx::test::writeFile(folder + QStringLiteral("/Plan.mid"), "1"));
    EXPECT_EQ(findMidFile(folder + QStringLiteral("/Plan.mif")), folder + QStringLiteral("/Plan.mid"));
    EXPECT_EQ(findMidFile(folder + QStringLiteral("/Other.mif")), QString());
}

TEST(MifReader, FiguresBecomeContours)
{
    struct Case {
        const char* data;
        const char* points;
    };
    const Case cases[] = {
        // Two rings, each keeping its repeated first vertex; a repeated vertex is dropped.
        {"Region 2\n 5\n0 0\n0 10\n10 10\n10 0\n0 0\n 4\n1 1\n1 1\n2 2\n1 1\n",
         "|0 0, 10 0, 10 10, 0 10, 0 0, |1 1, 2 2, 1 1"},
        // An open polyline; a closed one; the count on the next line; decimal commas.
        {"Pline 3\n1 2\n3 4\n5 6\nPline 3\n0 0\n5 5\n0 0\nPline\n 2\n100,5 200,25\n7 8\n",
         "|2 1 o, 4 3 o, 6 5, |0 0, 5 5, 0 0, |200.25 100.5 o, 8 7"},
        // Two sections, each by the single polyline's rules.
        {"Pline Multiple 2\n 2\n0 0\n1 1\n 3\n5 5\n6 6\n5 5\n", "|0 0 o, 1 1, |5 5, 6 6, 5 5"},
        {"Line 100 200 110 205\n", "|200 100 o, 205 110 o"},
        {"Rect 10 20 30 40\n", "|20 10 o, 40 10 o, 40 30 o, 20 30 o, 20 10 o"},
        {"Roundrect 10 20 30 40 2\n", "|20 10 o, 40 10 o, 40 30 o, 20 30 o, 20 10 o"},
        // The radius is half the larger extent, whichever corner comes first.
        {"Ellipse 0 0 5 2\n", "|1 2.5 o r=2.5"},
        {"Ellipse 5 2 0 0\n", "|1 2.5 o r=2.5"},
        {"Arc 0 0 1 1 0 90\nText \"a\" 0 0 1 1\n", ""},
        // Figures without vertices leave no contour behind.
        {"Pline 0\nRegion 1\n 0\nLine 0 0 1 1\n", "|0 0 o, 1 1 o"},
        // Counts beyond any int read the vertices the file holds.
        {"Region 1e30\n 1e12\n0 0\n0 10\n10 0\n0 0\n", "|0 0, 10 0, 0 10, 0 0"},
    };
    ReadContext context;
    context.HasRadiusColumn = true;
    for (const Case& c : cases)
        EXPECT_EQ(describe(read(cp1251(c.data), {}, {}, context)), QString::fromUtf8(c.points)) << c.data;

    EXPECT_EQ(describe(readMif(cp1251("Pline 2\n1 1\n2 2\n"), {}, {}, {})), QString()) << "no DATA line";
    EXPECT_EQ(describe(read(cp1251("Ellipse 0 0 5 2\n"))), QStringLiteral("|1 2.5 o")) << "no radius column";
}

TEST(MifReader, AttributeValuesNameContoursAndNotes)
{
    const QByteArray data = cp1251("Line 0 0 1 1\nPline 2\n5 5\n6 6\nEllipse 0 0 2 2\n");
    const QByteArray mid = cp1251("\"a;b\";\"первая\"\nx;\"\"\n7;\"\"\"q\"\"\"\n");
    MifChoices choices;
    choices.PointNameColumn = 1;
    choices.ContourNameColumn = 1;
    choices.NoteColumn = 2;
    // Only the ellipse's centre keeps the point name; "" is empty; a doubled quote is a quote.
    EXPECT_EQ(describe(read(data, mid, choices)),
              QStringLiteral("|0 0 o c=a;b n=первая, 1 1 o c=a;b n=первая, |5 5 o c=x, 6 6 c=x, |1 1 7 o c=7 n=\"q\""));
    choices = {0, 3, 9}; // none, a column past the row's end
    EXPECT_EQ(describe(read(data, mid, choices)), QStringLiteral("|0 0 o, 1 1 o, |5 5 o, 6 6, |1 1 o"));
}

TEST(MifReader, PointsNameTheVerticesTheyLieOn)
{
    const QByteArray data = cp1251("Region 1\n 4\n0 0\n0 10\n10 0\n0 0\nPoint 0 0\nPoint 50 50\n");
    const QByteArray mid = cp1251("r;контур\n12;угол\n;одна\n");
    MifChoices choices{1, 0, 2};
    ReadContext skip;
    skip.HasNoteColumn = true;
    EXPECT_EQ(
        describe(read(data, mid, choices, skip)),
        QStringLiteral("|0 0 12 n=контур; угол, 10 0 n=контур, 0 10 n=контур, 0 0 12 n=контур; угол, |50 50 o n=одна"));

    ReadContext keep = skip;
    keep.SkipPointsOnVertices = false;
    EXPECT_EQ(describe(read(data, mid, choices, keep)),
              QStringLiteral("|0 0 12 n=контур, 10 0 n=контур, 0 10 n=контур, 0 0 12 n=контур, |0 0 12 o n=угол, "
                             "|50 50 o n=одна"));
}

TEST(MifReader, OneNumberForCoincidentPointsTakesTheProjectsDesignation)
{
    kvx::drawing::PointArray pool(2);
    pool[0].X = 10.004; // the same position to 2 decimals
    pool[0].Y = 0;
    pool[0].Designation = QStringLiteral("н5");
    pool[1].X = 0;
    pool[1].Y = 0;
    pool[1].Designation = QStringLiteral("н1");
    ReadContext context;
    context.OneNumberForCoincident = true;
    context.ProgramPoints = &pool;
    const QByteArray data = cp1251("Pline 3\n0 10\n5 5\n0 10.001\nPoint 0 0\nPoint 5 5\n");
    const QByteArray mid = cp1251("\n1\n2\n");
    const ImportPointList list = read(data, mid, {1, 0, 0}, context);
    // Positions are compared to 2 decimals on both sides (10.004 and 10.001 are 10.00); a
    // POINT on a vertex names it; a lone POINT takes the project's designation at its place.
    EXPECT_EQ(describe(list), QStringLiteral("|10 0 н5 o, 5 5 2 o, 10.001 0 н5, |0 0 н1 o"));
    ASSERT_EQ(pool.size(), 7u) << "every vertex, every named vertex and the lone point join the pool";
    EXPECT_EQ(pool[5].Designation, QStringLiteral("н1"));
    EXPECT_EQ(pool[6].Designation, QStringLiteral("2"));
}

// Coordinates are taken by the readers' one rule: a vertex or figure line whose numbers are no
// finite coordinates within the plan's bound gives no point and is counted by its line; the
// figure keeps its other vertices.
TEST(MifReader, LinesWithoutCoordinatesAreSkippedAndTold)
{
    const ImportPointList list = read(cp1251("Pline 5\n1 1\nnan 2\n1e309 3\n4 4\n1e308 5\n"
                                             "Line 0 0 inf 1\nPoint 7 x\nPoint 8 8\nRect 1 2 3\n"));
    EXPECT_EQ(describe(list), QStringLiteral("|1 1 o, 4 4 o, |8 8 o"));
    // The header takes seven lines: the polyline's vertex "nan 2" stands on line 10.
    EXPECT_EQ(skippedLinesText(list.skipped),
              QStringLiteral("Пропущено строк без координат: 6 (первая - строка 10: \"nan 2\")."));
}
