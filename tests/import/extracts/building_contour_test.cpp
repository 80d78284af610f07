// The building contour of a premises passport: the reading of its points, and the step of the
// passport import on definitions that have its target tables (and on the built-in ones,
// which have none).
#include "import/extracts/building_contour.h"

#include "document/copy_operations.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "frame/xml_node_path.h"
#include "import_fixture.h"
#include "support/definition_records.h"

using namespace kvx;
using namespace kvx::import_extracts;
using test::SpatialPoint;

namespace {

// Checks how the points of a building contour are read from XML and how the import step places
// them in a document. The point tests write small entries with writeEntry, read them with
// ReadContourPoints and compare the buffer as short strings. The fixture builds definitions that
// have the target tables, runs ImportBuildingContour with a scripted chooser, then looks at
// section copies, grid columns and link texts. The last test runs the whole passport import on the
// built-in definitions, where the chooser must not be called.
SpatialPoint unit(const char* number, const char* x, const char* y, const char* type = "Точка",
                  const char* delta = nullptr)
{
    SpatialPoint p;
    p.unitNumber = QString::fromUtf8(number);
    p.x = QString::fromUtf8(x);
    p.y = QString::fromUtf8(y);
    p.unitType = QString::fromUtf8(type);
    if (delta)
        p.delta = QString::fromUtf8(delta);
    return p;
}

// "designation@x,y[contour]" of each point, "*" after a point read from the file.
QStringList contourPoints(const ImportPointBuffer& b)
{
    // Unit 2 at X 0, Y 10 in a lone contour comes out as "2@0,10[]*". The closing copy that the
    // reader adds has KeepContourOrder off and so no star, which tells it from a closing point
    // that stood in the file.
    QStringList out;
    for (const drawing::PointRecord& p : b.DrawingPointArray)
        out << QStringLiteral("%1@%2,%3[%4]%5")
                   .arg(p.Designation)
                   .arg(p.X, 0, 'g', 12)
                   .arg(p.Y, 0, 'g', 12)
                   .arg(p.ContourDesignation, p.KeepContourOrder ? QStringLiteral("*") : QString());
    return out;
}

// An entry of the conditional parts: its cadastral numbers, a parent parcel's contour when
// asked, and the building's contour.
void writeEntry(test::XmlText& x, bool newNames, const QStringList& numbers, const QList<test::SpatialRing>& rings,
                bool parentParcel = false)
{
    const test::SpatialNames names = newNames ? test::SpatialNames::Camel : test::SpatialNames::Underscore;
    x.open(QStringLiteral("ConditionalPartLinear"));
    x.open(QStringLiteral("CadastralNumbers"));
    for (const QString& n : numbers)
        x.leaf(QStringLiteral("CadastralNumber"), n);
    x.close(QStringLiteral("CadastralNumbers"));
    // Units 90 and 91 occur nowhere else and stand ahead of the building, so they would show in
    // the point table if the contour were taken from the wrong branch of the entry.
    if (parentParcel) {
        x.open(QStringLiteral("ParentParcel"));
        test::writeEntitySpatial(x, names, {{unit("90", "9", "9"), unit("91", "9", "8")}});
        x.close(QStringLiteral("ParentParcel"));
    }
    x.open(QStringLiteral("Construction"));
    test::writeEntitySpatial(x, names, rings);
    x.close(QStringLiteral("Construction"));
    x.close(QStringLiteral("ConditionalPartLinear"));
}

// The ring is open: it ends on unit 4 without repeating unit 1. Reading it gives five points, the
// fifth being the added copy of unit 1.
const test::SpatialRing square = {unit("1", "0", "0"), unit("2", "0", "10"), unit("3", "10", "10"),
                                  unit("4", "10", "0")};

} // namespace

