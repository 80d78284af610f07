// The right holders of a declaration from the customer: persons and organisations of the
// customer record in each version with the SNILS flag on and off, the version-02 customer
// fields, and tables that only grow.

#include "calculated_fixture.h"

#include "calculated-fields/declaration.h"

using kvx::test::CalculatedTest;
namespace cf = kvx::calculated_fields;

namespace declaration_holder_test {

QString t8(const char* s)
{
    return QString::fromUtf8(s);
}

// Slot %1 takes the SNILS flag and %2 the element that names the document. The record holds a
// SNILS as well as a document and an address, so what reaches the row depends on the flag and not
// on missing data.
const char* const PersonXml =
    "<Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName><Patronymic>Иванович</Patronymic>"
    "<GroupSnils><XMLTextNode>%1</XMLTextNode><SNILS>123-456-789 01</SNILS>"
    "<Document>%2<Series>45 01</Series><Number>123456</Number><Date>2001-02-03</Date>"
    "<IssueOrgan>ОВД Арбат</IssueOrgan></Document>"
    "<Address><PostalCode>119002</PostalCode><Region>77!Москва</Region><City Name=\"Москва\" Type=\"г\"/>"
    "<Street Name=\"Арбат\" Type=\"ул\"/><Level1 Value=\"5\" Type=\"д\"/><Level2 Value=\"9\" Type=\"к\"/>"
    "<Level3 Value=\"2\" Type=\"стр\"/><Apartment Value=\"12\" Type=\"кв\"/></Address></GroupSnils></Person>";

// There is no flag here: the same record goes into each version, so differences between the
// expected rows come from the version. Its location has a Level2 but no Level3, unlike the
// person's address.
const char* const OrganisationXml =
    "<Organization><Name>ООО Ромашка</Name><OGRN>1027700000001</OGRN><INN>7701000001</INN><Country>Россия</Country>"
    "<RegDate>2010-03-05</RegDate><RegNumber>РН-1</RegNumber><Location><PostalCode>101000</PostalCode>"
    "<XMLTextAddr>Москва, Мясницкая, 1</XMLTextAddr><Region>77!Москва</Region><City Name=\"Москва\" Type=\"г\"/>"
    "<Locality Value=\"Вешки\" Type=\"п\"/><Street Name=\"Мясницкая\" Type=\"ул\"/><Level1 Value=\"1\" Type=\"д\"/>"
    "<Level2 Value=\"2\" Type=\"к\"/></Location><Email>info@example.ru</Email></Organization>";

// A test calls start to open a fresh project with one declaration, fill to run the computation on
// it and row to read a holder table back. start has to come first, because the other two work on
// the project it opened.
class DeclarationHolder : public CalculatedTest {
protected:
    // A null record leaves the XML field as the opened project has it, which the version-02 test
    // relies on. An empty string that is not null is still written.
    static void start(int version, const QString& record = {})
    {
        open(version);
        addCopy(t8("Декларация"));
        if (!record.isNull())
            set(t8("ТЛЗаказчикXML"), record);
    }
    static void fill() { cf::FillDeclarationHolderFromCustomerXml(doc(), 0); }
    // A row of a holder table from column 0 on.
    static QStringList row(const char* table, int r)
    {
        const kvx::document::FlexGrid& g = grid(t8(table));
        QStringList cells;
        // Reading the full width makes a comparison fail on a stray value or a changed column
        // count too: the expected lists have 17 cells for a person and 18 for an organisation.
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        return cells;
    }
    static QString person(const char* flag, const char* documentName = "<Name>Паспорт</Name>")
    {
        // arg with two arguments replaces both slots in one pass, so a percent sign in the flag
        // would not be taken for the second slot.
        return t8(PersonXml).arg(t8(flag), t8(documentName));
    }
};

TEST_F(DeclarationHolder, PersonsWithTheSnilsFlagOnAndOffInEachVersion)
{
    const QStringList names = {t8("1"), t8("Иванов"), t8("Иван"), t8("Иванович")};
    // Columns 0 to 4 are the row number, the three names and the SNILS. The twelve blanks after
    // them say that the document and the address of the record are left out.
    const QStringList withSnils = names + QStringList{t8("123-456-789 01")} + QStringList(12);
    // With the flag off column 4 stays blank. Column 5 joins the document's name, series and
    // number, column 6 the date turned from 2001-02-03 into 03.02.2001 and the issuing body.
    // "77!Москва" loses its code, and names and values are followed by their type. Column 14 shows
    // Level3 as "2 стр"; the "9 к" of Level2 appears nowhere.
    const QStringList withDocument = names
                                     + QStringList{QString(),
                                                   t8("Паспорт 45 01 123456"),
                                                   t8("03.02.2001 ОВД Арбат"),
                                                   t8("119002"),
                                                   t8("Москва"),
                                                   t8("Москва г"),
                                                   QString(),
                                                   QString(),
                                                   t8("Арбат ул"),
                                                   t8("5 д"),
                                                   t8("2 стр"),
                                                   t8("12 кв"),
                                                   QString()};
    for (const int version : {3, 6, 33}) {
        // Four spellings count as on, -1 among them.
        for (const char* flag : {"да", "Истина", "1", "-1"}) {
            SCOPED_TRACE(::testing::Message() << version << " " << flag);
            // The project is reopened for each flag, because rows from an earlier round would stay
            // in the table and row 1 would show the old holder.
            start(version, t8("<Clients>") + person(flag) + t8("</Clients>"));
            fill();
            EXPECT_EQ(row("ФизЛицо", 1), withSnils);
        }
        for (const char* flag : {"нет", ""}) {
            SCOPED_TRACE(::testing::Message() << version << " " << flag);
            start(version, t8("<Clients>") + person(flag) + t8("</Clients>"));
            fill();
            EXPECT_EQ(row("ФизЛицо", 1), withDocument);
        }
    }
    // A document kind by its code: the plain text of the generation's classifier.
    start(6, t8("<Clients>") + person("нет", "<CodeDocument>008001001000</CodeDocument>") + t8("</Clients>"));
    fill();
    // The code is replaced by its text, then series and number follow as for a document given by
    // name. value(5) gives an empty string if the row is too short, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(row("ФизЛицо", 1).value(5), t8("Паспорт гражданина Российской Федерации 45 01 123456"));
}

TEST_F(DeclarationHolder, OrganisationsByVersion)
{
    // Column 3, between the OGRN and the INN, stays blank in each version tested.
    const QStringList shortRow = {t8("1"),   t8("ООО Ромашка"), t8("1027700000001"),
                                  QString(), t8("7701000001"),  t8("Россия")};
    for (const int version : {3, 33}) {
        SCOPED_TRACE(version);
        start(version, t8("<Clients>") + t8(OrganisationXml) + t8("</Clients>"));
        fill();
        // The record also has a registration date, an address and an e-mail, yet columns 6 to 17
        // must stay blank in versions 03 and 33.
        EXPECT_EQ(row("ЮрЛицо", 1), shortRow + QStringList(12));
    }
    start(6, t8("<Clients>") + t8(OrganisationXml) + t8("</Clients>"));
    fill();
    // Version 06 continues the same six cells with twelve more: the date as 05.03.2010, the
    // registration number, the address as text and in parts, and the e-mail in column 17. Level2
    // fills column 16.
    EXPECT_EQ(row("ЮрЛицо", 1),
              shortRow
                  + QStringList({t8("05.03.2010"), t8("РН-1"), t8("101000"), t8("Москва, Мясницкая, 1"), t8("Москва"),
                                 t8("Москва г"), QString(), t8("Вешки п"), t8("Мясницкая ул"), t8("1 д"), t8("2 к"),
                                 t8("info@example.ru")}));
}

TEST_F(DeclarationHolder, RowsOnlyGrow)
{
    // Replacing "Иванов" also changes the patronymic, since "Иванович" begins with it: the second
    // person is Петров Иван Петрович. The SNILS stays the same for both, so a holder matched by
    // SNILS alone would be lost. The third person has a blank family name and must give no row.
    start(6, t8("<Clients>") + person("да") + person("да").replace(t8("Иванов"), t8("Петров"))
                 + t8("<Person><FamilyName> </FamilyName></Person></Clients>"));
    // A listed holder with something in column 16, and an empty row after it.
    setRows(t8("ФизЛицо"),
            {{t8("Иванов"), t8("Иван"), t8("Иванович"), t8("123-456-789 01"), QString(), QString(), QString(),
              QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), t8("a@b.ru")},
             {}});
    // The second run must find both customers listed already and add nothing.
    fill();
    fill();
    // Иванов is recognised in row 1 and not added again. Петров is appended as row 3, although row
    // 2 is blank.
    EXPECT_EQ(columnTexts(t8("ФизЛицо"), 1), (QStringList{t8("Иванов"), QString(), t8("Петров")}));
    // The blank row is numbered as well, so the column has no gap.
    EXPECT_EQ(columnTexts(t8("ФизЛицо"), 0), (QStringList{t8("1"), t8("2"), t8("3")}));
    // Column 16 is blank in a row made from a SNILS, so the text survives only if the listed row
    // is left alone.
    EXPECT_EQ(grid(t8("ФизЛицо")).textMatrix(1, 16), t8("a@b.ru"));

