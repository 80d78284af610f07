// The parameters of the electronic document's file taken from the settings fields, and the
// column limits of the source-data tables, on the built-in definitions.

#include "builtin_project_fixture.h"

#include "project/xml_parameters.h"

using namespace kvx;
using namespace kvx::test;
using project::XmlFileParameters;

namespace {

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class XmlParameters : public ProjectTest {};

} // namespace

TEST_F(XmlParameters, Version06HasOnlyTheUniqueNameAndTheActPrefix)
{
    open(6);
    set("МПГУИД", "1");
    set("МПXMLАктПрефикс", "  act1 ");
    // All seven members are filled with stale values first, so the comparison below shows that the
    // call overwrites each of them. Under version 06 the four texts without a field must come back
    // empty and the last flag false, rather than keep "x" or true.
    project::xmlFileParameters() = {true, "x", "x", "x", "x", "x", true};
    project::запомнитьПараметрыXML();
    EXPECT_EQ(project::xmlFileParameters(), (XmlFileParameters{true, "", "act1", "", "", "", false}));

    set("МПГУИД", "0");
    // Only the field behind the flag has changed since the last call, so the stored parameters
    // have to be read again to turn from true to false.
    project::запомнитьПараметрыXML();
    EXPECT_FALSE(project::xmlFileParameters().XmlUniqueName);
}

TEST_F(XmlParameters, Version02ReadsAllSevenFields)
{
    open(2);
    set("МПГУИД", "1");
    set("МПXMLПрефикс", " GUOKS2 ");
    set("МПXMLАктПрефикс", "act");
    set("МПXMLДата", " 01.02.2017");
    set("МПXMLОтправитель", "0123 ");
    set("МПXMLДатаУказ", "1");
    // The values carry blanks before, after or on both sides, and come back trimmed. The recipient
    // was never set, hence the empty fifth member, while the sender "0123" keeps its leading zero
    // because it is handled as text.
    EXPECT_EQ(project::readXmlFileParameters(doc()),
              (XmlFileParameters{true, "GUOKS2", "act", "01.02.2017", "", "0123", true}));
}

TEST_F(XmlParameters, TheRecipientIsStoredAsItsRegionCode)
{
    open(2);
    const QString adygea =
        QStringLiteral("Управление Федеральной службы государственной регистрации, кадастра и картографии по "
                       "Республике Адыгея");
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {adygea, "051309001000"},
        {"  " + adygea + " ", "051309001000"},
        {"051309001000", "051309001000"},
        {"051309001000 - " + adygea, "051309001000"},
        {adygea.toUpper() + " (051309001000)", "051309001000"},
        {" Моё управление ", "Моё управление"}, // no row: kept as typed, trimmed
        {"\tкод ", "\tкод"},                    // only blanks are trimmed
        {"", ""},
    };
    // One open document serves all the rows, each overwriting the recipient typed before it. A
    // name, a code, or both joined in either order end as the code 051309001000.
    for (const auto& c : cases) {
        set("МПXMLПолучатель", c.typed);
        EXPECT_EQ(project::readXmlFileParameters(doc()).XmlRecipientCode, c.stored) << c.typed.toStdString();
    }
}

TEST_F(XmlParameters, ColumnLimitsOfTheSourceDataTables)
{
    // `before` is the column count given to the table and `after` the count left by the call with
    // false. The limit only cuts: under version 02 a table of 20 columns drops to 17, while one of
    // 12 stays at 12.
    const struct {
        int version;
        const char* table;
        int before;
        int after;
    } cases[] = {
        {2, "ИДДокументы", 20, 17}, {2, "ИДДокументы", 12, 12}, {6, "ИДДокументы", 20, 20},
        {3, "ИДДокументы", 20, 20}, {6, "ИДГеоОснова", 12, 9},  {6, "ИДГеоОснова", 9, 9},
    };
    for (const auto& c : cases) {
        open(c.version);
        document::FlexGrid& g = grid(c.table);
        g.setCols(c.before);
        // With true the count must not change, which also means that the call with false below
        // still starts from `before`.
        project::SetTableColumnsByVersion(true);
        EXPECT_EQ(g.cols(), c.before);
        project::SetTableColumnsByVersion(false);
        EXPECT_EQ(g.cols(), c.after) << c.table << " under " << c.version;
    }
    // Version 02 has no geodetic basis table: nothing to cut, nothing fails.
    open(2);
    // A negative number means that the name is unknown to the definitions in force; it is the
    // premise of the call that follows.
    EXPECT_LT(defs().НомерЗакладки("ИДГеоОснова"), 0);
    project::SetTableColumnsByVersion(false);
}