TEST(BuildingContourPoints, ReadingOfUnitsAndClosing)
{
    struct Case {
        const char* what;
        bool newNames;
        QList<test::SpatialRing> rings;
        QStringList want;
    };
    const QStringList squareRead = {"1@0,0[]*", "2@0,10[]*", "3@10,10[]*", "4@10,0[]*"};
    test::SpatialRing closed = square;
    closed << unit("1", "0", "0");
    test::SpatialRing endsOnArc = square;
    // A last unit that is not a point is dropped and also stops the closing copy, so the four
    // points of the square remain.
    endsOnArc << unit("5", "5", "5", "Дуга");
    test::SpatialRing startsOnArc = square;
    // The first unit is kept although it is an arc; the third is dropped for its type. The contour
    // still ends on a point, so a copy of unit 1 closes it: 1, 2, 4, 1.
    startsOnArc[0].unitType = QStringLiteral("Дуга");
    startsOnArc[2].unitType = QStringLiteral("Окружность");
    // Several contours are designated "number/total", a lone one is left empty. In the last case
    // the first contour is closed by its two equal units, the second gets a copy of unit 2, and
    // the third has a single unit, so nothing is added. The X of "1,5" is read up to the comma, as
    // 1.
    const Case cases[] = {
        {"open contour gets a copy", true, {square}, squareRead + QStringList{"1@0,0[]"}},
        {"closed contour", true, {closed}, squareRead + QStringList{"1@0,0[]*"}},
        {"last unit not a point: no copy", true, {endsOnArc}, squareRead},
        {"first unit read whatever its type, later ones skipped",
         true,
         {startsOnArc},
         {"1@0,0[]*", "2@0,10[]*", "4@10,0[]*", "1@0,0[]"}},
        {"older names", false, {square}, squareRead + QStringList{"1@0,0[]"}},
        {"three contours",
         true,
         {{unit("1", "0", "0"), unit("1", "0", "0")},
          {unit("2", "1", "1"), unit("3", "1,5", "2")},
          {unit("4", "3", "3")}},
         {"1@0,0[1/3]*", "1@0,0[1/3]*", "2@1,1[2/3]*", "3@1,2[2/3]*", "2@1,1[2/3]", "4@3,3[3/3]*"}},
    };
    for (const Case& c : cases) {
        test::XmlText x;
        writeEntry(x, c.newNames, {}, c.rings);
        const platform::XmlDocument doc = platform::XmlDocument::parseBytes(x.bytes());
        const QString path = buildingContourPath(c.newNames);
        ImportPointBuffer b;
        ReadContourPoints(frame::XmlNodePathEx(doc.root(), path, 0).parent(), path, c.newNames, b);
        EXPECT_EQ(contourPoints(b), c.want) << c.what;
        // The other family's attributes are not read.
        ImportPointBuffer other;
        // Just the flag is turned over; the node and the path stay those of the names in the file.
        // A designation found here would mean that the reader falls back to the other spelling.
        ReadContourPoints(frame::XmlNodePathEx(doc.root(), path, 0).parent(), path, !c.newNames, other);
        for (const drawing::PointRecord& p : other.DrawingPointArray) {
            EXPECT_TRUE(p.Designation.isEmpty()) << c.what;
        }
    }
}

// The error is read as a number and written back as text: "0.10" becomes "0.1", while "0,2" is
// read up to the comma and becomes "0".
TEST(BuildingContourPoints, MeanSquareErrorWithADecimalPoint)
{
    test::XmlText x;
    writeEntry(x, true, {}, {{unit("1", "0", "0", "Точка", "0.10"), unit("2", "1", "1", "Точка", "0,2")}});
    const platform::XmlDocument doc = platform::XmlDocument::parseBytes(x.bytes());
    const QString path = buildingContourPath(true);
    ImportPointBuffer b;
    ReadContourPoints(frame::XmlNodePathEx(doc.root(), path, 0).parent(), path, true, b);
    // Two units give three points, because the second differs from the first and a closing copy is
    // added. A wrong count ends the test here, before the array is indexed.
    ASSERT_EQ(b.ImportedPointCount(), 3);
    EXPECT_EQ(b.DrawingPointArray[0].PrecisionText, QStringLiteral("0.1"));
    EXPECT_EQ(b.DrawingPointArray[1].PrecisionText, QStringLiteral("0"));
}

