// The tables of an opened record filled from its text, on the built-in tables.

#include "nested-editor/records/record_tables_fill.h"

#include "document/flex_grid.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/opened_record.h"
#include "nested-editor/records/record_save.h"
#include "project/record_text.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace kvx::nested_editor::records {
namespace {

using Rows = QList<QStringList>;

// One record text and the rows it must give in one table. The text is handed over as that of a
// field, so a case goes through the opening of a record and not the filling alone.
struct TableCase {
    // The words shown on failure, as the test itself is named by its index alone, such as case3.
    const char* what;
    // The kind picks the built-in tables and need not be the root element: "Clients2017" reads a
    // text whose root is "Clients", and its organisations have 10 columns where those of "Clients"
    // have 5.
    const char* kind;
    const char* text;
    // The path from the record's root element to the table. It may end at the element around the
    // rows, as "Document/AppliedFiles", or at the repeated row element itself, as
    // "Clients/Person".
    const char* table;
    // In tables with a nested record the last cell is that record's XML, beside a cell with its
    // display text; in the row of a person without one, both are blank. Cells with nothing in the
    // text still have to be listed here as blank.
    Rows rows; // the data rows, cells from column 1 on
};

class TableFilling : public ::testing::TestWithParam<TableCase> {};

// The cases share no state: each run opens a record of its own. The rows are compared as one list,
// so a row too many or out of order fails like a wrong cell.
TEST_P(TableFilling, OneGridRowPerRowElement)
{
    const TableCase& c = GetParam();
    Opened o;
    o.fromField(c.kind, q(c.text));
    // Checked first and fatally: a text that could not be read would otherwise show up as wrong
    // rows, or might pass unnoticed where a single blank row is expected, as for "<Documents/>".
    ASSERT_FALSE(o.record->recordDamaged()) << c.what;
    EXPECT_EQ(o.rows(c.table), c.rows) << c.what;
}

// Persons of a customers record: the second has no identifying data, the third has it with a
// display text of its own.
const char* const Persons =
    "<Clients><Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName><Patronymic>Ильич</Patronymic>"
    "<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>112-233-445 95</SNILS></GroupSnils></Person>"
    "<Person><FamilyName>Петров</FamilyName><FirstName>Пётр</FirstName></Person>"
    "<Person><FamilyName>Сидоров</FamilyName><FirstName>Сидор</FirstName>"
    "<GroupSnils><SNILS>987-654-321 00</SNILS><XMLText>СНИЛС 987-654-321 00</XMLText></GroupSnils></Person>"
    "</Clients>";

// A stored XMLText wins as the display text; otherwise the texts of the nested elements are
// joined, "Паспорт" and "77" giving "Паспорт, 77". A lone "-" or nothing at all gives "добавлены
// сведения". Codes are shown through their classifier, Kind 01 as "Образ документа"; an unknown
// one such as 77 leaves the cell blank but keeps the row. The date 2016-05-17 is shown as
// 17.05.2016. An empty table still has one blank data row. Test names carry the case's index, so a
// case put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    BuiltInTables, TableFilling,
    ::testing::Values(
        TableCase{"attributes, a classifier code and a miss, a file name as stored",
                  "Document",
                  "<Document><AppliedFiles><AppliedFile Kind=\"01\" Name=\"a.pdf\"/>"
                  "<AppliedFile Kind=\"77\" Name=\"b.pdf\"/><AppliedFile Name=\"c.pdf\"/></AppliedFiles></Document>",
                  "Document/AppliedFiles",
                  {{q("Образ документа"), q("a.pdf")}, {q(""), q("b.pdf")}, {q(""), q("c.pdf")}}},
        TableCase{"grafted documents: display texts made from their XML",
                  "Documents",
                  "<Documents><Document><Name>Паспорт</Name><Number>77</Number></Document>"
                  "<Document><Name>-</Name></Document></Documents>",
                  "Documents",
                  {{q("Паспорт, 77"), q("<Document><Name>Паспорт</Name><Number>77</Number></Document>")},
                   {q("добавлены сведения"), q("<Document><Name>-</Name></Document>")}}},
        TableCase{
            "one record per row element, a stored display text winning",
            "Requests_GZK_Realty",
            "<Requests_GZK_Realty><ReqДокументы><Applied_Document><Name>Схема</Name><XMLText>Схема 1</XMLText>"
            "</Applied_Document></ReqДокументы><ReqДокументы><Applied_Document><Name>План</Name>"
            "</Applied_Document></ReqДокументы></Requests_GZK_Realty>",
            "Requests_GZK_Realty/ReqДокументы",
            {{q("Схема 1"), q("<Applied_Document><Name>Схема</Name><XMLText>Схема 1</XMLText></Applied_Document>")},
             {q("План"), q("<Applied_Document><Name>План</Name></Applied_Document>")}}},
        TableCase{"a row element and a cell of the same name",
                  "Requests_GZK_Realty",
                  "<Requests_GZK_Realty><Current_Changes><Cur_Change><Cur_Change>284001000000</Cur_Change>"
                  "<Cur_Change_Text>Площадь</Cur_Change_Text><Text_Old>40</Text_Old><Text_New>41</Text_New>"
                  "</Cur_Change></Current_Changes></Requests_GZK_Realty>",
                  "Requests_GZK_Realty/Current_Changes",
                  {{q("Общие сведения об объекте недвижимости (площадь)"), q("Площадь"), q("40"), q("41")}}},
        TableCase{"images by attribute",
                  "Applied_Document",
                  "<Applied_Document><Images><Image Name=\"1.jpg\" URL=\"http://x/1\"/><Image URL=\"http://x/2\"/>"
                  "</Images></Applied_Document>",
                  "Applied_Document/Images",
                  {{q("1.jpg"), q("http://x/1")}, {q(""), q("http://x/2")}}},
        TableCase{"applied files of an applied document",
                  "Applied_Document",
                  "<Applied_Document><AppliedFiles><AppliedFile type=\"02\" name=\"m.xml\"/></AppliedFiles>"
                  "</Applied_Document>",
                  "Applied_Document/AppliedFiles",
                  {{q("Файл межевого плана (GKUZU)"), q("m.xml")}}},
        // A person without identifying data keeps its row, and the next SNILS stays with its
        // person; the top-level flag is not part of the display text.
        TableCase{
            "persons with and without their nested record",
            "Clients",
            Persons,
            "Clients/Person",
            {{q("Иванов"), q("Иван"), q("Ильич"), q("112-233-445 95"),
              q("<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>112-233-445 95</SNILS></GroupSnils>")},
             {q("Петров"), q("Пётр"), q(""), q(""), q("")},
             {q("Сидоров"), q("Сидор"), q(""), q("СНИЛС 987-654-321 00"),
              q("<GroupSnils><SNILS>987-654-321 00</SNILS><XMLText>СНИЛС 987-654-321 00</XMLText></GroupSnils>")}}},
        TableCase{"organisations, their kind a code",
                  "Clients",
                  "<Clients><Organization><XMLText>2</XMLText><Name>ООО «Дом»</Name><INN>7701234567</INN>"
                  "<OGRN>1027700000000</OGRN><Country>Россия</Country></Organization>"
                  "<Organization><XMLText>9</XMLText><Name>Фирма</Name></Organization></Clients>",
                  "Clients/Organization",
                  {{q("Российское юридическое лицо"), q("ООО «Дом»"), q("7701234567"), q("1027700000000"), q("Россия")},
                   {q(""), q("Фирма"), q(""), q(""), q("")}}},
        TableCase{"organisations of 2017: a date, an address with its text, one without",
                  "Clients2017",
                  "<Clients><Organization><XMLText>4</XMLText><Name>Firm</Name><RegNumber>R1</RegNumber>"
                  "<RegDate>2016-05-17</RegDate><Email>f@x.ru</Email><Location><Region>77</Region>"
                  "<XMLTextAddr>г. Москва</XMLTextAddr></Location></Organization>"
                  "<Organization><Name>Вторая</Name><Location><Region>50</Region><City>Химки</City></Location>"
                  "</Organization><Organization><Name>Третья</Name></Organization></Clients>",
                  "Clients/Organization",
                  {{q("Иностранное юридическое лицо"), q("Firm"), q(""), q(""), q(""), q("R1"), q("17.05.2016"),
                    q("г. Москва"), q("f@x.ru"),
                    q("<Location><Region>77</Region><XMLTextAddr>г. Москва</XMLTextAddr></Location>")},
                   {q(""), q("Вторая"), q(""), q(""), q(""), q(""), q(""), q("50, Химки"), q(""),
                    q("<Location><Region>50</Region><City>Химки</City></Location>")},
                   {q(""), q("Третья"), q(""), q(""), q(""), q(""), q(""), q(""), q(""), q("")}}},
        TableCase{"plans of a position in the object",
                  "PositionInObject",
                  "<PositionInObject><Position><Plans><Plan Name=\"p1.jpg\" Scale=\"200\"/>"
                  "<Plan Name=\"p2.jpg\" Scale=\"500\"/></Plans></Position></PositionInObject>",
                  "PositionInObject/Position/Plans",
                  {{q("p1.jpg"), q("200")}, {q("p2.jpg"), q("500")}}},
        TableCase{"levels, one without its position",
                  "PositionInObject",
                  "<PositionInObject><Levels><Level Number=\"1\" Type=\"10\"/>"
                  "<Level Number=\"2\" Type=\"02\"><Position NumberOnPlan=\"5\"><Plans><Plan Name=\"e.jpg\"/></Plans>"
                  "</Position></Level></Levels></PositionInObject>",
                  "PositionInObject/Levels",
                  {{q("1"), q("Антресоль"), q(""), q("")},
                   {q("2"), q("Мансарда"), q("добавлены сведения"),
                    q("<Position NumberOnPlan=\"5\"><Plans><Plan Name=\"e.jpg\"/></Plans></Position>")}}},
        TableCase{"plans of a position",
                  "Position",
                  "<Position NumberOnPlan=\"12\"><Plans><Plan Name=\"plan1.jpg\" Scale=\"200\"/></Plans></Position>",
                  "Position/Plans",
                  {{q("plan1.jpg"), q("200")}}},
        TableCase{
            "three declarants of a statement",
            "StatementGKN",
            "<StatementGKN><Declarants><Declarant><GKN1:Person><GKN1:FamilyName>Иванов</GKN1:FamilyName>"
            "</GKN1:Person><XMLText>Иванов И.</XMLText></Declarant><Declarant><GKN1:Organization>"
            "<GKN1:Name>ООО</GKN1:Name></GKN1:Organization></Declarant><Declarant/></Declarants>"
            "</StatementGKN>",
            "StatementGKN/Declarants",
            {{q("Иванов И."), q("<Declarant><GKN1:Person><GKN1:FamilyName>Иванов</GKN1:FamilyName></GKN1:Person>"
                                "<XMLText>Иванов И.</XMLText></Declarant>")},
             {q("ООО"), q("<Declarant><GKN1:Organization><GKN1:Name>ООО</GKN1:Name></GKN1:Organization></Declarant>")},
             {q("добавлены сведения"), q("<Declarant/>")}}},
        TableCase{"applied documents of a statement",
                  "StatementGKN",
                  "<StatementGKN><AppliedDocuments><AppliedDocument><Doc4:Name>Акт</Doc4:Name></AppliedDocument>"
                  "</AppliedDocuments></StatementGKN>",
                  "StatementGKN/AppliedDocuments",
                  {{q("Акт"), q("<AppliedDocument><Doc4:Name>Акт</Doc4:Name></AppliedDocument>")}}},
        TableCase{"a table element without children fills nothing",
                  "Documents",
                  "<Documents/>",
                  "Documents",
                  {{q(""), q("")}}}),
    [](const ::testing::TestParamInfo<TableCase>& i) { return "case" + std::to_string(i.index); });

