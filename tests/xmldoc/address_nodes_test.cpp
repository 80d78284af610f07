/*
 * Exercises both directions of address handling: CleanAddressNodes fills a Location template from
 * a list of cell fields and drops what stays empty, and SerializeAddress writes such an element as
 * an Address text under other element names. The fixture puts a small set of type words in place,
 * builds the field list, parses a new template for each call and returns the resulting XML, so
 * that most cases come down to one string comparison. No document is shared between cases, so
 * their order does not matter.
 */
#include "export_fixture.h"
#include "platform/xml.h"
#include "xmldoc/address_nodes.h"

#include <gtest/gtest.h>

using kvx::platform::XmlDocument;
using kvx::platform::XmlNode;
using namespace kvx::xmldoc;

namespace {

// Two parents are wrapped around Location because cleaned() finds it as the first child of the
// root's first child, and because CleanAddressNodes may have to remove a parent.
const QString Template = "<Doc><Object>" + QString::fromUtf8(kvx::test::LocationTemplate) + "</Object></Doc>";

class AddressNodes : public testing::Test {
protected:
    // The field list of a cell: 17 fields, the named ones set.
    static QStringList fields(std::initializer_list<std::pair<int, QString>> set, int count = 17)
    {
        // Unnamed fields stay empty strings. An index in the set must be below count, since
        // parts[i] does not make the list longer.
        QStringList parts(count);
        for (const auto& [i, text] : set)
            parts[i] = text;
        return parts;
    }

    static QString cleaned(const QStringList& parts, const QString& xml = Template)
    {
        XmlDocument d = XmlDocument::parse(xml);
        XmlNode location = d.root().firstChildElement().firstChildElement();
        EXPECT_TRUE(CleanAddressNodes(location, parts, true));
        return location.toString();
    }

    // A new fixture object is made for each test, so the program-wide type words are swapped
    // before the test body and given back after it, even when an expectation fails.
    kvx::test::ScopedTypeWords typeWords_;
};

} // namespace

TEST_F(AddressNodes, PartsGoToTheirPlaces)
{
    // Field order is not element order: field 0 goes to Code_KLADR and field 1 to Code_OKATO, yet
    // OKATO is written first as in the template. "12 Д" ends in a type word and is split into Type
    // "д" and Value "12". "корп 2" has the word in front, so the value stays whole. "-" in field
    // 11 counts as empty, and Level3 goes.
    const QStringList full = fields({{0, "6500000100000"},
                                     {1, "64401000000"},
                                     {2, "693000"},
                                     {3, "Сахалинская обл"},
                                     {5, "Южно-Сахалинск г"},
                                     {7, "Ленина"},
                                     {8, "12 Д"},
                                     {9, "корп 2"},
                                     {10, "5 пом"},
                                     {11, "-"},
                                     {14, "примечание"},
                                     {15, "иное"},
                                     {16, "СНТ Ромашка"}});
    const QString head = "<Location><Code_OKATO>64401000000</Code_OKATO><Code_KLADR>6500000100000</Code_KLADR>"
                         "<Postal_Code>693000</Postal_Code><Region>65</Region>"
                         "<City Name=\"Южно-Сахалинск\" Type=\"г\"/><Street Name=\"Ленина\" Type=\"ул\"/>"
                         "<Level1 Type=\"д\" Value=\"12\"/><Level2 Type=\"корп\" Value=\"корп 2\"/>"
                         "<Apartment Type=\"пом\" Value=\"5\"/>";
    EXPECT_EQ(cleaned(full), head
                                 + "<Other>иное</Other><Note>примечание</Note><Name_consolidation>СНТ "
                                   "Ромашка</Name_consolidation></Location>");
    // Shorter lists are still read by position. Without field 16 Name_consolidation is removed,
    // and without field 15 Other is removed too, while Note, from field 14, stays.
    EXPECT_EQ(cleaned(full.mid(0, 16)), head + "<Other>иное</Other><Note>примечание</Note></Location>");
    EXPECT_EQ(cleaned(full.mid(0, 15)), head + "<Note>примечание</Note></Location>");
}

TEST_F(AddressNodes, TypeWordsAndRegions)
{
    // A text without a type word gets the first word of its list, so "Ленина" becomes "ул". A type
    // word at the end is matched whatever its case and written in its short form: "Улица" gives
    // "ул" and "Поселок городского типа" gives "пгт". "Аллея" has no shorter form in the list and
    // is written in lower case.
    const struct {
        // Index of the field that receives the text; it must stay below 15, the length of the
        // lists built from this table.
        int part;
        QString text;
        QString element; // what stands between Region and the rest
    } cases[] = {
        {7, "Ленина", "<Street Name=\"Ленина\" Type=\"ул\"/>"},
        {7, "Ленина Улица", "<Street Name=\"Ленина\" Type=\"ул\"/>"},
        {7, "Садовая Б-Р", "<Street Name=\"Садовая\" Type=\"б-р\"/>"},
        {7, "Заречная  Аллея", "<Street Name=\"Заречная\" Type=\"аллея\"/>"},
        {5, "Заречный Поселок городского типа", "<City Name=\"Заречный\" Type=\"пгт\"/>"},
        {12, "Центральный", "<Urban_District Name=\"Центральный\" Type=\"р-н\"/>"},
        {13, "Ивановский с/с", "<Soviet_Village Name=\"Ивановский\" Type=\"с/с\"/>"},
        {8, "12", "<Level1 Type=\"д\" Value=\"12\"/>"},
        {8, "12 Владение", "<Level1 Type=\"д\" Value=\"12 Владение\"/>"}, // full names are not looked at
        {11, "3 строен", "<Level3 Type=\"строен\" Value=\"3\"/>"},
        {10, "5", "<Apartment Type=\"кв\" Value=\"5\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(cleaned(fields({{3, "77"}, {c.part, c.text}}, 15)),
                  "<Location><Region>77</Region>" + c.element + "</Location>");
    }
    const struct {
        QString region;
        QString code;
    } regions[] = {{"Сахалинская обл", "65"}, {"Байконур г", "98"}, {"", "99"}, {" - ", "99"},
                   {"Томская обл", "70"},     {"77", "77"}};
    for (const auto& r : regions) {
        // The function gets trimmed text, but the field list below gets it raw, so " - " also
        // shows that surrounding spaces do not keep an empty region from becoming 99.
        EXPECT_EQ(ExportRegionCode(r.region.trimmed()), r.code) << r.region.toStdString();
        EXPECT_EQ(cleaned(fields({{3, r.region}}, 15)), "<Location><Region>" + r.code + "</Region></Location>");
    }
}