// Definitions with the building contour's tables: the cadastral numbers in "Характеристики",
// the points (X in 3, Y in 4, designation 2, error 6, contour 10) and the link in
// "Местоположение".
class BuildingContourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using test::ColumnRow;
        using test::FieldRow;
        const QString c = QStringLiteral("Характеристики");
        const QString m = QStringLiteral("Местоположение");
        const QString numbersPath = QStringLiteral("ConditionalPartLinear/CadastralNumbers");
        QString fields = test::fieldTableText(
            {FieldRow{.section = m, .id = QStringLiteral("ХМестополХАр"), .kind = QStringLiteral("Текст")},
             FieldRow{.section = m,
                      .id = QStringLiteral("МЗТочки"),
                      .kind = QStringLiteral("Таблица"),
                      .size = QStringLiteral("10")},
             FieldRow{.section = c,
                      .id = QStringLiteral("ХКадНомераЗУ"),
                      .kind = QStringLiteral("Таблица"),
                      .size = QStringLiteral("5"),
                      .passportPathV2 = numbersPath,
                      .extractPath = numbersPath}},
            QStringLiteral("Подпись "));
        QList<ColumnRow> columns;
        for (int i = 1; i <= 10; ++i)
            columns << ColumnRow{
                .section = m, .table = QStringLiteral("МЗТочки"), .id = QStringLiteral("МЗТ%1").arg(i)};
        columns << ColumnRow{.section = c, .table = QStringLiteral("ХКадНомераЗУ"), .id = QStringLiteral("ХКНЗ")};
        definitions::DefinitionTexts texts;
        texts.fields[2] = fields;
        texts.columns[2] = test::columnTableText(columns, QStringLiteral("Графа "));
        // The order matters: the tables are loaded, version 6 is applied, and then the document is
        // made on the prepared store.
        store.LoadDefinitionTables(texts);
        store.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(store);
        // With these off the points keep the order and names of the file and take one row each, so
        // the expected columns follow directly from the rings.
        options.StartNorthWest = options.Clockwise = false;
        options.NumberingMode = 0;
        options.EmptyRowAfterContour = false;
    }

    int row(const char* id) const { return store.НомерЗакладки(QString::fromUtf8(id)); }
    document::FlexGrid& grid(const char* id, int copy)
    {
        // The copy is built before its element is asked for the grid. Building it again keeps the
        // cells, which the tests rely on when they fill a grid and read it later.
        doc->buildCopy(doc->sectionOfRow(row(id)), copy);
        return *doc->Элемент(document::elementCode(copy, row(id))).grid();
    }
    QStringList column(const char* id, int copy, int col)
    {
        document::FlexGrid& g = grid(id, copy);
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << g.textMatrix(r, col);
        return out;
    }
    // Imports the entries of the document, the chooser taking the ones listed.
    bool import(const QByteArray& bytes, const QList<int>& chosen, bool newNames = true)
    {
        parsed = platform::XmlDocument::parseBytes(bytes);
        const platform::XmlNode cpl = parsed.root();
        ImportContext ctx{*doc, test::prompts(), {}, {}};
        BuildingContourRun run{[&](const platform::XmlNode& list) {
                                   ++offered;
                                   BuildingChoice c;
                                   // The result follows the number of entries chosen: none gives
                                   // 2, the cancelled choice; one gives 0; several give 1.
                                   c.ChoiceResult = chosen.isEmpty() ? 2 : chosen.size() > 1 ? 1 : 0;
                                   const QList<platform::XmlNode> kids = list.childElements();
                                   for (int i : chosen)
                                       c.chosen << kids.value(i);
                                   return c;
                               },
                               options,
                               {}};
        return ImportBuildingContour(ctx, cpl, newNames, run);
    }
    static QByteArray entries(bool newNames, bool parentParcel = false)
    {
        test::XmlText x;
        x.open(QStringLiteral("ConditionalPartsLinear"));
        // Entry 0 has two numbers and one contour, entry 1 one number and two contours, so a
        // mix-up of the two shows in either table. The parent parcel goes into entry 0 alone.
        writeEntry(x, newNames, {QStringLiteral("77:01:1:1"), QStringLiteral("77:01:1:2")}, {square}, parentParcel);
        writeEntry(x, newNames, {QStringLiteral("77:01:1:3")},
                   {square, {unit("7", "20", "20"), unit("8", "20", "30")}});
        x.close(QStringLiteral("ConditionalPartsLinear"));
        return x.bytes();
    }
    void addFilled(const char* section, const char* tableId)
    {
        // Leaves copy 1 of the section holding data, which makes an import put its entry into a
        // further copy.
        document::addSectionCopy(*doc, store.НомерРаздела(QString::fromUtf8(section)), true);
        document::FlexGrid& g = grid(tableId, 1);
        g.setRows(2);
        g.setTextMatrix(1, 1, QStringLiteral("было"));
    }

    // Declared before doc, because members are destroyed in reverse order and the document is
    // built on this store.
    definitions::DefinitionStore store;
    std::unique_ptr<document::Document> doc;
    drawing::InsertionOptions options;
    platform::XmlDocument parsed;
    int offered = 0;
};