// A table that held more rows than the record has keeps the others as they were; a column path
// made of alternatives or with a source-document prefix reads the first alternative alone.
TEST(TableFill, FewerRowElementsLeaveTheOtherRows)
{
    Opened o;
    // Opened with no persons, so the rows met by the later fill are those put in by hand.
    o.fromField("Clients", q("<Clients/>"));
    document::FlexGrid* grid = o.grid("Clients/Person");
    ASSERT_NE(grid, nullptr);
    // Data rows start at 1, so 4 rows make the three data rows 1 to 3, which the loop marks "было
    // 1" to "было 3".
    grid->setRows(4);
    for (int r = 1; r < 4; ++r)
        grid->setTextMatrix(r, 1, q("было %1").arg(r));
    // The new text is parsed apart from the record and handed to the fill directly. Opening it in
    // a new record would start from another grid, and the leftover rows could not be seen.
    const project::Fragment f = project::Fragment::parseRecord(
        q("<Clients><Person><FamilyName>Новиков</FamilyName></Person></Clients>"), q("Clients"));
    // The fill takes the table by its row number in the record, looked up here from the same path
    // that finds the grid.
    const int row = o.record->НомерЗакладки(q("Clients/Person"));
    FillTableField(*o.record, row, f.root().firstChildElement(), f.root());
    // The fill writes the rows it has elements for and does not shrink the grid: one person goes
    // into row 1 over "было 1", rows 2 and 3 keep their marks. Whoever fills a grid again from a
    // shorter record has to clear it first if the old rows must go.
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->textMatrix(1, 1), q("Новиков"));
    EXPECT_EQ(grid->textMatrix(2, 1), q("было 2"));
    EXPECT_EQ(grid->textMatrix(3, 1), q("было 3"));
}