TEST_F(AddressNodes, FreeTextAndEmptiedElements)
{
    // One or two fields are not read by position. They are joined with a bare comma into Other,
    // and all elements before it go, Region included. The empty Note and Name_consolidation stay
    // here, unlike with lists of 15 or more fields.
    EXPECT_EQ(cleaned({"Москва, Тверская 1"}),
              "<Location><Other>Москва, Тверская 1</Other><Note/><Name_consolidation/></Location>");
    EXPECT_EQ(cleaned({"Москва", "Тверская 1"}),
              "<Location><Other>Москва,Тверская 1</Other><Note/><Name_consolidation/></Location>");

    // A template without Region empties: the parent goes, or the result says so.
    const char* small = "<Doc><Object><Location><Code_OKATO/></Location></Object><Other/></Doc>";
    // Region normally keeps Location from emptying, since even a blank region gives 99. Without it
    // nothing is left: with true, Object is removed together with Location and the result is true;
    // with false, an empty Location stays and the result is false.
    for (const bool removeParent : {true, false}) {
        XmlDocument d = XmlDocument::parse(QString::fromUtf8(small));
        XmlNode location = d.root().firstChildElement().firstChildElement();
        EXPECT_EQ(CleanAddressNodes(location, QStringList(15), removeParent), removeParent);
        EXPECT_EQ(d.toString(),
                  removeParent ? "<Doc><Other/></Doc>" : "<Doc><Object><Location/></Object><Other/></Doc>");
        // The caller's node must become null when its element is removed, so that it does not go
        // on pointing at something outside the document.
        EXPECT_EQ(location.isNull(), removeParent);
    }
}

TEST(SerializeAddress, AddressFormNamesAndEscapedTexts)
{
    // The root's own name and attributes are dropped and Address is written instead. Prefixes and
    // comments go as well. An element with attributes is written with these alone, so the text
    // inside the Other that has a Name is lost, while an element without attributes keeps its
    // text, nested text included.
    const struct {
        const char* element;
        const char* text;
    } cases[] = {
        {"<Location a=\"1\"><Code_OKATO>123</Code_OKATO><Region>77</Region><City Name=\"Москва\" "
         "Type=\"г\"/></Location>",
         "<Address><OKATO>123</OKATO><Region>77</Region><City Name=\"Москва\" Type=\"г\"/></Address>"},
        {"<L><Code_KLADR>1</Code_KLADR><Postal_Code>2</Postal_Code><Urban_District Name=\"Адыгея\" Type=\"р-н\"/>"
         "<Soviet_Village Name=\"С\" Type=\"с/с\"/></L>",
         "<Address><KLADR>1</KLADR><PostalCode>2</PostalCode><UrbanDistrict Name=\"Адыгея\" Type=\"р-н\"/>"
         "<SovietVillage Name=\"С\" Type=\"с/с\"/></Address>"},
        {"<L><Other Name='ООО \"Дом\"'>текст</Other></L>", "<Address><Other Name=\"ООО &quot;Дом&quot;\"/></Address>"},
        {"<x:L xmlns:x=\"urn:x\"><x:Region>77</x:Region><!-- c --><x:Street x:Name=\"Н\"/></x:L>",
         "<Address><Region>77</Region><Street Name=\"Н\"/></Address>"},
        // Only element names are renamed; texts keep what they say, escaped.
        {"<L><Note>Code_OKATO &amp; Postal_Code &lt;1&gt;</Note><Other><b>вложенный</b> текст</Other></L>",
         "<Address><Note>Code_OKATO &amp; Postal_Code &lt;1&gt;</Note><Other>вложенный текст</Other></Address>"},
        {"<L/>", "<Address/>"},
    };
    for (const auto& c : cases) {
        const XmlDocument d = XmlDocument::parse(QString::fromUtf8(c.element));
        ASSERT_FALSE(d.isNull()) << c.element;
        EXPECT_EQ(SerializeAddress(d.root()), QString::fromUtf8(c.text)) << c.element;
        // Compared with a second parse rather than with the source string, so differences in
        // quoting between the table and the writer do not count.
        EXPECT_EQ(d.toString(), XmlDocument::parse(QString::fromUtf8(c.element)).toString())
            << "the element is not changed";
    }
}
