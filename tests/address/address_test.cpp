/*
 * Pins down the text conversions of an address with literal inputs and results. An address has two
 * forms here: a list of fields separated by apostrophes, where only the position says what a field
 * is, and an XML Address fragment. The conversion tests turn the list into the fragment, the
 * fragment into the list, and finally chain both to see what survives the round trip. The tests
 * before them cover moving a type word, finding a region's code and the empty template.
 */
#include "address/address_conversion.h"
#include "address/address_form.h"
#include "address/address_text.h"
#include "address/region_codes.h"
#include "platform/xml.h"
#include "support/texts.h"

#include <gtest/gtest.h>

using namespace kvx::address;

namespace {

// Fields 0 to 16 of a version-02 address.
QStringList listOf(std::initializer_list<const char*> fields)
{
    // Empty strings stay in the list as elements, so each field keeps its position when the list
    // is joined with apostrophes.
    QStringList r;
    for (const char* f : fields)
        r << S(f);
    return r;
}

} // namespace

TEST(AddressText, MoveLastWord)
{
    struct Case {
        const char* text;
        const char* dropped;
        const char* moved;
    };
    // With true the last word is cut off and the blank before it stays; with false the word goes
    // in front, followed by a blank and the rest. A text without a blank comes back unchanged
    // either way. After a trailing blank the last word is empty, so "ул " turns into " ул ".
    const Case cases[] = {
        {"Ленина ул", "Ленина ", "ул Ленина "},
        {"Заречный пгт", "Заречный ", "пгт Заречный "},
        {"Красная Горка ул", "Красная Горка ", "ул Красная Горка "},
        {"Ленина", "Ленина", "Ленина"},
        {"", "", ""},
        {"ул ", "ул ", " ул "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveLastWord(S(c.text), true), S(c.dropped)) << c.text;
        EXPECT_EQ(MoveLastWord(S(c.text), false), S(c.moved)) << c.text;
    }
}

TEST(RegionCodes, FirstMatchingWordOrTheCodeItself)
{
    // The table is pairs of a two-digit code and a search word.
    const QStringList items = QString::fromUtf16(RegionCodeTable).split(u'\'', Qt::SkipEmptyParts);
    // The loop below reads items[i + 1], so an odd count has to end the test here. The split drops
    // empty parts, which means a missing search word shifts the pairs after it and shows up as an
    // odd count or as a code that is not two digits.
    ASSERT_EQ(items.size() % 2, 0);
    for (qsizetype i = 0; i < items.size(); i += 2) {
        EXPECT_TRUE(items[i].size() == 2 && items[i][0].isDigit() && items[i][1].isDigit()) << items[i].toStdString();
        EXPECT_FALSE(items[i + 1].trimmed().isEmpty()) << items[i].toStdString();
    }
    struct Case {
        const char* text;
        RegionCode::Result result;
        const char* code;
    };
    // Names that contain one another are the delicate cases: "Томская" contains "омская",
    // "Ямало-Ненецкий" contains "Ненецкий", and "Сахалинская" contains "Саха", yet each must get
    // its own code. A leading code counts only at the very start, so "77 Москва" is found and "
    // 77" is not. Blanks alone are NotFound, while an empty text or "-" is Absent.
    const Case cases[] = {
        {"Сахалинская обл", RegionCode::Found, "65"},
        {"Саха /Якутия/ Респ", RegionCode::Found, "14"},
        {"Томская обл", RegionCode::Found, "70"},
        {"Омская обл", RegionCode::Found, "55"},
        {"Ямало-Ненецкий АО", RegionCode::Found, "89"},
        {"Ненецкий АО", RegionCode::Found, "83"},
        {"Республика Алтай", RegionCode::Found, "04"},
        {"Алтайский край", RegionCode::Found, "22"},
        {"Московская обл", RegionCode::Found, "50"},
        {"Москва г", RegionCode::Found, "77"},
        {"САХАЛИНСКАЯ ОБЛ", RegionCode::Found, "65"},
        {"Ханты-Мансийский Автономный округ - Югра АО", RegionCode::Found, "86"},
        {"Северная Осетия - Алания Респ", RegionCode::Found, "15"},
        {"Кемеровская область - Кузбасс", RegionCode::Found, "42"},
        {"Севастополь г", RegionCode::Found, "92"},
        {"Чувашская Республика - Чувашия", RegionCode::Found, "21"},
        {"Санкт-Петербург г", RegionCode::Found, "78"},
        {"Алтай Респ", RegionCode::Found, "04"},
        {"77", RegionCode::Found, "77"},
        {"77 Москва", RegionCode::Found, "77"},
        {" 77", RegionCode::NotFound, ""},
        {"99", RegionCode::NotFound, ""},
        {"80", RegionCode::NotFound, ""},
        {"90", RegionCode::NotFound, ""},
        {"Байконур г", RegionCode::NotFound, ""},
        {"   ", RegionCode::NotFound, ""},
        {"", RegionCode::Absent, ""},
        {"-", RegionCode::Absent, ""},
    };
    for (const Case& c : cases) {
        const RegionCode r = LookUpRegionCode(S(c.text));
        // The code is empty for NotFound and for Absent alike, so only the result tells the two
        // apart.
        EXPECT_EQ(r.result, c.result) << c.text;
        EXPECT_EQ(r.code, S(c.code)) << c.text;
    }
}