    // The only data row empty: the customer ends up in row 1.
    start(6, t8("<Clients>") + person("да") + t8("</Clients>"));
    fill();
    // One text in the column means that the blank row was used and none appended, in contrast to
    // the blank row 2 above.
    EXPECT_EQ(columnTexts(t8("ФизЛицо"), 1), QStringList{t8("Иванов")});
    EXPECT_EQ(grid(t8("ФизЛицо")).textMatrix(1, 0), t8("1"));

    // A record that is not XML, or empty, changes nothing.
    for (const char* broken : {"", "<Clients><Person>", "Иванов"}) {
        start(6, t8(broken));
        fill();
        // Two rows are the heading and the single blank data row of a fresh table.
        EXPECT_EQ(grid(t8("ФизЛицо")).rows(), 2) << broken;
        EXPECT_EQ(grid(t8("ФизЛицо")).textMatrix(1, 1), QString()) << broken;
    }
}

TEST_F(DeclarationHolder, CustomerFieldsOfVersionTwo)
{
    // One customer of each kind with the values expected in both tables and in the fields around
    // them. The last member says whether the surname in ЗакФамилия is to reach ДПФЛФам.
    const struct {
        const char* kind;
        const char* name;
        QStringList person;       // ФизЛицо row 1, columns 1 to 4
        QStringList organisation; // ЮрЛицо row 1, columns 1, 2 and 5
        const char* federation;
        const char* authority;
        bool representative;
    } cases[] = {
        {"Физическое лицо",
         "Иванов",
         {t8("Иванов"), QString(), QString(), t8("СНИЛС 1")},
         {QString(), QString(), QString()},
         "",
         "",
         false},
        {"Физическое лицо",
         " Иванов Иван  Иванович ",
         {t8("Иванов"), t8("Иван"), t8("Иванович"), t8("СНИЛС 1")},
         {QString(), QString(), QString()},
         "",
         "",
         false},
        {"Юридическое лицо",
         "ООО Ромашка",
         QStringList(4),
         {t8("ООО Ромашка"), t8("СНИЛС 1"), t8("Франция")},
         "",
         "",
         true},
        {"Орган государственной власти, орган местного самоуправления",
         "Минобороны РФ",
         QStringList(4),
         {QString(), QString(), QString()},
         "РФ",
         "",
         true},
        {"Орган государственной власти, орган местного самоуправления",
         "Администрация района",
         QStringList(4),
         {QString(), QString(), QString()},
         "",
         "Администрация района",
         true},
        {"", "Иванов", QStringList(4), {QString(), QString(), QString()}, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.name);
        // No record is passed, so the holder has to come from the customer fields set next. ДРФИмя
        // is emptied first, so a text found in it later was put there by the fill.
        start(2);
        set(t8("ДРФИмя"), QString());
        set(t8("ЗакТип"), t8(c.kind));
        set(t8("ЗакНаим"), t8(c.name));
        set(t8("ЗакСНИЛС"), t8("СНИЛС 1"));
        set(t8("ЗакСтрана"), t8("Франция"));
        set(t8("ЗакФамилия"), t8(" Сидоров "));
        fill();
        // The name is split at blanks, and doubled or outer blanks give no empty parts: " Иванов
        // Иван  Иванович " fills three columns, while "Иванов" alone leaves columns 2 and 3 blank.
        EXPECT_EQ(row("ФизЛицо", 1).mid(1, 4), c.person);
        const QStringList org = row("ЮрЛицо", 1);
        // ЗакСНИЛС goes to column 2 for an organisation, but to column 4 of the other table for a
        // person. The country is expected for the organisation and not for the person or the
        // authorities.
        EXPECT_EQ((QStringList{org[1], org[2], org[5]}), c.organisation);
        // "Минобороны РФ" sets ДРФ to "РФ" and leaves ДРФИмя blank; "Администрация района" does
        // the reverse and is kept whole.
        EXPECT_EQ(get(t8("ДРФ")), t8(c.federation));
        EXPECT_EQ(get(t8("ДРФИмя")), t8(c.authority));
        // The surname is set with blanks around it and expected without them. For a natural person
        // the field stays blank.
        EXPECT_EQ(get(t8("ДПФЛФам")), c.representative ? t8("Сидоров") : QString());
    }
}

} // namespace declaration_holder_test
