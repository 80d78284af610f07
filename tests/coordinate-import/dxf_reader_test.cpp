#include "coordinate-import/dxf_reader.h"

#include "coordinate-import/import_test_points.h"

#include <gtest/gtest.h>

using namespace kvx::coordinate_import;
using kvx::test::describe;

namespace {

// Group pairs "code value" separated by "/", written with AutoCAD's padded codes.
QByteArray dxf(const char* pairs, bool padded = true, const char* lineEnd = "\r\n")
{
    QByteArray out;
    for (const QByteArray& pair : QByteArray(pairs).split('/')) {
        const qsizetype space = pair.indexOf(' ');
        const QByteArray code = pair.left(space), value = pair.mid(space + 1);
        out += (padded ? code.rightJustified(3, ' ') : code) + lineEnd + value + lineEnd;
    }
    return out;
}

QString entities(const char* pairs, bool padded = true, const char* lineEnd = "\r\n")
{
    const QByteArray body =
        dxf((std::string("0 SECTION/2 ENTITIES/") + pairs + "/0 ENDSEC/0 EOF").c_str(), padded, lineEnd);
    const DxfResult r = readDxf(body, {});
    EXPECT_TRUE(r.refusal.isEmpty());
    return describe(r.list);
}

} // namespace

TEST(DxfReader, EntitiesBecomeContours)
{
    struct Case {
        const char* pairs;
        const char* points;
    };
    const Case cases[] = {
        {"0 LINE/8 0/10 100/20 200/30 0/11 110/21 205/31 0", "|200 100 o, 205 110 o"},
        {"0 POINT/10 1/20 2/0 CIRCLE/10 3/20 4/40 2.5/0 CIRCLE/10 5/20 6/40 1", "|2 1 o, |4 3 o, |6 5 o"},
        // Bit 1 of the polyline's own group 70 closes it: 1 and 129 closed, 0 and 128 open.
        {"0 LWPOLYLINE/100 AcDbPolyline/90 4/70 1/10 0/20 0/10 1/20 0/10 1/20 1/10 1/20 1", "|0 0, 0 1, 1 1"},
        {"0 LWPOLYLINE/100 AcDbPolyline/90 2/70 129/10 0/20 0/10 1/20 0", "|0 0, 0 1"},
        {"0 LWPOLYLINE/100 AcDbPolyline/90 2/70 0/10 0/20 0/10 1/20 0", "|0 0 o, 0 1 o"},
        {"0 LWPOLYLINE/100 AcDbPolyline/90 2/70 128/10 0/20 0/10 1/20 0", "|0 0 o, 0 1 o"},
        // The header's own point is no vertex; a VERTEX's group 70 is not the polyline's.
        {"0 POLYLINE/66 1/10 0/20 0/70 1/0 VERTEX/10 1/20 1/70 0/0 VERTEX/10 2/20 1/0 VERTEX/10 2/20 3/0 SEQEND",
         "|1 1, 1 2, 3 2"},
        {"0 POLYLINE/66 1/10 9/20 9/70 0/0 VERTEX/10 1/20 1/70 1/0 VERTEX/10 2/20 1/0 SEQEND", "|1 1 o, 1 2 o"},
        // A text's point is not taken into the polyline after it.
        {"0 TEXT/10 50/20 60/1 label/0 LWPOLYLINE/100 AcDbPolyline/70 1/10 0/20 0/10 1/20 0", "|0 0, 0 1"},
        {"0 INSERT/2 BLOCK/10 50/20 60/0 HATCH/10 1/20 2", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entities(c.pairs), QString::fromUtf8(c.points)) << c.pairs;
}

TEST(DxfReader, LayoutOfTheFile)
{
    const char* line = "0 LINE/10 100/20 200/11 110/21 205";
    const QString expected = QStringLiteral("|200 100 o, 205 110 o");
    EXPECT_EQ(entities(line, false), expected) << "codes without their padding";
    EXPECT_EQ(entities(line, true, "\n"), expected);
    EXPECT_EQ(entities(line, true, "\r"), expected);

    // Only the entities section is read, wherever it stands.
    const QByteArray file =
        dxf("0 SECTION/2 HEADER/9 $EXTMIN/10 0/20 0/0 ENDSEC/0 SECTION/2 BLOCKS/0 BLOCK/0 LINE/10 7/"
            "20 7/11 8/21 8/0 ENDBLK/0 ENDSEC/0 SECTION/2 ENTITIES/0 POINT/10 1/20 2/0 ENDSEC/"
            "0 SECTION/2 OBJECTS/0 POINT/10 3/20 4/0 ENDSEC/0 EOF");
    EXPECT_EQ(describe(readDxf(file, {}).list), QStringLiteral("|2 1 o"));
    EXPECT_EQ(describe(readDxf(dxf("0 SECTION/2 HEADER/0 ENDSEC/0 EOF"), {}).list), QString());
}

TEST(DxfReader, RepeatedVerticesAreDroppedWithinAContourOnly)
{
    EXPECT_EQ(entities("0 LWPOLYLINE/70 0/10 0/20 0/10 0/20 0/10 1/20 1/0 POINT/10 1/20 1"),
              QStringLiteral("|0 0 o, 1 1 o, |1 1 o"));
}

TEST(DxfReader, BinaryDrawingIsRefused)
{
    static const char binary[] = "AutoCAD Binary DXF\r\n\x1a\0\0\0";
    const DxfResult r = readDxf(QByteArray(binary, sizeof binary - 1), {});
    EXPECT_EQ(r.refusal, QStringLiteral("Файл DXF сохранен в двоичном формате. Сохраните его в текстовом формате DXF и "
                                        "повторите импорт."));
    EXPECT_TRUE(r.list.isEmpty());
}

TEST(DxfReader, FileCutShortIsRefusedWhole)
{
    // A whole file of two points; each cut below loses its end somewhere else.
    const QByteArray whole = dxf("0 SECTION/2 ENTITIES/0 POINT/10 2204510.55/20 387130.10/0 POINT/10 2204512.00/"
                                 "20 387131.50/0 ENDSEC/0 EOF");
    ASSERT_TRUE(readDxf(whole, {}).refusal.isEmpty());
    const DxfResult read = readDxf(whole + "\r\n\r\n", {});
    ASSERT_EQ(read.list.points.size(), 2u) << "blank lines after EOF";
    EXPECT_DOUBLE_EQ(read.list.points[0].X, 387130.10);
    struct Case {
        qsizetype length; // of the file kept
        int line;         // the line the message names
        const char* where;
    };
    const qsizetype number = whole.lastIndexOf("387131.50");
    const Case cases[] = {
        {number + 4, 16, "inside a number"},
        {whole.indexOf("  0\r\nENDSEC"), 16, "before the end of the section"},
        {whole.indexOf("  0\r\nEOF"), 18, "without EOF"},
        {whole.size() - 5, 19, "inside EOF"},
    };
    for (const Case& c : cases) {
        const DxfResult r = readDxf(whole.left(c.length), {});
        EXPECT_EQ(r.refusal, truncatedDxfText(c.line)) << c.where;
        EXPECT_TRUE(r.list.isEmpty()) << c.where;
    }
    EXPECT_TRUE(truncatedDxfText(12).startsWith(QStringLiteral("Файл DXF обрывается в строке 12:")));
    // A file with nothing in it holds no point; it is not one cut short.
    for (const QByteArray& empty : {QByteArray(), QByteArray("\r\n \r\n\t"), QByteArray("\xEF\xBB\xBF\r\n")})
        EXPECT_EQ(readDxf(empty, {}).refusal, EmptyDxfText) << empty.toHex().toStdString();
    // EOF inside a section that was never closed.
    EXPECT_FALSE(readDxf(dxf("0 SECTION/2 ENTITIES/0 POINT/10 1/20 2/0 EOF"), {}).refusal.isEmpty());
}

// Coordinates are taken by the readers' one rule: a vertex whose coordinate is no finite number
// within the plan's bound, or is missing, gives no point and is counted by its line; the figure
// keeps its other vertices.
TEST(DxfReader, VerticesWithoutCoordinatesAreSkippedAndTold)
{
    const QByteArray body =
        dxf("0 SECTION/2 ENTITIES/0 LWPOLYLINE/70 1/10 0/20 0/10 nan/20 5/10 1/20 1e309/10 2/20 2/10 1e308/20 3/"
            "10 inf/20 1/10 3/20 3/0 POINT/10 4/0 LINE/10 5/20 5/0 ENDSEC/0 EOF");
    const DxfResult r = readDxf(body, {});
    EXPECT_TRUE(r.refusal.isEmpty());
    EXPECT_EQ(describe(r.list), QStringLiteral("|0 0, 2 2, 3 3, |5 5 o"));
    // Lines 1 to 4 open the section, 5 to 8 the polyline and its flag: the first vertex's
    // values stand on lines 10 and 12, the second's "nan" on 14.
    EXPECT_EQ(skippedLinesText(r.list.skipped),
              QStringLiteral("Пропущено строк без координат: 6 (первая - строка 14: \"nan\")."));
}
