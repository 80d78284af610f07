// Building a record's XML from the fields of the window's model, on the built-in tables.

#include "nested-editor/records/record_build.h"
#include "nested-editor/records/record_save.h"

#include "nested-editor/record_kinds.h"
#include "nested-editor/records/opened_record.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <gtest/gtest.h>

namespace kvx::nested_editor::records {
namespace {

using test::u8;

// The text the parent would store for the record as it stands.
QString built(NestedRecord& record)
{
    // The save context is made anew on each call, so a test may change the model and build again:
    // the second text follows the state the record has then. The context also carries the record's
    // kind, which storedRecordText needs beside the tree that BuildRecordXml returns.
    RecordSaveContext save(record);
    return storedRecordText(BuildRecordXml(save), save.kind);
}

// ---- The value of a single field ---------------------------------------------------------

struct Typed {
    const char* kind;
    const char* fieldId;
    // The text as a user enters it, before blanks are trimmed, a dictionary is searched or a date
    // is converted.
    const char* typed;
    const char* expected; // a piece of the stored text; empty: the field leaves no node
    const char* absent;   // a piece the stored text must not hold
};

// The fixture holds no state: each case opens a record of its own, so nothing typed in one case
// reaches the next.
class FieldValues : public ::testing::TestWithParam<Typed> {};

// Opens a record of the kind, types one value into one field and searches the built text for
// pieces of it. The rest of the text is left out of account, so the empty elements of other
// mandatory fields do not disturb a case.
TEST_P(FieldValues, StoreTheValueByKind)
{
    const Typed& c = GetParam();
    test::OpenedRecord o;
    o.fromField(c.kind);
    // With a path the kind does not know, nothing could be stored and a case that only looks for
    // absence would pass for the wrong reason; the case stops here instead.
    ASSERT_GE(o.row(c.fieldId), 0) << c.fieldId;
    o.type(c.fieldId, c.typed);
    const QString text = built(*o.record);
    // An empty string is told by its first character, because a case may give only one of the two
    // pieces. The second case types "-", expects no piece and only checks that "Patronymic" is
    // absent.
    if (*c.expected) {
        EXPECT_TRUE(text.contains(u8(c.expected))) << text.toStdString();
    }
    // The pieces are names without a closing bracket, such as "<Sex" or "DateBirth", so that an
    // empty element would be found as well as a filled one.
    if (*c.absent) {
        EXPECT_FALSE(text.contains(u8(c.absent))) << text.toStdString();
    }
}

// The cases are named by their index because test names may hold only letters, digits and
// underscores, and the paths hold slashes; a case put in the middle renumbers those after it. An
// expected piece with both its tags also fixes the whole value: one more letter in the cut surname
// would part "<Surname>" from "</Surname>" and the search would fail.
INSTANTIATE_TEST_SUITE_P(
    ByKind, FieldValues,
    ::testing::Values(
        // Texts trimmed with their blanks collapsed; a lone "-" is no value.
        Typed{"Declarant", "Declarant/Person/FIO/Patronymic", "  Иванович   Петров ",
              "<Patronymic>Иванович Петров</Patronymic>", ""},
        Typed{"Declarant", "Declarant/Person/FIO/Patronymic", "-", "", "Patronymic"},
        Typed{"Declarant", "Declarant/Person/Place_Birth", "   ", "", "Place_Birth"},
        // A mandatory field without a value leaves an empty element.
        Typed{"Declarant", "Declarant/Person/FIO/Surname", "-", "<Surname/>", ""},
        // Combos over a dictionary store the code; a text no entry has stores nothing.
        Typed{"Declarant", "Declarant/Person/Sex", "Мужской", "<Sex>M</Sex>", ""},
        Typed{"Declarant", "Declarant/Person/Sex", "m", "<Sex>M</Sex>", ""},
        Typed{"Declarant", "Declarant/Person/Sex", "Средний", "", "<Sex"},
        // Dates typed as the editor shows them are stored as XML dates; a text that is no date
        // stores nothing for an optional field.
        Typed{"Declarant", "Declarant/Person/DateBirth", "20.03.2015", "<DateBirth>2015-03-20</DateBirth>", ""},
        Typed{"Declarant", "Declarant/Person/DateBirth", "весной", "", "DateBirth"},
        // The field's maximum length cuts the value (45 for the surname).
        Typed{"Declarant", "Declarant/Person/FIO/Surname", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ",
              "<Surname>ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ</Surname>", ""},
        // An "@" path is an attribute of the element before it.
        Typed{"Position", "Position/@NumberOnPlan", "12", "<Position NumberOnPlan=\"12\"", ""},
        // A combo without a dictionary keeps its text.
        Typed{"Applied_Document", "Applied_Document/Name", "Договор подряда", "<Name>Договор подряда</Name>", ""}),
    [](const ::testing::TestParamInfo<Typed>& i) { return "case" + std::to_string(i.index); });

// Builds the same record with the box ticked and then cleared. The cleared box still writes its
// element, with "Нет" in it, unlike an optional text field, which leaves nothing when it is empty.
TEST(RecordBuild, CheckBoxesAreStoredAsYesAndNo)
{
    test::OpenedRecord o;
    o.fromField("Requests_GZK_Realty");
    o.tick("Requests_GZK_Realty/KindPersonal", true);
    EXPECT_TRUE(built(*o.record).contains(u8("<KindPersonal>Да</KindPersonal>")));
    o.tick("Requests_GZK_Realty/KindPersonal", false);
    EXPECT_TRUE(built(*o.record).contains(u8("<KindPersonal>Нет</KindPersonal>")));
    // The settings store takes "1" and "0".
    bool locked = true;
    // The third argument asks for the value in the form of the settings store: the cleared box
    // that has just given "Нет" in the XML gives "0" here. The variable locked starts as true so
    // that the next check proves that the call wrote to it.
    EXPECT_EQ(singleFieldValue(*o.record, o.row("Requests_GZK_Realty/KindPersonal"), true, &locked), u8("0"));
    EXPECT_FALSE(locked);
}

// Both fields hold text before they are locked, so their absence from the result comes from the
// lock and not from a missing value.
TEST(RecordBuild, LockedRequestFieldsAreEmptyAndNotMandatory)
{
    test::OpenedRecord o;
    o.fromField("Requests_GZK_Realty");
    o.type("Requests_GZK_Realty/Address", "Москва");
    o.type("Requests_GZK_Realty/Kind_Delivery", "Почтой");
    for (const char* id : {"Requests_GZK_Realty/Address", "Requests_GZK_Realty/Kind_Delivery"}) {
        // The state is read, changed in one member and put back, so that whatever else the
        // control's state holds stays as it was.
        ControlState locked = o.record->controlState(o.row(id), 0);
        locked.locked = true;
        o.record->setControlState(o.row(id), 0, locked);
    }
    const QString text = built(*o.record);
    // The bare name is searched, which rules out an empty element too. That is the difference from
    // a mandatory field without a lock, checked last.
    EXPECT_FALSE(text.contains(u8("Address"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u8("Kind_Delivery"))) << text.toStdString();
    // A mandatory field that is not locked still leaves its empty element.
    EXPECT_TRUE(text.contains(u8("<Recipient/>"))) << text.toStdString();
}

TEST(RecordBuild, FieldsSharingLeadingStepsShareTheirElementsInFieldOrder)
{
    test::OpenedRecord o;
    o.fromField("Declarant");
    // The first name is typed before the surname on purpose. The result has them the other way
    // round, so the order comes from the kind's list of fields and not from the order of typing.
    o.type("Declarant/Person/FIO/First", "Иван");
    o.type("Declarant/Person/FIO/Surname", "Иванов");
    const QString text = built(*o.record);
    // A search from the very start also proves that the three common steps are nested once and
    // that nothing is written before the surname.
    EXPECT_TRUE(text.startsWith(u8("<Declarant><Person><FIO><Surname>Иванов</Surname><First>Иван</First></FIO>")))
        << text.toStdString();
    // A second <FIO> would mean that the first name had opened a new branch instead of going into
    // the one made for the surname.
    EXPECT_EQ(text.count(u8("<FIO>")), 1);
}

// ---- Nested records in single fields -----------------------------------------------------

TEST(RecordBuild, NestedRecordIsGraftedWithItsDisplayText)
{
    // A nested record is a field whose text is itself XML. The build parses it and hangs the
    // resulting element into the tree at the field's place, so its markup must not arrive escaped
    // as plain text.
    test::OpenedRecord o;
    o.fromField("Declarant");
    o.type("Declarant/Person/FIO/Surname", "Иванов");
    o.type("Declarant/Person/FIO/First", "Иван");
    // The text has the form in which a parent keeps a record, with <ENTER> in place of a line
    // break. The mark has to become a real break: "123<ENTER>456" is expected as 123, a newline
    // and 456.
    o.type("Declarant/Person/Document",
           "<Document><Code_Document>008001001000</Code_Document><Number>123<ENTER>456</Number></Document>");
    // The display text has a field of its own, with a path one step below the nested record. It
    // must land inside the grafted element, after the record's own children, and not in a second
    // <Document>.
    o.type("Declarant/Person/Document/XMLText", "Паспорт 123456");
    const QString text = built(*o.record);
    EXPECT_TRUE(text.contains(u8("<Document><Code_Document>008001001000</Code_Document><Number>123\n456</Number>"
                                 "<XMLText>Паспорт 123456</XMLText></Document>")))
        << text.toStdString();
}

TEST(RecordBuild, MandatoryNestedRecordWithoutTextLeavesNoElement)
{
    test::OpenedRecord o;
    o.fromField("Declarant");
    o.type("Declarant/Person/FIO/Surname", "Иванов");
    // The second text never closes its <Document>, so no element can be made from it, and it has
    // to be treated like the empty one.
    for (const char* nested : {"", "<Document><Number>1</Number>"}) { // empty, or not well-formed
        o.type("Declarant/Person/Document", nested);
        const QString text = built(*o.record);
        // The search leaves out the closing bracket and so finds "<Document/>" too. A mandatory
        // nested record thus differs from a mandatory text, which does leave an empty element.
        EXPECT_FALSE(text.contains(u8("<Document"))) << text.toStdString();
        // A nested record that cannot be grafted must not cost the other fields their values.
        EXPECT_TRUE(text.contains(u8("<Surname>Иванов</Surname>")));
    }
}

TEST(RecordBuild, PrefixedRecordsKeepTheirNamesAndLoseTheShortDeclarations)
{
    test::OpenedRecord o;
    o.fromField("Declarant03");
    // Kind 0 is the person. The build leaves out the branches of the other kinds, so the fields
    // below reach the text only under this kind.
    o.record->declarantKind = 0;
    o.type("Declarant/GKN1:Person/tns:FamilyName", "Петров");
    // The nested text uses the prefix Person2 without declaring it, as stored records do, and must
    // be accepted all the same.
    o.type("Declarant/GKN1:Person/Person2:Document",
           "<Person2:Document><Person2:Number>4510</Person2:Number></Person2:Document>");
    const QString text = built(*o.record);
    EXPECT_TRUE(text.contains(u8("<GKN1:Person><tns:FamilyName>Петров</tns:FamilyName>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("<Person2:Number>4510</Person2:Number>"))) << text.toStdString();
    // The names keep their prefixes while the declarations are gone, so the stored text is a
    // fragment: a parser that checks namespaces needs them supplied before it can read the text.
    EXPECT_FALSE(text.contains(u8("xmlns:tns"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u8("xmlns:GKN1"))) << text.toStdString();
}

// ---- The declarant filters ---------------------------------------------------------------

TEST(RecordBuild, TwoKindDeclarantWritesOnlyTheFieldsOfItsKind)
{
    // All three branches are filled once and only declarantKind changes between the two builds.
    // What is missing from a text is therefore the work of the filter, not of an empty field.
    test::OpenedRecord o;
    o.fromField("Declarant");
    o.type("Declarant/Person/FIO/Surname", "Иванов");
    o.type("Declarant/Organization/Name", "ООО Кадастр");
    o.type("Declarant/Agent/FIO/Surname", "Петров");
    o.record->declarantKind = 0;
    QString text = built(*o.record);
    EXPECT_TRUE(text.contains(u8("Иванов")));
    // The bare name is searched, so even an empty element from a mandatory field of the other kind
    // would fail the test.
    EXPECT_FALSE(text.contains(u8("Organization")));
    EXPECT_FALSE(text.contains(u8("Agent")));
    // The filter works on the output alone: the organization typed before the first build is still
    // in the model and appears once the kind is changed. Kind 1 takes the agent along with the
    // organization.
    o.record->declarantKind = 1;
    text = built(*o.record);
    EXPECT_FALSE(text.contains(u8("Person")));
    EXPECT_TRUE(text.contains(u8("<Organization><Name>ООО Кадастр</Name>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("<Agent><FIO><Surname>Петров</Surname>"))) << text.toStdString();
}

// Fills every branch and two fields that lie outside the branches. Under kind 1 the attribute and
// the incoming date stay, the organization stays, and the other three branches go.
TEST(RecordBuild, FourKindDeclarantKeepsTheSharedFields)
{
    test::OpenedRecord o;
    o.fromField("Declarant03");
    o.type("Declarant/@declarantKind", "357001000000");
    o.type("Declarant/GKN1:IncomingDate", "01.02.2024");
    o.type("Declarant/GKN1:Person/tns:FamilyName", "Петров");
    o.type("Declarant/GKN1:Organization/Org2:Name", "ООО Кадастр");
    o.type("Declarant/GKN1:Governance/Gov2:Name", "Администрация");
    o.type("Declarant/GKN1:ForeignOrganization/Foreign1:Name", "Ltd");
    // This number picks the branch, not the code typed into the attribute; the table cases further
    // down use the same code on persons.
    o.record->declarantKind = 1;
    const QString text = built(*o.record);
    EXPECT_TRUE(text.startsWith(u8("<Declarant declarantKind=\"357001000000\">"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("<GKN1:Organization><Org2:Name>ООО Кадастр</Org2:Name>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("<GKN1:IncomingDate>2024-02-01</GKN1:IncomingDate>"))) << text.toStdString();
    for (const char* other : {"GKN1:Person", "GKN1:Governance", "GKN1:ForeignOrganization"})
        EXPECT_FALSE(text.contains(u8(other))) << other;
}

// Asks the filter directly, without a record, which reaches the kind numbers that mean "none
// checked" as well as the ordinary ones.
TEST(RecordBuild, DeclarantFilterTable)
{
    struct Case {
        const char* id;
        // Two kinds use 0 and 1, four kinds use 0 to 3; the next number up means that none is
        // checked.
        int kind;
        // True for the declarant of four kinds, false for the one of two. The same number can mean
        // different things: 2 is the governance branch when this is true and "none checked" when
        // it is false.
        bool declarant03;
        bool passes;
    };
    for (const Case& c : {
             Case{"Declarant/Person/FIO/Surname", 0, false, true},
             Case{"Declarant/Person/FIO/Surname", 1, false, false},
             Case{"Declarant/Agent/FIO/Surname", 1, false, true},
             Case{"Declarant/Agent/FIO/Surname", 0, false, false},
             // Kind 2 is "none checked" for two kinds: as any kind but the person.
             Case{"Declarant/Organization/Name", 2, false, true},
             Case{"Declarant/@declarantKind", 3, true, true},
             Case{"Declarant/GKN1:Governance/Gov2:Name", 2, true, true},
             Case{"Declarant/GKN1:Governance/Gov2:Name", 3, true, false},
             Case{"Declarant/GKN1:ForeignOrganization/Foreign1:Name", 3, true, true},
             // Kind 4 is "none checked" for four kinds: no kind's field passes.
             Case{"Declarant/GKN1:Person/tns:FamilyName", 4, true, false},
         })
        EXPECT_EQ(passesDeclarantFilter(u8(c.id), c.kind, c.declarant03), c.passes) << c.id << " " << c.kind;
}

// ---- Tables --------------------------------------------------------------------------------

struct Shape {
    const char* kind;
    const char* table;
    // One list for each grid row, one text for each column in the table's order. Where a row has a
    // nested record, its XML is the last text.
    QList<QStringList> rows;
    // One unbroken piece of the stored text, so it fixes the order of rows, elements and
    // attributes and lets nothing stand between them.
    const char* expected;
};

class TableShapes : public ::testing::TestWithParam<Shape> {};

// Fills one table of an otherwise untouched record and builds it. A column may become an
// attribute, an element or a grafted record, depending on its path. A display column whose path
// ends in a text element goes into the grafted record of the same row: "Акт" becomes
// <XMLText>Акт</XMLText> at the end of its <Applied_Document>.
TEST_P(TableShapes, RowsBecomeTheirElements)
{
    const Shape& c = GetParam();
    test::OpenedRecord o;
    o.fromField(c.kind);
    // A mistyped table path should stop the case here and not show up as a puzzling difference in
    // the text.
    ASSERT_GE(o.row(c.table), 0) << c.table;
    o.fillTable(c.table, c.rows);
    const QString text = built(*o.record);
    EXPECT_TRUE(text.contains(u8(c.expected))) << text.toStdString();
}

// The method arg returns a filled copy and leaves the pattern alone, so one pattern serves all the
// rows of the declarants case.
const QString Person03 = u8("<Declarant declarantKind=\"357001000000\"><GKN1:Person><tns:FamilyName>%1</tns:FamilyName>"
                            "</GKN1:Person></Declarant>");

// In the first case the row of two "-" falls out without leaving an empty <AppliedFile>, the
// dictionary text "Образ документа" is stored as its code 01, and "02", already a code, stays.
// Tables differ in what repeats: <Declarants> is written once around all rows, while
// <ReqДокументы> is written anew for each row. In a row that is partly filled, blank cells leave
// no element: the second person has only <FamilyName> and <FirstName>.
INSTANTIATE_TEST_SUITE_P(
    BuiltIn, TableShapes,
    ::testing::Values(
        Shape{"Document",
              "Document/AppliedFiles",
              {{u8("Образ документа"), u8("a.pdf")}, {u8("-"), u8("-")}, {u8("02"), u8("b.xml")}},
              "<AppliedFiles><AppliedFile Kind=\"01\" Name=\"a.pdf\"/><AppliedFile Kind=\"02\" Name=\"b.xml\"/>"
              "</AppliedFiles>"},
        Shape{"Documents",
              "Documents",
              {{u8("Паспорт 1"), u8("<Document><Number>1</Number></Document>")},
               {u8("Паспорт 2"), u8("<Document><Number>2</Number><XMLText>старый</XMLText></Document>")}},
              // Its display column is no "XMLText" one: the nested texts go as they are.
              "<Documents><Document><Number>1</Number></Document><Document><Number>2</Number>"
              "<XMLText>старый</XMLText></Document></Documents>"},
        Shape{"Requests_GZK_Realty",
              "Requests_GZK_Realty/ReqДокументы",
              {{u8("Договор"), u8("<Applied_Document><Number>1</Number></Applied_Document>")},
               {u8("Акт"), u8("<Applied_Document><Number>2</Number></Applied_Document>")}},
              "<ReqДокументы><Applied_Document><Number>1</Number><XMLText>Договор</XMLText></Applied_Document>"
              "</ReqДокументы><ReqДокументы><Applied_Document><Number>2</Number><XMLText>Акт</XMLText>"
              "</Applied_Document></ReqДокументы>"},
        Shape{"Requests_GZK_Realty",
              "Requests_GZK_Realty/Current_Changes",
              {{u8("284001000000"), u8("Площадь"), u8("10"), u8("12")}},
              "<Current_Changes><Cur_Change><Cur_Change>284001000000</Cur_Change><Cur_Change_Text>Площадь"
              "</Cur_Change_Text><Text_Old>10</Text_Old><Text_New>12</Text_New></Cur_Change></Current_Changes>"},
        Shape{"StatementGKN",
              "StatementGKN/Declarants",
              {{u8("Петров"), Person03.arg(u8("Петров"))},
               {u8("Сидоров"), Person03.arg(u8("Сидоров"))},
               {u8("Иванов"), Person03.arg(u8("Иванов"))}},
              "<Declarants><Declarant declarantKind=\"357001000000\"><GKN1:Person><tns:FamilyName>Петров"
              "</tns:FamilyName></GKN1:Person><XMLText>Петров</XMLText></Declarant><Declarant "
              "declarantKind=\"357001000000\"><GKN1:Person><tns:FamilyName>Сидоров</tns:FamilyName></GKN1:Person>"
              "<XMLText>Сидоров</XMLText></Declarant><Declarant declarantKind=\"357001000000\"><GKN1:Person>"
              "<tns:FamilyName>Иванов</tns:FamilyName></GKN1:Person><XMLText>Иванов</XMLText></Declarant>"
              "</Declarants>"},
        Shape{"StatementGKN",
              "StatementGKN/AppliedDocuments",
              {{u8("Договор"), u8("<AppliedDocument><Name>Договор</Name></AppliedDocument>")},
               {u8("Акт"), u8("<AppliedDocument><Name>Акт</Name></AppliedDocument>")}},
              "<AppliedDocuments><AppliedDocument><Name>Договор</Name><XMLText>Договор</XMLText></AppliedDocument>"
              "<AppliedDocument><Name>Акт</Name><XMLText>Акт</XMLText></AppliedDocument></AppliedDocuments>"},
        Shape{"Clients2017",
              "Clients/Person",
              {{u8("Иванов"), u8("Иван"), u8("-"), u8("СНИЛС 123"),
                u8("<GroupSnils><SNILS>12345678901</SNILS></GroupSnils>")},
               {u8("Петров"), u8("Пётр"), u8(""), u8(""), u8("")}},
              "<Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName><GroupSnils><SNILS>12345678901"
              "</SNILS><XMLText>СНИЛС 123</XMLText></GroupSnils></Person><Person><FamilyName>Петров</FamilyName>"
              "<FirstName>Пётр</FirstName></Person>"},
        Shape{"Clients2017",
              "Clients/Organization",
              {{u8("Российское юридическое лицо"), u8("ООО Кадастр"), u8("7701234567"), u8(""), u8(""), u8(""),
                u8("05.06.2007"), u8("г. Москва"), u8("mail@x.ru"), u8("<Location><Region>77</Region></Location>")}},
              "<Organization><XMLText>2</XMLText><Name>ООО Кадастр</Name><INN>7701234567</INN>"
              "<RegDate>2007-06-05</RegDate><Email>mail@x.ru</Email><Location><Region>77</Region>"
              "<XMLTextAddr>г. Москва</XMLTextAddr></Location></Organization>"},
        Shape{"PositionInObject",
              "PositionInObject/Levels",
              {{u8("1"), u8("Антресоль"), u8("План 1"),
                u8("<Position NumberOnPlan=\"3\"><Plans><Plan Name=\"p.jpg\" Scale=\"100\"/></Plans></Position>")}},
              "<Levels><Level Number=\"1\" Type=\"10\"><Position NumberOnPlan=\"3\"><Plans><Plan Name=\"p.jpg\" "
              "Scale=\"100\"/></Plans><XMLText>План 1</XMLText></Position></Level></Levels>"},
        Shape{"PositionInObject",
              "PositionInObject/Position/Plans",
              {{u8("a.jpg"), u8("200")}, {u8("b.jpg"), u8("500")}},
              "<Position><Plans><Plan Name=\"a.jpg\" Scale=\"200\"/><Plan Name=\"b.jpg\" Scale=\"500\"/></Plans>"
              "</Position>"},
        Shape{"Position",
              "Position/Plans",
              {{u8("a.jpg"), u8("200")}},
              "<Plans><Plan Name=\"a.jpg\" Scale=\"200\"/></Plans>"},
        Shape{"Applied_Document",
              "Applied_Document/Images",
              {{u8("scan.jpg"), u8("http://x.ru/scan.jpg")}},
              "<Images><Image Name=\"scan.jpg\" URL=\"http://x.ru/scan.jpg\"/></Images>"},
        Shape{"Applied_Document",
              "Applied_Document/AppliedFiles",
              {{u8("01"), u8("plan.zip")}},
              "<AppliedFiles><AppliedFile type=\"01\" name=\"plan.zip\"/></AppliedFiles>"}),
    [](const ::testing::TestParamInfo<Shape>& i) { return "case" + std::to_string(i.index); });

TEST(RecordBuild, BlankTablesWriteNothingAlsoWhenMandatory)
{
    test::OpenedRecord o;
    o.fromField("Position");
    o.type("Position/@NumberOnPlan", "5");
    // A cell with "-" counts as blank just like an empty one. Both rows consist of such cells
    // only, so there is no row to write, and the table's own <Plans> must not be left behind
    // either.
    o.fillTable("Position/Plans", {{u8("-"), u8("")}, {u8(""), u8("-")}});
    const QString text = built(*o.record);
    // The whole text is compared, because a search for a piece would miss a stray empty element.
    EXPECT_EQ(text.trimmed(), u8("<Position NumberOnPlan=\"5\"/>"));
}

// ---- The node of a path --------------------------------------------------------------------

TEST(MakeNodeForPath, FieldModeStripsTheRecordKeyAndReusesTheFirstElement)
{
    platform::XmlDocument doc = platform::XmlDocument::create();
    // The root has to exist beforehand: MakeFieldNode works below the node it is given.
    platform::XmlNode root = doc.node().appendElement(u8("Document"));
    struct Case {
        const char* key;
        const char* path;
        const char* element; // the node's own name; empty for none
    };
    for (const Case& c : {
             Case{"Document", "Document", "Document"},
             Case{"Document", "Other", ""},
             Case{"InputData/Documents/Document", "InputData/Documents/Document/Name", "Name"},
             Case{"Document", "Document/Duration/Started", "Started"},
             Case{"Document", "Document/Duration/@Kind", "Duration"},
         }) {
        // The key is taken off the front of the path and the rest is walked from the root, adding
        // steps that are missing. With the key "InputData/Documents/Document", the path ending in
        // "/Name" leaves just "Name". A path equal to the key gives the root itself, and one that
        // does not start with the key gives a null node. An "@" step adds no element: the caller
        // gets the element that is to carry the attribute.
        const platform::XmlNode node = MakeFieldNode(root, u8(c.key), u8(c.path));
        EXPECT_EQ(node.isNull() ? QString() : node.name(), u8(c.element)) << c.path;
    }
    // The same path reaches the same element; a shared step is made once.
    EXPECT_EQ(MakeFieldNode(root, u8("Document"), u8("Document/Duration/Started")),
              root.firstChildElement(u8("Duration")).firstChildElement(u8("Started")));
    // The cases share one document, so this text shows what all of them left: "Other" added
    // nothing, and "@Kind" reused the <Duration> made for "Started" without setting an attribute.
    EXPECT_EQ(doc.toString().trimmed(), u8("<Document><Name/><Duration><Started/></Duration></Document>"));
}

TEST(MakeNodeForPath, CellModeMakesARowElementPerRowAndStaysInsideItsTable)
{
    platform::XmlDocument doc = platform::XmlDocument::create();
    platform::XmlNode root = doc.node().appendElement(u8("Position"));
    const platform::XmlNode table = root.appendElement(u8("Plans"));
    // A record grafted earlier holds elements of the same names; rows never go into it.
    platform::XmlNode nested = root.appendElement(u8("Level")).appendElement(u8("Position"));
    // This branch ends in the same Position/Plans/Plan as the rows' path, so a search by name
    // alone could end up in it.
    nested.appendElement(u8("Plans")).appendElement(u8("Plan"));
    QSet<platform::XmlNode> grafted{nested};
    // The scope ties the cells to one table element and names the grafted records to keep out of;
    // its flag tells whether a cell continues a row.
    CellScope scope{table, false, &grafted};
    for (const char* name : {"a.jpg", "b.jpg"}) {
        // False starts a row: the next call makes a new <Plan>. It is set to true before the
        // second cell, which then goes to the <Plan> made last. Without that change "@Scale" would
        // get a <Plan> of its own, apart from its name.
        scope.continuation = false;
        platform::XmlNode cell = MakeCellNode(scope, u8("Position/Plans/Plan/@Name"));
        ASSERT_FALSE(cell.isNull());
        cell.setAttribute(u8("Name"), u8(name));
        scope.continuation = true;
        MakeCellNode(scope, u8("Position/Plans/Plan/@Scale")).setAttribute(u8("Scale"), u8("100"));
    }
    // Two rows give two elements inside the outer <Plans>, and the <Plan> in the grafted record is
    // still bare.
    EXPECT_EQ(doc.toString().trimmed(),
              u8("<Position><Plans><Plan Name=\"a.jpg\" Scale=\"100\"/><Plan Name=\"b.jpg\" Scale=\"100\"/></Plans>"
                 "<Level><Position><Plans><Plan/></Plans></Position></Level></Position>"));
}

// ---- Copies ----------------------------------------------------------------------------------

TEST(RecordBuild, NoBuiltInKindAllowsASecondCopy)
{
    // The build reads copy 1: a second copy would write over it at the same paths.
    const RecordKindTable kinds = recordKindTable(false);
    // On an empty table the loop below would check nothing and pass.
    ASSERT_GT(kinds.size(), 0);
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_FALSE(kinds.severalCopies.value(i)) << kinds.key[i].toStdString();
}

} // namespace
} // namespace kvx::nested_editor::records