// With both first copies filled, entry 0 goes to the copies numbered 2 and entry 1 to those
// numbered 3. The chooser is asked once for the whole list, not once per entry.
TEST_F(BuildingContourTest, EachEntryGetsItsOwnCopiesLinked)
{
    addFilled("Характеристики", "ХКадНомераЗУ");
    addFilled("Местоположение", "МЗТочки");
    ASSERT_TRUE(import(entries(true, true), {0, 1}));
    EXPECT_EQ(offered, 1);
    const int c = store.НомерРаздела(QStringLiteral("Характеристики"));
    const int m = store.НомерРаздела(QStringLiteral("Местоположение"));
    EXPECT_TRUE(doc->sectionCopies().added(c, 3));
    EXPECT_TRUE(doc->sectionCopies().added(m, 3));
    EXPECT_EQ(column("ХКадНомераЗУ", 1, 1), QStringList{"было"});
    EXPECT_EQ(column("ХКадНомераЗУ", 2, 1), (QStringList{"77:01:1:1", "77:01:1:2"}));
    EXPECT_EQ(column("ХКадНомераЗУ", 3, 1), QStringList{"77:01:1:3"});
    EXPECT_EQ(column("МЗТочки", 1, 1), QStringList{"было"});
    // The parent parcel's contour is passed over; every point keeps the order of the file.
    EXPECT_EQ(column("МЗТочки", 2, 2), (QStringList{"1", "2", "3", "4", "1"}));
    EXPECT_EQ(column("МЗТочки", 2, 10), QStringList(5, QString()));
    // Four units and a closing copy, then two units and a closing copy, make eight rows in one
    // table; column 10 tells the contours apart.
    EXPECT_EQ(column("МЗТочки", 3, 2), (QStringList{"1", "2", "3", "4", "1", "7", "8", "7"}));
    EXPECT_EQ(column("МЗТочки", 3, 10), (QStringList{"1/2", "1/2", "1/2", "1/2", "1/2", "2/2", "2/2", "2/2"}));
    EXPECT_EQ(column("МЗТочки", 3, 3).mid(5), (QStringList{"20", "20", "20"}));
    // The link is the caption of the copy that took the numbers of the same entry. The copy number
    // stands in brackets from copy 2 on; copy 1 has the bare section name.
    EXPECT_EQ(doc->Элемент(document::elementCode(2, row("ХМестополХАр"))).text(), QStringLiteral("Характеристики (2)"));
    EXPECT_EQ(doc->Элемент(document::elementCode(3, row("ХМестополХАр"))).text(), QStringLiteral("Характеристики (3)"));
}

TEST_F(BuildingContourTest, EmptyFirstCopiesSwapAndOlderNames)
{
    // Empty first copies take the entry; the swap last confirmed in the run applies.
    document::addSectionCopy(*doc, store.НомерРаздела(QStringLiteral("Характеристики")), true);
    document::addSectionCopy(*doc, store.НомерРаздела(QStringLiteral("Местоположение")), true);
    options.SwapXY = true;
    ASSERT_TRUE(import(entries(false), {1}, false));
    EXPECT_EQ(column("ХКадНомераЗУ", 1, 1), QStringList{"77:01:1:3"});
    // The square starts with (0, 0) and (0, 10). After the swap column 3 holds the Y values 0 and
    // 10, and column 4 the X values 0 and 0.
    EXPECT_EQ(column("МЗТочки", 1, 3).mid(0, 2), (QStringList{"0", "10"}));
    EXPECT_EQ(column("МЗТочки", 1, 4).mid(0, 2), (QStringList{"0", "0"}));
    EXPECT_EQ(doc->Элемент(document::elementCode(1, row("ХМестополХАр"))).text(), QStringLiteral("Характеристики"));
    EXPECT_FALSE(doc->sectionCopies().added(store.НомерРаздела(QStringLiteral("Местоположение")), 2));
}

TEST_F(BuildingContourTest, CancelledChoiceChangesNothing)
{
    addFilled("Местоположение", "МЗТочки");
    EXPECT_FALSE(import(entries(true), {}));
    EXPECT_EQ(offered, 1);
    // Copy 1 of this section was there before the import. The other section does not get even its
    // first copy, so no copy is added for a cancelled choice.
    EXPECT_FALSE(doc->sectionCopies().added(store.НомерРаздела(QStringLiteral("Местоположение")), 2));
    EXPECT_FALSE(doc->sectionCopies().added(store.НомерРаздела(QStringLiteral("Характеристики")), 1));
}

class BuiltInBuildingContourTest : public test::ImportTest {};

TEST_F(BuiltInBuildingContourTest, WithoutTheTargetTablesTheStepDoesNothing)
{
    drawing::InsertionOptions options;
    int offered = 0;
    installBuildingContour(
        [&](const platform::XmlNode&) {
            ++offered;
            return BuildingChoice{0, {}};
        },
        options, {});
    for (int version : {1, 2, 6}) {
        begin(version);
        EXPECT_FALSE(HasBuildingContourTargets(doc().definitions())) << version;
        const int m = doc().definitions().НомерРаздела(QStringLiteral("Местоположение"));
        const int copies = m >= 0 ? doc().sectionCopies().copyCount(m) : 0;
        test::PassportContent p;
        // The passport is asked to carry a contour, so that the chooser staying silent comes from
        // the absent tables and not from an empty file.
        p.contour = true;
        run(test::passportKPOKS(p));
        EXPECT_EQ(offered, 0) << version;
        if (m >= 0) {
            EXPECT_EQ(doc().sectionCopies().copyCount(m), copies) << version;
        }
    }
    // The installed chooser refers to the local counter, so the hook is emptied before the
    // function returns; a later import would otherwise call it with a dangling reference.
    buildingContourHook() = {};
}
