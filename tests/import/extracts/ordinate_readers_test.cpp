// The ordinate readers over built spatial descriptions of each family of names.
#include "import/extracts/ordinate_readers.h"

#include "support/extract_builder.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;
using test::SpatialNames;
using test::SpatialPoint;
using test::SpatialRing;

namespace {

// Keeps a missing value apart from an empty one: a null pointer gives no value at all, while ""
// gives a present, empty string. The designation cases depend on that difference.
std::optional<QString> opt(const char* s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

// Mind the order of the optional arguments: number, prefix, ordinal, unit number. Passing nullptr
// leaves one out, so pt("1", "1", nullptr, "н", "9", "7") has ordinal 9 and unit number 7.
SpatialPoint pt(const char* x, const char* y, const char* number = nullptr, const char* prefix = nullptr,
                const char* ordinal = nullptr, const char* unitNumber = nullptr)
{
    SpatialPoint p;
    p.x = QString::fromUtf8(x);
    p.y = QString::fromUtf8(y);
    p.number = opt(number);
    p.prefix = opt(prefix);
    p.ordinal = opt(ordinal);
    p.unitNumber = opt(unitNumber);
    return p;
}

// Reads the container of a built document into the buffer; the document lives as long as
// the test needs its nodes.
struct Read {
    platform::XmlDocument doc;
    void operator()(SpatialNames names, const QList<SpatialRing>& rings, OrdinateVocabulary v,
                    ImportPointBuffer& buffer, const QString& contour = QStringLiteral("К"))
    {
        // The document is stored in the member before its nodes are used, so they stay valid
        // through the read. The first child of the root is the container given to the reader.
        doc = platform::XmlDocument::parseBytes(test::entitySpatialDocument(names, rings));
        ReadOrdinates(doc.root().childElements().first(), contour, v, buffer);
    }
};

// "designation@x,y" of each point.
QStringList described(const ImportPointBuffer& b)
{
    // Twelve significant digits in the general format print whole coordinates without a fraction,
    // so point 2 at 0 and 10 becomes "2@0,10". A point without a designation starts with "@".
    QStringList out;
    for (const drawing::PointRecord& p : b.DrawingPointArray)
        out << QStringLiteral("%1@%2,%3").arg(p.Designation).arg(p.X, 0, 'g', 12).arg(p.Y, 0, 'g', 12);
    return out;
}

} // namespace

TEST(OrdinateReaders, DesignationSourcesAndPrefixes)
{
    struct Case {
        const char* what;
        SpatialPoint point;
        const char* spatial; // the older reader's designation
        const char* newer;   // the newer extracts'
    };
    // The cases fix the order of the search: number, then unit number, then, for the older reader
    // alone, the ordinal. The search stops at the first source that is present, even when it is
    // empty, which is why the fourth case yields a bare "н" instead of "н7". The prefix is added
    // only when some source was found.
    const Case cases[] = {
        {"number with prefix", pt("1", "1", "15", "н"), "н15", "н15"},
        {"number alone", pt("1", "1", "15"), "15", "15"},
        {"unit number wins over ordinal", pt("1", "1", nullptr, "н", "9", "7"), "н7", "н7"},
        {"present but empty number ends the search", pt("1", "1", "", "н", nullptr, "7"), "н", "н"},
        {"ordinal only", pt("1", "1", nullptr, nullptr, "9"), "9", ""},
        {"no source: no prefix either", pt("1", "1", nullptr, "н"), "", ""},
    };
    for (const Case& c : cases) {
        // Both families of names must give the same designations, so the expectation depends on
        // the vocabulary alone.
        for (SpatialNames names : {SpatialNames::Camel, SpatialNames::Underscore}) {
            for (auto [v, want] :
                 {std::pair{OrdinateVocabulary::Spatial, c.spatial}, {OrdinateVocabulary::Newer, c.newer}}) {
                ImportPointBuffer b;
                Read()(names, {{c.point}}, v, b);
                // A ring of one point is not closed with a copy, so exactly one point is expected.
                ASSERT_EQ(b.ImportedPointCount(), 1) << c.what;
                EXPECT_EQ(b.DrawingPointArray[0].Designation, QString::fromUtf8(want)) << c.what;
                EXPECT_EQ(b.DrawingPointArray[0].ContourDesignation, QStringLiteral("К")) << c.what;
            }
        }
    }
}

TEST(OrdinateReaders, PrefixBelongsToItsOwnFamilyOfNames)
{
    // A camel-case number takes "PointPref" only; an underscore "Point_Pref" beside it is ignored.
    platform::XmlDocument doc = platform::XmlDocument::parse(QStringLiteral(
        "<o><SpatialElement><U><Ordinate X='1' Y='2' NumGeopoint='3' Point_Pref='н'/></U></SpatialElement></o>"));
    ImportPointBuffer b;
    // The contour is left empty here because only the point's designation and coordinates are
    // compared.
    ReadSpatialElementOrdinates(doc.root(), {}, b);
    EXPECT_EQ(described(b), QStringList{QStringLiteral("3@1,2")});
}

// A ring counts as closed when its last point has both the number and the position of the first.
// The vocabularies part ways when only the position matches, and the cases change one of these
// conditions at a time.
TEST(OrdinateReaders, ClosingOfEachVocabulary)
{
    const SpatialRing open = {pt("0", "0", "1"), pt("0", "10", "2"), pt("10", "10", "3"), pt("10", "0", "4")};
    // The last point lies on the first but is numbered 5. The older reader turns it into "1@0,0"
    // and ends with five points, while the newer one keeps "5@0,0" and adds the copy, ending with
    // six.
    SpatialRing onFirst = open;
    onFirst << pt("0", "0", "5");
    SpatialRing closed = open;
    closed << pt("0", "0", "1");
    // Number 1 returns at another position, (1, 1). That does not close the ring in any
    // vocabulary, so the copy of the first point is still added.
    SpatialRing sameNameElsewhere = open;
    sameNameElsewhere << pt("1", "1", "1");
    struct Case {
        const char* what;
        SpatialRing ring;
        QStringList spatial;
        QStringList newer;
    };
    // The four corners shared by the expectations below; each case adds only its ending.
    const QStringList four = {"1@0,0", "2@0,10", "3@10,10", "4@10,0"};
    const Case cases[] = {
        {"open ring gets a copy of its first point", open, four + QStringList{"1@0,0"}, four + QStringList{"1@0,0"}},
        {"last on the first under another number", onFirst, four + QStringList{"1@0,0"},
         four + QStringList{"5@0,0", "1@0,0"}},
        {"closed ring", closed, four + QStringList{"1@0,0"}, four + QStringList{"1@0,0"}},
        {"first's number elsewhere", sameNameElsewhere, four + QStringList{"1@1,1", "1@0,0"},
         four + QStringList{"1@1,1", "1@0,0"}},
        {"one point", {pt("5", "5", "1")}, {"1@5,5"}, {"1@5,5"}},
    };
    for (const Case& c : cases) {
        // A buffer for each vocabulary, since readers append and a shared one would mix the three
        // results.
        ImportPointBuffer spatial, newer, lower;
        Read()(SpatialNames::Underscore, {c.ring}, OrdinateVocabulary::Spatial, spatial);
        Read()(SpatialNames::Camel, {c.ring}, OrdinateVocabulary::Newer, newer);
        Read()(SpatialNames::LowerCase, {c.ring}, OrdinateVocabulary::LowerCase, lower);
        EXPECT_EQ(described(spatial), c.spatial) << c.what;
        EXPECT_EQ(described(newer), c.newer) << c.what;
        EXPECT_EQ(described(lower), c.spatial) << c.what; // the lower-case schema closes as the older one
        for (const drawing::PointRecord& p : spatial.DrawingPointArray) {
            EXPECT_EQ(p.ContourDesignation, QStringLiteral("К")) << c.what;
        }
    }
}

// The outer ring arrives closed and the hole open. Only the hole gains a point, and it is a copy
// of its own first point, "4@2,2", not of the first point in the buffer: 4 + 3 + 1 = 8 points.
TEST(OrdinateReaders, HolesCloseEachOnTheirOwn)
{
    const SpatialRing outer = {pt("0", "0", "1"), pt("0", "10", "2"), pt("10", "10", "3"), pt("0", "0", "1")};
    const SpatialRing hole = {pt("2", "2", "4"), pt("2", "4", "5"), pt("4", "4", "6")};
    const QStringList want = {"1@0,0", "2@0,10", "3@10,10", "1@0,0", "4@2,2", "5@2,4", "6@4,4", "4@2,2"};
    for (auto [names, v] : {std::pair{SpatialNames::Underscore, OrdinateVocabulary::Spatial},
                            {SpatialNames::Camel, OrdinateVocabulary::Newer},
                            {SpatialNames::LowerCase, OrdinateVocabulary::LowerCase}}) {
        ImportPointBuffer b;
        Read()(names, {outer, hole}, v, b);
        EXPECT_EQ(described(b), want) << int(v);
    }
}

// For "6543210,55" the attribute readers give 6543210 and the lower-case one 6543210.55. Spaces
// inside a number are skipped, so " 2 200.5" reads as 2200.5, and text without a number reads as
// 0.
TEST(OrdinateReaders, NumbersByEachRule)
{
    // Attributes stop at a comma; the lower-case schema's child elements take it as a decimal point.
    for (auto [v, names, want] : {std::tuple{OrdinateVocabulary::Spatial, SpatialNames::Underscore, 6543210.0},
                                  {OrdinateVocabulary::Newer, SpatialNames::Camel, 6543210.0},
                                  {OrdinateVocabulary::LowerCase, SpatialNames::LowerCase, 6543210.55}}) {
        ImportPointBuffer b;
        Read()(names, {{pt("6543210,55", " 2 200.5", "1"), pt("6543210.55", "abc", "2")}}, v, b);
        // The ring is open, so a closing copy follows the two points. The check only makes sure
        // that indexes 0 and 1 exist.
        ASSERT_GE(b.ImportedPointCount(), 2);
        EXPECT_DOUBLE_EQ(b.DrawingPointArray[0].X, want) << int(v);
        EXPECT_DOUBLE_EQ(b.DrawingPointArray[0].Y, 2200.5) << int(v);
        EXPECT_DOUBLE_EQ(b.DrawingPointArray[1].X, 6543210.55) << int(v);
        EXPECT_DOUBLE_EQ(b.DrawingPointArray[1].Y, 0) << int(v);
    }
}

TEST(OrdinateReaders, LowerCaseDesignationsAndForeignNames)
{
    // The first ordinate has both numbers, and num_geopoint wins with 7. The second falls back to
    // ord_nmb, and the third has neither and stays unnamed. The capitalised Ordinate is passed
    // over, but an ordinate with only capitalised coordinates is still a point, at 0,0. The points
    // under ignored and SpatialElement are not read. The closing copy of 7@1,1 comes last.
    platform::XmlDocument doc = platform::XmlDocument::parse(
        QStringLiteral("<entity_spatial><spatials_elements><e><c>"
                       "<ordinate><x>1</x><y>1</y><num_geopoint>7</num_geopoint><ord_nmb>1</ord_nmb></ordinate>"
                       "<ordinate><x>2</x><y>2</y><ord_nmb>2</ord_nmb></ordinate>"
                       "<ordinate><x>3</x><y>3</y></ordinate>"
                       "<Ordinate><x>9</x><y>9</y></Ordinate>"
                       "<ordinate X='5' Y='5'><X>5</X></ordinate>"
                       "</c><ignored><ordinate><x>8</x><y>8</y></ordinate></ignored></e></spatials_elements>"
                       "<SpatialElement><U><Ordinate X='4' Y='4'/></U></SpatialElement></entity_spatial>"));
    ImportPointBuffer b;
    ReadExtractOrdinates(doc.root(), QStringLiteral("ЗУ1"), b);
    EXPECT_EQ(described(b), (QStringList{"7@1,1", "2@2,2", "@3,3", "@0,0", "7@1,1"}));
}

// One buffer is passed through several reads, as when a parcel is followed by its members.
TEST(OrdinateReaders, AppendAfterEarlierPoints)
{
    ImportPointBuffer b;
    Read()(SpatialNames::Camel, {{pt("0", "0", "1"), pt("0", "1", "2")}}, OrdinateVocabulary::Newer, b,
           QStringLiteral("ЗУ"));
    // Two points were given and the ring is open, so the third is the closing copy.
    ASSERT_EQ(b.ImportedPointCount(), 3);
    // Nothing to read leaves the buffer alone.
    Read()(SpatialNames::Camel, {}, OrdinateVocabulary::Newer, b);
    ASSERT_EQ(b.ImportedPointCount(), 3);
    // A member read after the parcel is appended; nothing gathered before is dropped.
    Read()(SpatialNames::Underscore, {{pt("5", "5", "3"), pt("5", "6", "4")}}, OrdinateVocabulary::Spatial, b,
           QStringLiteral("ЗУ(1)"));
    // The second ring closes on "3@5,5", the first point of its own read, even though the buffer
    // begins with "1@0,0".
    EXPECT_EQ(described(b), (QStringList{"1@0,0", "2@0,1", "1@0,0", "3@5,5", "4@5,6", "3@5,5"}));
    // Indexes 2 and 3 are the two sides of the seam: the closing point of the first read keeps its
    // contour, and the next point carries the new one.
    EXPECT_EQ(b.DrawingPointArray[2].ContourDesignation, QStringLiteral("ЗУ"));
    EXPECT_EQ(b.DrawingPointArray[3].ContourDesignation, QStringLiteral("ЗУ(1)"));
    EXPECT_EQ(b.ImportedPointCount(), 6);
}

// Ties the names used by the document builder to the schema files, so that the reader tests above
// do not run on invented spellings.
TEST(ExtractBuilder, SpatialNamesAreDeclaredInTheSchemas)
{
    KVX_REQUIRE_REFERENCE();
    // The lambda returns a value, so the failure is recorded with EXPECT_TRUE; the fatal ASSERT
    // form needs a function returning void. If the file cannot be opened the text is empty, and
    // the lookups below fail as well.
    auto declared = [](const char* file) {
        QFile f(test::referenceDir() + QStringLiteral("/schemas/") + QString::fromUtf8(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        return QString::fromUtf8(f.readAll());
    };
    const QString spatial = declared("common/_Spatial_v05.xsd");
    const QString container = declared("TP_v06/TP_v06.xsd");
    const QString std = declared("STD_TP/STD_TP.xsd");
    const QStringList camel = test::spatialNames(SpatialNames::Camel);
    const QStringList underscore = test::spatialNames(SpatialNames::Underscore);
    // The closing quote is part of the search, so a name is not found merely because a longer
    // declared name begins with it.
    auto has = [](const QString& text, const QString& name) {
        return text.contains(QStringLiteral("name=\"") + name + u'"');
    };
    // The first camel-case name is the container and is looked up in a different schema from the
    // rest, so the loop starts at 1. The order of the list returned by spatialNames matters here.
    EXPECT_TRUE(has(container, camel[0]));
    for (int i = 1; i < camel.size(); ++i) {
        EXPECT_TRUE(has(spatial, camel[i])) << camel[i].toStdString();
    }
    for (const QString& n : underscore) {
        if (n != u"Ord_Nmb") { // read by the older extracts, not declared by this schema
            EXPECT_TRUE(has(std, n)) << n.toStdString();
        }
    }
}