TEST(AddressForm, TemplateHasTheEighteenChildrenInOrder)
{
    const auto doc = kvx::platform::XmlDocument::parse(AddressFormTemplate());
    ASSERT_FALSE(doc.isNull());
    QStringList names;
    for (const auto& c : doc.root().childElements())
        names << c.name();
    EXPECT_EQ(names, (QStringList{"OKATO", "KLADR", "OKTMO", "PostalCode", "RussianFederation", "Region", "District",
                                  "City", "UrbanDistrict", "SovietVillage", "Locality", "Street", "Level1", "Level2",
                                  "Level3", "Apartment", "Other", "Note"}));
    // The template carries a default type with an empty value. The conversion has to fill in or
    // remove such elements, because an untouched one still names a type.
    EXPECT_EQ(doc.root().firstChildElement(QStringLiteral("Level2")).toString(),
              S("<Level2 Type=\"корп\" Value=\"\"/>"));
}

TEST(AddressConversion, FieldListToAddressForm)
{
    // Each field has a different text, so a mix-up of two positions shows in the result. The house
    // is a bare "12" on purpose, to bring out the default type.
    const QString full = listOf({"6500000100000", "64401000000", "693000", "Сахалинская обл", "Корсаковский р-н",
                                 "Южно-Сахалинск г", "Ново-Александровск с", "Ленина ул", "12", "2 корп", "5 кв",
                                 "1 строен", "Центральный р-н", "Первый с/с", "у моста", "за рекой", "СНТ"})
                             .join(u'\'');
    // The order changes on the way: fields 12 and 13 become UrbanDistrict and SovietVillage ahead
    // of the locality in field 6, and the structure in field 11 comes before the apartment in
    // field 10. Field 14 goes to Note and field 15 to Other, although Other stands first in the
    // XML. Field 16 leaves no trace, and OKTMO stays empty because no field feeds it.
    EXPECT_EQ(
        ConvertAddressBetweenForms(full, true),
        S("<Address><OKATO>64401000000</OKATO><KLADR>6500000100000</KLADR><OKTMO/><PostalCode>693000</PostalCode>"
          "<RussianFederation>Российская Федерация</RussianFederation><Region>65!Сахалинская обл</Region>"
          "<District Name=\"Корсаковский\" Type=\"р-н\"/><City Name=\"Южно-Сахалинск\" Type=\"г\"/>"
          "<UrbanDistrict Name=\"Центральный\" Type=\"р-н\"/><SovietVillage Name=\"Первый\" Type=\"с/с\"/>"
          "<Locality Name=\"Ново-Александровск\" Type=\"с\"/><Street Name=\"Ленина\" Type=\"ул\"/>"
          "<Level1 Type=\"д\" Value=\"12\"/><Level2 Type=\"корп\" Value=\"2\"/><Level3 Type=\"строен\" Value=\"1\"/>"
          "<Apartment Type=\"кв\" Value=\"5\"/><Other>за рекой</Other><Note>у моста</Note></Address>"));

    // Eight fields: everything from the house on is removed; empty fields and "-" too.
    EXPECT_EQ(ConvertAddressBetweenForms(S("' '-'Байконур г'''Байконур'Ленина"), true),
              S("<Address><OKTMO/><RussianFederation>Российская Федерация</RussianFederation>"
                "<Region>98!Байконур г</Region><Locality Name=\"Байконур\" Type=\"\"/>"
                "<Street Name=\"Ленина\" Type=\"\"/></Address>"));
    // Escaping is the DOM's business.
    EXPECT_TRUE(ConvertAddressBetweenForms(S("''''''''''''''Рога & <Копыта>"), true)
                    .contains(S("<Note>Рога &amp; &lt;Копыта&gt;</Note>")));

    // Separators and blanks without any content count as no address at all, and both directions
    // answer with an empty string instead of an empty form.
    for (const char* blank : {"", "   ", "'''", " ' ' '' "}) {
        EXPECT_EQ(ConvertAddressBetweenForms(S(blank), true), QString()) << blank;
        EXPECT_EQ(ConvertAddressBetweenForms(S(blank), false), QString()) << blank;
    }
}

