/*
 * Checks the conversions between three shapes of one address: the dialog's boxes, a list of fields
 * separated by apostrophes, and the XML fragments. The tests cover boxes to XML, list to XML, XML
 * to list, and boxes to list and back, and the last one chains them into a round trip. The mode in
 * AddressBoxes picks the form, and with it which boxes are written, read or left alone. Writers
 * may ask Yes/No questions, so a test queues its answers before the call and compares the recorded
 * questions after it.
 */
#include "address/address_boxes.h"
#include "address/address_fragment.h"
#include "address/region_codes.h"
#include "address/type_words.h"

#include "address_test_support.h"

using namespace kvx::address;
using namespace kvx::address::test;

namespace {

using L = AddressLevel;

// The classifier's names of the regions these tests use.
const RegionNameLookup Regions = [](const QString& code) {
    // Knows two codes and gives an empty string for others, so the reading tests can show both a
    // bare code turned into a name and a code without one, such as 80 or 42.
    const QString c = code.trimmed();
    return c == u"65" ? S("Сахалинская обл") : c == u"77" ? S("Москва г") : QString();
};

// The level's numeric value is the index into Com, so the order of AddressLevel has to match the
// order of the boxes. That order differs from the field list's, where the apartment comes before
// the third building level.
QString& box(AddressBoxes& b, L level)
{
    return b.Com[static_cast<size_t>(level)];
}

// Mode 1 with the row of "Российская Федерация" shown and ticked, and the boxes given.
AddressBoxes sakhalin(int mode = 1)
{
    // chkRF is not set here: the expected texts with RussianFederation rely on its default being
    // ticked. Txt2 stays empty too, so writing these boxes unchanged raises the KLADR question;
    // cases that expect no question fill it first.
    AddressBoxes b;
    b.mode = mode;
    b.chkRFVisible = true;
    box(b, L::Region) = S("Сахалинская обл");
    box(b, L::City) = S("Южно-Сахалинск г");
    box(b, L::Street) = S("Ленина ул");
    box(b, L::House) = S("5 д");
    box(b, L::Apartment) = S("12 кв");
    return b;
}

// Asked by the address form when Txt2 is empty. The Location form written from a field list has no
// such question.
const char* const KladrQuestion = "Не заполнено обязательное поле \"! КЛАДР:\". Всё равно сохранить?";

// The tests count on answers() adding to a queue, since some call it once per expected question,
// and on questions() returning just those asked since its previous call, since loops compare it
// anew for each case.
class Fragments : public AddressTest {};

// Runs the two region coders over the same kinds of text. RegionCod gives the bare code, while
// RegionCod2 gives the code, "!" and the text as typed: "САХАЛИНСКАЯ ОБЛ" matches without regard
// to case and becomes "65!САХАЛИНСКАЯ ОБЛ".
TEST_F(Fragments, RegionQuestionsAndAnswers)
{
    struct Case {
        const char* text;
        bool addressForm;
        // Unset means that no question is expected, and so no answer is queued.
        std::optional<bool> yes;
        const char* expected;
        const char* question;
    };
    // The two coders word their questions differently, in the field's name ("Регион" or "!
    // Регион") and in the capitals of the 98 and 99 texts, so the strings can't be shared.
    const char* absent = "Значение в поле \"Регион\" отсутствует. \"Да\" - сохранить значение - \"99 - значение "
                         "отсутствует\", \"Нет\" - отменить сохранение.";
    const char* unknown = "Значение в поле \"Регион\" не соответствует ни одному из списка. \"Да\" - сохранить "
                          "значение - \"98 - неопределено\", \"Нет\" - отменить сохранение.";
    const char* absent2 = "Значение в поле \"! Регион\" отсутствует. \"Да\" - сохранить значение - \"99 - Значение "
                          "отсутствует\", \"Нет\" - отменить сохранение.";
    const char* unknown2 = "Значение в поле \"! Регион\" не соответствует ни одному из списка. \"Да\" - сохранить "
                           "значение - \"98 - Неопределено\", \"Нет\" - отменить сохранение.";
    // An empty text or "-" is absent and a Yes gives "99", with no "!" part even in the address
    // form. Other unmatched texts are unknown and a Yes gives "98", there with the text kept:
    // "98!Байконур г". Blanks are not trimmed before matching: " 77" is unknown although "77" is a
    // code, and three blanks are unknown, not absent. A No gives "Error!" in both forms.
    const Case cases[] = {
        {"Сахалинская обл", false, {}, "65", ""},
        {"САХАЛИНСКАЯ ОБЛ", true, {}, "65!САХАЛИНСКАЯ ОБЛ", ""},
        {"Томская обл", true, {}, "70!Томская обл", ""},
        {"Ямало-Ненецкий АО", false, {}, "89", ""},
        {"77 Москва", true, {}, "77!77 Москва", ""},
        {"77", false, {}, "77", ""},
        {"", false, true, "99", absent},
        {"-", false, false, "Error!", absent},
        {"", true, true, "99", absent2},
        {"-", true, false, "Error!", absent2},
        {"Байконур г", false, true, "98", unknown},
        {" 77", false, false, "Error!", unknown},
        {"Байконур г", true, true, "98!Байконур г", unknown2},
        {"99", true, false, "Error!", unknown2}, // a stored "99" is no entry of the table
        {"   ", true, true, "98!   ", unknown2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.yes)
            answers({*c.yes});
        EXPECT_EQ(c.addressForm ? RegionCod2(S(c.text)) : RegionCod(S(c.text)), S(c.expected));
        // An empty question string stands for an empty list: the test looks at its first
        // character, since a list holding one empty string would not equal the list of no
        // questions.
        EXPECT_EQ(questions(), *c.question ? QStringList{S(c.question)} : QStringList());
    }
}

// The last word of a box becomes Type and the rest Name or Value: "Южно-Сахалинск г" gives Name
// "Южно-Сахалинск" and Type "г". Places and streets use Name, houses and apartments Value. With
// Yes to the KLADR question the element is still written, but empty.
TEST_F(Fragments, AddressFormOfTheDialogsExample)
{
    answers({true});
    EXPECT_EQ(WriteAddressXml(sakhalin()),
              S("<Address><KLADR/><RussianFederation>Российская Федерация</RussianFederation>"
                "<Region>65!Сахалинская обл</Region><City Name=\"Южно-Сахалинск\" Type=\"г\"/>"
                "<Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"5\"/>"
                "<Apartment Type=\"кв\" Value=\"12\"/></Address>"));
    EXPECT_EQ(questions(), QStringList{S(KladrQuestion)});
}

// Each case changes a fresh copy of the sakhalin() boxes, so an expected text also shows which
// filled boxes a mode leaves out. None of the cases may ask anything.
TEST_F(Fragments, WriteAddressXmlByMode)
{
    struct Case {
        const char* what;
        std::function<void(AddressBoxes&)> change;
        const char* expected;
    };
    // Fills the one mandatory box sakhalin() leaves empty; without it each case would stop at the
    // KLADR question.
    const auto kladr = [](AddressBoxes& b) { b.Txt2 = S("6500000100000"); };
    const Case cases[] = {
        {"row not shown",
         [&](AddressBoxes& b) {
             kladr(b);
             // The tick alone is not enough: chkRF is still set here, but a row that is not shown
             // writes no RussianFederation element.
             b.chkRFVisible = false;
         },
         "<Address><KLADR>6500000100000</KLADR><Region>65!Сахалинская обл</Region><City Name=\"Южно-Сахалинск\" "
         "Type=\"г\"/>"
         "<Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"5\"/><Apartment Type=\"кв\" "
         "Value=\"12\"/></Address>"},
        {"row not ticked",
         [&](AddressBoxes& b) {
             kladr(b);
             b.chkRF = false;
             // Assigning a shorter brace list to the array empties the remaining ten boxes, so
             // nothing of the Sakhalin address is left below the region.
             b.Com = {S("Москва г")};
         },
         "<Address><KLADR>6500000100000</KLADR><Region>77!Москва г</Region></Address>"},
        {"codes, texts and every level in order",
         [&](AddressBoxes& b) {
             // The codes come out as OKATO, KLADR, OKTMO and PostalCode, whatever order they are
             // set in here.
             kladr(b);
             b.Txt1 = S("64401000000");
             b.txt3 = S("64701000");
             b.Index1 = S("693000");
             // Runs of blanks shrink to one, and &, < and > are escaped, while quotes stay as they
             // are in element text.
             b.Note = S("Рога & <Копыта> \"и\"   сыновья");
             b.Other = S("за рекой");
             // Type words are brought to a standard form: "г." loses its dot and "15 Д" gives Type
             // "д", though "АО" keeps its capitals in this form. When the type word is not last,
             // the type is still recognised but Value keeps the whole text: "корпус 2" gives Type
             // "корп" and Value "корпус 2".
             b.Com = {S("Сахалинская обл"), S("Ямальский АО"), S("Циолковский г."),
                      S("Центральный р-н"), S("Первый с/с"),   S("Ново-Александровск с"),
                      S("Ленина ул"),       S("15 Д"),         S("корпус 2"),
                      S("12А строение 3"),  S("2 к")};
         },
         "<Address><OKATO>64401000000</OKATO><KLADR>6500000100000</KLADR><OKTMO>64701000</OKTMO><PostalCode>693000</"
         "PostalCode>"
         "<RussianFederation>Российская Федерация</RussianFederation><Region>65!Сахалинская обл</Region>"
         "<District Name=\"Ямальский\" Type=\"АО\"/><City Name=\"Циолковский\" Type=\"г\"/>"
         "<UrbanDistrict Name=\"Центральный\" Type=\"р-н\"/><SovietVillage Name=\"Первый\" Type=\"с/с\"/>"
         "<Locality Name=\"Ново-Александровск\" Type=\"с\"/><Street Name=\"Ленина\" Type=\"ул\"/>"
         "<Level1 Type=\"д\" Value=\"15\"/><Level2 Type=\"корп\" Value=\"корпус 2\"/>"
         "<Level3 Type=\"строен\" Value=\"12А строение 3\"/><Apartment Type=\"к\" Value=\"2\"/>"
         "<Other>за рекой</Other><Note>Рога &amp; &lt;Копыта&gt; \"и\" сыновья</Note></Address>"},
        // A box of "-", or of dashes and blanks, holds nothing in this form too.
        {"dashes",
         [&](AddressBoxes& b) {
             kladr(b);
             // The elements are left out entirely, and the missing type words raise no question,
             // because an empty level is skipped before its type is looked at.
             box(b, L::Street) = S("-");
             box(b, L::House) = S("- -");
             b.Note = S("-");
         },
         "<Address><KLADR>6500000100000</KLADR><RussianFederation>Российская Федерация</RussianFederation>"
         "<Region>65!Сахалинская обл</Region><City Name=\"Южно-Сахалинск\" Type=\"г\"/><Apartment Type=\"кв\" "
         "Value=\"12\"/></Address>"},
        {"mode 3",
         [&](AddressBoxes& b) {
             kladr(b);
             // Mode 3 puts the adrInp4 prefix on the children but not on the Location root. It
             // writes no RussianFederation although the row is shown and ticked, and the room
             // number set below is not written either.
             b.mode = 3;
             b.txtNumberRoom = S("4");
         },
         "<Location "
         "xmlns:adrInp4=\"adrInp4\"><adrInp4:KLADR>6500000100000</adrInp4:KLADR><adrInp4:Region>65!Сахалинская "
         "обл</adrInp4:Region>"
         "<adrInp4:City Name=\"Южно-Сахалинск\" Type=\"г\"/><adrInp4:Street Name=\"Ленина\" Type=\"ул\"/>"
         "<adrInp4:Level1 Type=\"д\" Value=\"5\"/><adrInp4:Apartment Type=\"кв\" Value=\"12\"/></Location>"},
        {"mode 4",
         [&](AddressBoxes& b) {
             kladr(b);
             // Mode 4 ends at the locality: the street, house and apartment from sakhalin() and
             // the note set below are filled but do not appear.
             b.mode = 4;
             box(b, L::Locality) = S("Ключи с");
             b.Note = S("н");
         },
         "<Address><KLADR>6500000100000</KLADR><RussianFederation>Российская Федерация</RussianFederation>"
         "<Region>65!Сахалинская обл</Region><City Name=\"Южно-Сахалинск\" Type=\"г\"/><Locality Name=\"Ключи\" "
         "Type=\"с\"/></Address>"},
        {"mode 5",
         [&](AddressBoxes& b) {
             kladr(b);
             // Mode 5 adds NumberRoom after the note, with the box trimmed: " 3 " is written as 3.
             b.mode = 5;
             b.txtNumberRoom = S(" 3 ");
             b.Note = S("н");
         },
         "<Address><KLADR>6500000100000</KLADR><RussianFederation>Российская Федерация</RussianFederation>"
         "<Region>65!Сахалинская обл</Region><City Name=\"Южно-Сахалинск\" Type=\"г\"/><Street Name=\"Ленина\" "
         "Type=\"ул\"/>"
         "<Level1 Type=\"д\" Value=\"5\"/><Apartment Type=\"кв\" "
         "Value=\"12\"/><Note>н</Note><NumberRoom>3</NumberRoom></Address>"},
        {"mode 5 without a room",
         [&](AddressBoxes& b) {
             kladr(b);
             // An empty room box writes no NumberRoom element at all, unlike an empty KLADR, which
             // can appear as <KLADR/>.
             b.mode = 5;
             b.Com = {S("Москва г")};
         },
         "<Address><KLADR>6500000100000</KLADR><RussianFederation>Российская Федерация</RussianFederation>"
         "<Region>77!Москва г</Region></Address>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddressBoxes b = sakhalin();
        c.change(b);
        EXPECT_EQ(WriteAddressXml(b), S(c.expected));
        EXPECT_EQ(questions(), QStringList());
    }
}

// Empty boxes give an empty string instead of a fragment with empty elements, and this is decided
// before the region and KLADR questions could be asked. The shown and ticked country row does not
// count as content.
TEST_F(Fragments, NothingEnteredIsNoAddress)
{
    for (int mode : {1, 3, 5}) {
        AddressBoxes b;
        b.mode = mode;
        b.chkRFVisible = true;
        EXPECT_EQ(WriteAddressXml(b), QString()) << mode;
        b.Com[0] = S(" - ");
        b.Note = S("   ");
        // A text that the XML writer ignores: were Name_Cons counted as content, the result would
        // no longer be empty.
        b.Name_Cons = S("не читается");
        EXPECT_EQ(WriteAddressXml(b), QString()) << mode;
    }
    EXPECT_EQ(questions(), QStringList());
}

// The writer picks fields by position: 0 to 2 are the KLADR, OKATO and postal codes, 3 the region,
// 4 to 11 the district down to the third building level, 12 and 13 the urban district and village
// council, 14 the note and 15 the other text.
TEST_F(Fragments, WriteLocationXml)
{
    struct Case {
        const char* list;
        const char* expected;
    };
    // The XML order is not the list's: OKATO precedes KLADR, the third level precedes the
    // apartment, and Other precedes Note. The region is written as a bare code, "65" and not
    // "65!Сахалинская обл", and "АО" becomes "ао", unlike in the address form. The 17th field,
    // "СНТ" in the second case, is not written.
    const Case cases[] = {
        {"'''Сахалинская обл''Южно-Сахалинск г'''''''''''",
         "<Location><Region>65</Region><City Name=\"Южно-Сахалинск\" Type=\"г\"/></Location>"},
        {"6500000100000'64401000000'693000'Сахалинская обл'Ямальский АО'Циолковский г.'Ключи с'Ленина ул'15 Д'корпус "
         "2'2 к'"
         "12А строение 3'Центральный р-н'Первый с/с'у моста'за рекой'СНТ",
         "<Location><Code_OKATO>64401000000</Code_OKATO><Code_KLADR>6500000100000</Code_KLADR><Postal_Code>693000</"
         "Postal_Code>"
         "<Region>65</Region><District Name=\"Ямальский\" Type=\"ао\"/><City Name=\"Циолковский\" Type=\"г\"/>"
         "<Urban_District Name=\"Центральный\" Type=\"р-н\"/><Soviet_Village Name=\"Первый\" Type=\"с/с\"/>"
         "<Locality Name=\"Ключи\" Type=\"с\"/><Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"15\"/>"
         "<Level2 Type=\"корп\" Value=\"корпус 2\"/><Level3 Type=\"строен\" Value=\"12А строение 3\"/>"
         "<Apartment Type=\"к\" Value=\"2\"/><Other>за рекой</Other><Note>у моста</Note></Location>"},
        // Trimmed fields; "-" is no value; a short list is a list of empty fields after its end.
        {" 1 ' - '  '  Москва г  ' - '  Киров г ",
         "<Location><Code_KLADR>1</Code_KLADR><Region>77</Region><City Name=\"Киров\" Type=\"г\"/></Location>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteLocationXml(S(c.list)), S(c.expected)) << c.list;
    // The first case has an empty KLADR field and still nothing is asked.
    EXPECT_EQ(questions(), QStringList());
}

// Every level without its type word, the region missing: the questions come in the writer's
// order, and a No at any of them refuses the whole address.
TEST_F(Fragments, QuestionsInOrderAndNoAtAnyRefuses)
{
    // Builds the question about a missing type word from the level's name and the default type a
    // Yes would save. The longer wording, "missing or wrongly filled", is expected for the street
    // alone.
    const auto q = [](const char* level, const char* type, bool several = false) {
        return S(several ? "Не заполнен или некорректно заполнен тип адресного элемента \""
                         : "Не заполнен тип адресного элемента \"")
               + S(level) + S("\". \"Да\" - сохранить значение по умолчанию \"") + S(type)
               + S("\", \"Нет\" - отменить сохранение.");
    };
    const QString absent = S("Значение в поле \"Регион\" отсутствует. \"Да\" - сохранить значение - \"99 - значение "
                             "отсутствует\", \"Нет\" - отменить сохранение.");
    const QString absent2 = S("Значение в поле \"! Регион\" отсутствует. \"Да\" - сохранить значение - \"99 - Значение "
                              "отсутствует\", \"Нет\" - отменить сохранение.");
    AddressBoxes boxes;
    boxes.mode = 1;
    // The order is that of Com. "Красная Горка" has two words, but the last is no street type, so
    // the whole text has to survive as the name and the type is asked for.
    boxes.Com = {S(""),
                 S("Корсаковский"),
                 S("Южно-Сахалинск"),
                 S(""),
                 S(""),
                 S("Ключи"),
                 S("Красная Горка"),
                 S("15"),
                 S("2"),
                 S("3"),
                 S("12")};
    // The same address in list order, where the apartment 12 comes before the third level 3. The
    // district, field 4, is left empty, so this writer has no question about it.
    const QString list = S("'''''Южно-Сахалинск'Ключи'Красная Горка'15'2'12'3'''''");
    struct Writer {
        const char* name;
        std::function<QString()> write;
        QStringList questions;
        const char* written;
    };
    // The address form asks about the region and KLADR first and then goes down the levels, ten
    // questions in all. The Location form starts at the apartment, works upwards and ends with the
    // region, eight in all. With every default accepted, a missing region is written as 99.
    const Writer writers[] = {
        {"address form",
         [&] { return WriteAddressXml(boxes); },
         {absent2, S(KladrQuestion), q("Район", "р-н"), q("Муниципальное образование", "г"),
          q("Населенный пункт", "нп"), q("Улица", "ул", true), q("Дом", "д"), q("Корпус", "корп"),
          q("Строение", "строен"), q("Квартира", "кв")},
         "<Address><KLADR/><Region>99</Region><District Name=\"Корсаковский\" Type=\"р-н\"/>"
         "<City Name=\"Южно-Сахалинск\" Type=\"г\"/><Locality Name=\"Ключи\" Type=\"нп\"/>"
         "<Street Name=\"Красная Горка\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"15\"/><Level2 Type=\"корп\" "
         "Value=\"2\"/>"
         "<Level3 Type=\"строен\" Value=\"3\"/><Apartment Type=\"кв\" Value=\"12\"/></Address>"},
        {"location form",
         [&] { return WriteLocationXml(list); },
         {q("Квартира", "кв"), q("Строение", "строен"), q("Корпус", "корп"), q("Дом", "д"), q("Улица", "ул", true),
          q("Населенный пункт", "нп"), q("Муниципальное образование", "г"), absent},
         "<Location><Region>99</Region><City Name=\"Южно-Сахалинск\" Type=\"г\"/><Locality Name=\"Ключи\" Type=\"нп\"/>"
         "<Street Name=\"Красная Горка\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"15\"/><Level2 Type=\"корп\" "
         "Value=\"2\"/>"
         "<Level3 Type=\"строен\" Value=\"3\"/><Apartment Type=\"кв\" Value=\"12\"/></Location>"},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // First run: a Yes for each question, so every default is accepted and the complete
        // fragment is compared.
        for (qsizetype i = 0; i < w.questions.size(); ++i)
            answers({true});
        EXPECT_EQ(w.write(), S(w.written));
        EXPECT_EQ(questions(), w.questions);
        // Then the No moves through the questions. For no = 2 the queue holds Yes, Yes, No: the
        // writer must return AddressRefused after exactly three questions, which shows that it
        // stops there and that earlier answers do not leave a partial address.
        for (qsizetype no = 0; no < w.questions.size(); ++no) {
            for (qsizetype i = 0; i < no; ++i)
                answers({true});
            answers({false});
            EXPECT_EQ(w.write(), AddressRefused) << "No at question " << no;
            EXPECT_EQ(questions(), w.questions.mid(0, no + 1));
        }
    }
}

// The reader returns the field list and sets chkRF as a side effect. Modes other than 5 give 17
// fields here, with OKTMO last; mode 5 adds the room number as an 18th.
TEST_F(Fragments, ReadAddressXml)
{
    struct Case {
        int mode;
        const char* fragment;
        const char* fields;
        std::optional<bool> russianFederation; // unset: left as it was
    };
    // A region of the form "65!name" gives the text after "!", a bare code goes through the
    // look-up, and a text without a code is kept. Name, Value and Type are joined in that order
    // whatever the order of the attributes: Value 15, Type "д" and Name "x" give "x 15 д".
    // Apostrophes in values become double quotes, since an apostrophe would split the field.
    // RussianFederation counts by its presence, even empty, and without the prefix in mode 3.
    const Case cases[] = {
        {1,
         "<Address><KLADR>6500000100000</KLADR><OKATO>64401000000</OKATO><PostalCode>693000</PostalCode>"
         "<OKTMO>64701000</OKTMO><RussianFederation>Российская Федерация</RussianFederation>"
         "<Region>65!Сахалинская обл</Region><District Name=\"Ямальский\" Type=\"АО\"/><City Name=\"Циолковский\" "
         "Type=\"г\"/>"
         "<UrbanDistrict Name=\"Центральный\" Type=\"р-н\"/><SovietVillage Name=\"Первый\" Type=\"с/с\"/>"
         "<Locality Name=\"Ключи\" Type=\"с\"/><Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"15\"/>"
         "<Level2 Type=\"корп\" Value=\"2\"/><Level3 Type=\"строен\" Value=\"3\"/><Apartment Type=\"кв\"/>"
         "<Other>за   рекой</Other><Note>О'Нил</Note><NumberRoom>4</NumberRoom></Address>",
         "6500000100000'64401000000'693000'Сахалинская обл'Ямальский АО'Циолковский г.'Ключи с'Ленина ул'15 д'2 "
         "корп'кв'"
         "3 строен'Центральный р-н'Первый с/с'О\"Нил'за рекой'64701000",
         true},
        {5, "<Address><Region>98!Байконур г</Region></Address>", "'''Байконур г''''''''''''''", false},
        {5, "<Address><Region>77</Region><NumberRoom> 4 </NumberRoom></Address>", "'''Москва г''''''''''''''4", false},
        {1, "<Address><Region>99</Region></Address>", "''''''''''''''''", false},
        {1, "<Address><Region>80</Region></Address>", "''''''''''''''''", false},
        {1, "<Address><Region>Сахалинская обл</Region></Address>", "'''Сахалинская обл'''''''''''''", false},
        {1, "<Address><Region/><Level1 Value=\"15\" Type=\"д\" Name=\"x\"/></Address>", "''''''''x 15 д''''''''",
         false},
        // Form A: its own names of the codes and two levels are not read.
        {0,
         "<Location><Code_OKATO>1</Code_OKATO><Code_KLADR>2</Code_KLADR><Postal_Code>3</Postal_Code><Region>65</Region>"
         "<Urban_District Name=\"Ц\" Type=\"р-н\"/><Street Name=\"Ленина\" Type=\"ул\"/></Location>",
         "'''Сахалинская обл''''Ленина ул'''''''''", false},
        // Form E: read with the prefix only, declared or not.
        {3,
         "<Location><adrInp4:Region>65!Сахалинская обл</adrInp4:Region><adrInp4:Street Name=\"Ленина\" "
         "Type=\"ул\"/></Location>",
         "'''Сахалинская обл''''Ленина ул'''''''''", false},
        {3,
         "<?xml version=\"1.0\"?><Location xmlns:adrInp4=\"adrInp4\"><adrInp4:Region>65!Сахалинская "
         "обл</adrInp4:Region></Location>",
         "'''Сахалинская обл'''''''''''''", false},
        {1, "<Location xmlns:adrInp4=\"adrInp4\"><adrInp4:Region>65!Сахалинская обл</adrInp4:Region></Location>",
         "''''''''''''''''", false},
        {3, "<Address><Region>65!Сахалинская обл</Region><RussianFederation/></Address>", "''''''''''''''''", true},
        // Nothing to read: chkRF stays as it was.
        {1, "", "", {}},
        {1, " - ", "", {}},
        {1, "<Address><Region>", "", {}},
        {1, "<Adres><Region>65</Region></Adres>", "", {}},
        {1, "<!DOCTYPE a [<!ENTITY e \"x\">]><Address><Region>&e;</Region></Address>", "", {}},
        {1, "Сахалинская обл'Ленина ул", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        // Both starting states are tried, because from one alone a tick that was set or cleared
        // could not be told from one left untouched.
        for (const bool before : {false, true}) {
            AddressBoxes b;
            b.mode = c.mode;
            b.chkRF = before;
            EXPECT_EQ(ReadAddressXml(S(c.fragment), b, Regions), S(c.fields));
            // An unset expectation turns into the starting value: a fragment that can't be read
            // must not change the tick.
            EXPECT_EQ(b.chkRF, c.russianFederation.value_or(before));
        }
    }
}

// The old Location form as the nested editor hands it to the dialog: 16 fields in their own order.
TEST_F(Fragments, LocationXmlToText)
{
    struct Case {
        const char* fragment;
        const char* fields;
    };
    // Unlike the list from ReadAddressXml, this one ends with the other text, field 15, and has no
    // 17th field. Values are trimmed and inner blanks shrink, so " у  реки " gives "у реки"; a
    // level without Type gives its name alone; and an apostrophe becomes a double quote.
    const Case cases[] = {
        {"<Location><Code_KLADR>6500000100000</Code_KLADR><Code_OKATO>64401</Code_OKATO><Postal_Code>693000</"
         "Postal_Code>"
         "<Region>65</Region><District Name=\"Корсаковский\" Type=\"р-н\"/><City Name=\"Корсаков\" Type=\"г\"/>"
         "<Locality Name=\"Ключи\"/><Street Name=\"Ленина\" Type=\"ул\"/><Level1 Value=\"5\" Type=\"д\"/>"
         "<Level2 Value=\"2\" Type=\"корп\"/><Apartment Value=\"12\" Type=\"кв\"/><Level3 Value=\"3\" Type=\"стр\"/>"
         "<Urban_District Name=\"Центральный\" Type=\"р-н\"/><Soviet_Village Name=\"Первый\" Type=\"с/с\"/>"
         "<Note> у  реки </Note><Other>за О'Нилом</Other></Location>",
         "6500000100000'64401'693000'Сахалинская обл'Корсаковский р-н'Корсаков г'Ключи'Ленина ул'5 д'2 корп'12 кв'3 "
         "стр'"
         "Центральный р-н'Первый с/с'у реки'за О\"Нилом"},
        {"<Location><Postal_Code>693000</Postal_Code></Location>", "''693000'''''''''''''"},
        // Each element wherever it stands; a region code the classifier does not hold gives
        // what the look-up gives for it.
        {"<Location><Inner><Street Name=\"Мира\" Type=\"пр-кт\"/></Inner><Region>42</Region></Location>",
         "'''''''Мира пр-кт''''''''"},
        {"\r\n  <Location><District Name=\"Ямальский\"/></Location>\r\n", "''''Ямальский'''''''''''"},
        // The newer forms, blanks and broken texts give nothing.
        {"<Address><PostalCode>693000</PostalCode></Address>", ""},
        {"<Person2:Location><Postal_Code>693000</Postal_Code></Person2:Location>", ""},
        {"", ""},
        {"   \r\n", ""},
        {"<Location><Region>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        EXPECT_EQ(LocationXmlToText(S(c.fragment), Regions), S(c.fields));
    }
}

// Composing moves the boxes into list order: the urban district and village council go from Com[3]
// and Com[4] to fields 12 and 13, and the third level goes behind the apartment.
TEST_F(Fragments, FieldListOfTheBoxes)
{
    AddressBoxes b;
    // Trimmed, and the inner apostrophe replaced by a double quote, giving 65"00; left as it is,
    // it would shift all later fields by one.
    b.Txt2 = S(" 65'00 ");
    b.Com = {S("Сахалинская обл"), S(""),    S("Циолковский г."), S("Ц р-н"),    S("П с/с"), S("К с"),
             S("О'Нила ул"),       S("5 д"), S("2 корп"),         S("3 строен"), S("12 кв")};
    // Blanks and line breaks alone make an empty field, whereas the line break inside Other below
    // is kept.
    b.Note = S(" \r\n\r\n ");
    b.Other = S(" ул. О'Нила\r\nдом 5 ");
    // The last fields depend on the mode. The first call, with the default mode, ends with
    // Name_Cons and ignores txt3 and the room; mode 5 ends with txt3 and the room and ignores
    // Name_Cons.
    b.Name_Cons = S("СНТ \"Ромашка\"");
    b.txt3 = S("64701000");
    b.txtNumberRoom = S("4");
    EXPECT_EQ(ComposeAddressFieldList(b),
              S("65\"00'''Сахалинская обл''Циолковский г'К с'О\"Нила ул'5 д'2 корп'12 кв'3 строен'Ц р-н'П с/с''"
                "ул. О\"Нила\r\nдом 5'СНТ \"Ромашка\""));
    b.mode = 5;
    // The text is compared before trimming. The exact "Циолковский г." loses its dot, but with a
    // trailing blank it is not recognised, and trimming then leaves "Циолковский г." with the dot.
    b.Com[2] = S("Циолковский г. "); // not the special name
    EXPECT_EQ(ComposeAddressFieldList(b),
              S("65\"00'''Сахалинская обл''Циолковский г.'К с'О\"Нила ул'5 д'2 корп'12 кв'3 строен'Ц р-н'П с/с''"
                "ул. О\"Нила\r\nдом 5'64701000'4"));
    EXPECT_EQ(ComposeAddressFieldList(AddressBoxes{}), S("''''''''''''''''"));
}

TEST_F(Fragments, FillingTheBoxesByMode)
{
    // The values from field 16 on are their own positions, so a box filled from the wrong field
    // shows which one it took. Fields past the last one a mode uses are ignored.
    const QString list = S(" K 'O'I'R'D'C'L'S'H'B'A'St'U'V'N'Ot'16'17'18");
    const auto filled = [&](int mode, bool fromMainWindow = false) {
        AddressBoxes b;
        b.mode = mode;
        // Old values in two boxes show the difference between a box that is cleared and one that
        // is not touched.
        b.Name_Cons = S("прежнее");
        b.txtNumberRoom = S("прежний");
        FillAddressBoxes(b, list, fromMainWindow);
        return b;
    };
    // Field 16 has two meanings. In mode 0 with a list from the main window it goes to Name_Cons
    // and txt3 stays empty; without that flag Name_Cons is cleared.
    const AddressBoxes main0 = filled(0, true);
    EXPECT_EQ(main0.Txt2, S("K"));
    EXPECT_EQ(main0.Com, (std::array<QString, 11>{"R", "D", "C", "U", "V", "L", "S", "H", "B", "St", "A"}));
    EXPECT_EQ(main0.Note, S("N"));
    EXPECT_EQ(main0.Other, S("Ot"));
    EXPECT_EQ(main0.Name_Cons, S("16"));
    EXPECT_EQ(main0.txt3, QString());
    // The room box is written in mode 5; in the other modes tried here its old text stays.
    EXPECT_EQ(main0.txtNumberRoom, S("прежний"));
    EXPECT_EQ(filled(0).Name_Cons, QString());

    struct Case {
        int mode;
        bool levels;
        bool note;
        bool other;
        const char* room;
    };
    // Modes 2 and 4 stop at the locality and leave the street, third level, note and other text
    // empty. Mode 6 drops just the note. Mode 9 fills all of these but gets no OKTMO from field
    // 16.
    const Case cases[] = {
        {1, true, true, true, "прежний"}, {2, false, false, false, "прежний"}, {4, false, false, false, "прежний"},
        {5, true, true, true, "17"},      {6, true, false, true, "прежний"},   {9, true, true, true, "прежний"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const AddressBoxes b = filled(c.mode);
        EXPECT_EQ(b.Com[5], S("L"));
        EXPECT_EQ(b.Com[6], c.levels ? S("S") : QString());
        EXPECT_EQ(b.Com[9], c.levels ? S("St") : QString());
        EXPECT_EQ(b.Note, c.note ? S("N") : QString());
        EXPECT_EQ(b.Other, c.other ? S("Ot") : QString());
        EXPECT_EQ(b.txt3, c.mode == 9 ? QString() : S("16"));
        EXPECT_EQ(b.Name_Cons, QString());
        EXPECT_EQ(b.txtNumberRoom, S(c.room));
    }

    // An empty list clears the boxes but not the room: the 17 from the first filling remains,
    // because the list has no field for it.
    AddressBoxes cleared = filled(5);
    FillAddressBoxes(cleared, QString());
    AddressBoxes empty;
    empty.mode = 5;
    empty.txtNumberRoom = S("17");
    EXPECT_EQ(cleared, empty);
    // Fields beyond the end of a short list count as empty, so the old street is cleared and not
    // kept.
    AddressBoxes shortList;
    shortList.mode = 1;
    shortList.Com[6] = S("прежняя");
    FillAddressBoxes(shortList, S("K'O"));
    EXPECT_EQ(shortList.Com[6], QString());
    EXPECT_EQ(shortList.Txt1, S("O"));
}

// Boxes as the dialog's start fills them in each mode, written in the mode's form and read
// back: the same boxes again. The region goes through its code, «Циолковский г.» through
// «Циолковский г».
TEST_F(Fragments, EachFormReadsBackIntoTheSameBoxes)
{
    const QString full =
        S("6500000100000'64401000000'693000'Сахалинская обл'Ямальский АО'Циолковский г.'Ключи с'"
          "Ленина ул'15 д'2 корп'12 кв'3 строен'Центральный р-н'Первый с/с'у моста'за рекой'64701000'4");
    // The Location form has no place for the codes, the urban district and the village council.
    const QString location = S("'''Сахалинская обл'Корсаковский р-н'Циолковский г.'Ключи с'Ленина ул'15 д'2 корп'12 кв'"
                               "3 строен'''у моста'за рекой'");
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        AddressBoxes boxes;
        boxes.mode = mode;
        // Modes 0 and 3 write no country element, so reading them back clears the tick; the
        // starting boxes have to be without it as well.
        boxes.chkRFVisible = mode != 0 && mode != 3;
        boxes.chkRF = boxes.chkRFVisible;
        FillAddressBoxes(boxes, mode == 0 ? location : full);
        // Mode 0 is written from the composed list, the other modes straight from the boxes. The
        // filling above has already emptied the boxes a mode does not write, such as the street in
        // modes 2 and 4, so nothing is lost on the way.
        const QString fragment = mode == 0 ? WriteLocationXml(ComposeAddressFieldList(boxes)) : WriteAddressXml(boxes);
        EXPECT_EQ(questions(), QStringList());
        AddressBoxes again;
        again.mode = mode;
        again.chkRFVisible = boxes.chkRFVisible;
        // The mode has to be set before this call, as it decides which element names are read. The
        // read sets the tick in "again", then the returned list fills its boxes.
        FillAddressBoxes(again, ReadAddressXml(fragment, again, Regions));
        EXPECT_EQ(again, boxes) << fragment.toStdString();
    }
}

} // namespace