TEST(TableFill, ElementsAtPath)
{
    // Two elements named B and one GKN1:B between them, each with a C inside, so the result shows
    // which parents the path goes through.
    const project::Fragment f =
        project::Fragment::parse(q("<A><B><C>1</C><C>2</C></B><GKN1:B><C>3</C></GKN1:B><B><C>4</C></B></A>"), false);
    QStringList texts;
    // Each step follows every matching element, not the first alone, and the hits come in document
    // order: 1 and 2 from the first B, 4 from the last. The 3 is left out because GKN1:B is
    // compared with its prefix and is not B.
    for (const platform::XmlNode& n : elementsAtPath(f.root(), q("A/B/C")))
        texts << n.text();
    EXPECT_EQ(texts, (QStringList{q("1"), q("2"), q("4")}));
    // The first step has to name the outermost element itself, so a path that begins below it
    // finds nothing.
    EXPECT_TRUE(elementsAtPath(f.root(), q("B/C")).isEmpty());
    // A path of one step gives that outermost element, once.
    EXPECT_EQ(elementsAtPath(f.root(), q("A")).size(), 1);
    // An empty step matches nothing. "A//C" does not search at any depth as it would in XPath, and
    // a slash at either end is not trimmed, so "A/" does not fall back to "A".
    for (const char* emptyStep : {"A//C", "A/", "/A"})
        EXPECT_TRUE(elementsAtPath(f.root(), q(emptyStep)).isEmpty()) << emptyStep;
}