TEST(AddressConversion, AddressFormToFieldList)
{
    // Knows a single code, so the cases can show both a code that resolves and one that does not.
    // It trims because one case has blanks around the code.
    const RegionNameLookup regions = [](const QString& code) {
        return code.trimmed() == u"77" ? S("Москва г") : QString();
    };
    struct Case {
        const char* fragment;
        const char* fields;
    };
    // The result has 16 fields, hence 15 apostrophes even when nothing could be read. The first
    // case shows that element order does not matter, that Name wins over Value for the apartment,
    // that an empty value leaves the bare type "д", and that an apostrophe inside a text becomes a
    // double quote, since it would otherwise split the field.
    const Case cases[] = {
        {"<Address><KLADR>77</KLADR><OKATO>45</OKATO><PostalCode>101000</PostalCode><OKTMO>1</OKTMO>"
         "<RussianFederation>Российская Федерация</RussianFederation><Region>77!Москва г</Region>"
         "<Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"\"/><Level2 Type=\"корп\" Value=\"2\"/>"
         "<Apartment Name=\"n\" Value=\"v\" "
         "Type=\"кв\"/><Note>н</Note><Other>о'к</Other><NumberRoom>3</NumberRoom></Address>",
         "77'45'101000'Москва г''''Ленина ул'д'2 корп'n кв''''н'о\"к"},
        {"<Address><Region>99</Region></Address>", "'''''''''''''''"},
        {"<Address><Region>77</Region></Address>", "'''Москва г''''''''''''"},
        {"<Address><Region>12</Region></Address>", "'''''''''''''''"},
        {"<Address><Region>Московская обл</Region></Address>", "'''Московская обл''''''''''''"},
        {"<Address><Region>  77 </Region></Address>", "'''Москва г''''''''''''"},
        // Prefixes without declarations, or an XML declaration in front, still parse.
        {"<adrInp2:Address><Region>77!Москва г</Region><adrInp2:Street Name=\"x\" Type=\"ул\"/></adrInp2:Address>",
         "'''Москва г''''''''''''"},
        {"<?xml version=\"1.0\"?><Address><City Name=\"Киров\" Type=\"г\"/></Address>", "'''''Киров г''''''''''"},
        // The old Location form's own names are not the Address form's.
        {"<Location><Code_KLADR>1</Code_KLADR><Urban_District Name=\"a\" Type=\"р-н\"/></Location>", "'''''''''''''''"},
        {"<Address><Region>77", "'''''''''''''''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertAddressXmlToNewForm(S(c.fragment), false, regions), S(c.fields)) << c.fragment;
    // Without a lookup function passed in, the bare code that gave "Москва г" above leaves the
    // region field empty.
    EXPECT_EQ(ConvertAddressBetweenForms(S("<Address><Region>77</Region></Address>"), false), S("'''''''''''''''"));
}

TEST(AddressConversion, ThereAndBackKeepsTheAddress)
{
    // Sixteen fields, the number the way back writes; a list of another length could not compare
    // equal to the result.
    const QString list =
        listOf({"", "", "", "Кировская обл", "", "Киров г", "", "Ленина ул", "5 д", "", "12 кв", "", "", "", "", ""})
            .join(u'\'');
    const QString fragment = ConvertAddressBetweenForms(list, true);
    // The code 43 is derived from the region's name and put before "!". The way back removes it
    // again, which the next comparison relies on.
    EXPECT_TRUE(fragment.contains(S("<Region>43!Кировская обл</Region>")));
    EXPECT_EQ(ConvertAddressBetweenForms(fragment, false), list);
    // A bare house number comes back with the form's default type.
    EXPECT_EQ(ConvertAddressBetweenForms(ConvertAddressBetweenForms(S("''''''''12"), true), false),
              S("''''''''12 д'''''''"));
}