// Every table shape read into its grid and built again gives the same text.
TEST(TableFill, ReadAndBuiltAgainToTheSameText)
{
    struct Trip {
        const char* kind;
        // Both the input and the expected output, so it has to be in the exact form the builder
        // writes. The first text of the filling cases would not do: it lacks Code_Document and
        // Number, which the builder adds as empty elements.
        const char* text;
    };
    // Each record as the builder writes it, its mandatory single fields empty elements.
    const Trip trips[] = {
        {"Document", "<Document><Code_Document/><Number/><AppliedFiles><AppliedFile Kind=\"01\" Name=\"a.pdf\"/>"
                     "<AppliedFile Kind=\"02\" Name=\"b.xml\"/></AppliedFiles></Document>"},
        {"Documents", "<Documents><Document><Name>Паспорт</Name><Number>1</Number></Document>"
                      "<Document><Number>2</Number></Document></Documents>"},
        {"Requests_GZK_Realty",
         "<Requests_GZK_Realty><SenderKod/><KindPersonal>Нет</KindPersonal><Organization_RR><Name_RR/>"
         "</Organization_RR><Paper/><Kind_Delivery/><Recipient/><ReqЗапрашДокумент/><ReqКолМеж/><ReqДокументы>"
         "<Applied_Document><Number>1</Number><XMLText>Договор</XMLText></Applied_Document></ReqДокументы>"
         "<Current_Changes><Cur_Change><Cur_Change>284001000000</Cur_Change><Cur_Change_Text>Площадь"
         "</Cur_Change_Text><Text_Old>10</Text_Old><Text_New>12</Text_New></Cur_Change></Current_Changes>"
         "</Requests_GZK_Realty>"},
        {"Applied_Document", "<Applied_Document><Code_Document/><Number/><Date/><IssueOrgan/><Images>"
                             "<Image Name=\"1.jpg\" URL=\"http://x/1\"/></Images><AppliedFiles>"
                             "<AppliedFile type=\"02\" name=\"m.xml\"/></AppliedFiles></Applied_Document>"},
        {"Clients", "<Clients><Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName>"
                    "<GroupSnils><SNILS>11223344595</SNILS><XMLText>11223344595</XMLText></GroupSnils></Person>"
                    "<Person><FamilyName>Петров</FamilyName><FirstName>Пётр</FirstName></Person>"
                    "<Organization><XMLText>2</XMLText><Name>ООО</Name><INN>7701234567</INN><OGRN/></Organization>"
                    "</Clients>"},
        {"Clients2017", "<Clients><Organization><XMLText>4</XMLText><Name>Firm</Name><RegDate>2016-05-17</RegDate>"
                        "<Email>f@x.ru</Email><Location><Region>77</Region><XMLTextAddr>г. Москва</XMLTextAddr>"
                        "</Location></Organization></Clients>"},
        {"PositionInObject", "<PositionInObject><XMLTextNode>Нет</XMLTextNode><Position><Plans>"
                             "<Plan Name=\"p1.jpg\" Scale=\"200\"/></Plans></Position><Levels>"
                             "<Level Number=\"1\" Type=\"10\"/><Level Number=\"2\" Type=\"02\">"
                             "<Position NumberOnPlan=\"5\"><XMLText>5</XMLText></Position></Level></Levels>"
                             "</PositionInObject>"},
        {"Position",
         "<Position NumberOnPlan=\"12\"><Plans><Plan Name=\"plan1.jpg\" Scale=\"200\"/></Plans></Position>"},
        {"StatementGKN",
         "<StatementGKN><Title><RecipientName/></Title><Type/><Statement><AdditionalDocument><NumberRegFolder/>"
         "</AdditionalDocument><StatementGKU><Delivery><OKUMFC><AdditionalCopy>Нет</AdditionalCopy></OKUMFC>"
         "</Delivery></StatementGKU></Statement><Declarants><Declarant><GKN1:Person><GKN1:FamilyName>Иванов"
         "</GKN1:FamilyName></GKN1:Person><XMLText>Иванов</XMLText></Declarant></Declarants><AppliedDocuments>"
         "<AppliedDocument><Doc4:Name>Акт</Doc4:Name><XMLText>Акт</XMLText></AppliedDocument></AppliedDocuments>"
         "<Consent><ProcessingPersonalData><XMLTextNode>Да</XMLTextNode></ProcessingPersonalData>"
         "<ConfirmationReliability><XMLTextNode>Да</XMLTextNode></ConfirmationReliability></Consent></StatementGKN>"},
    };
    // The texts go through the grids, so conversions have to run both ways: 2016-05-17 becomes
    // 17.05.2016 and then 2016-05-17 again, and a classifier code returns from its shown text. A
    // person without GroupSnils must not gain an empty one.
    for (const Trip& t : trips) {
        // A new record for each text, so rows left by one cannot reach the next.
        Opened o;
        o.fromField(t.kind, q(t.text));
        // The context takes the filled record, so it has to come after fromField(); it also
        // supplies the kind that storedRecordText needs for the final text.
        RecordSaveContext save(*o.record);
        // The strings are compared character by character, so the order of elements and attributes
        // counts, as does writing an empty element as "<Number/>". A loss in filling and one in
        // building look the same here; the filling cases above help to tell which side failed.
        EXPECT_EQ(storedRecordText(BuildRecordXml(save), save.kind), q(t.text)) << t.kind;
    }
}

} // namespace
} // namespace kvx::nested_editor::records
