// What the address dialog computes from its boxes: the one-line text, the line that goes into
// "Иное", the code parts of an incoming code, and the Backspace over a completion.
#include "address/address_boxes.h"
#include "address/address_dialog_request.h"
#include "address/address_form.h"
#include "address/address_text.h"
#include "address/code_parts.h"
#include "address/level_lists.h"

#include "address_test_support.h"

using namespace kvx::address;
using namespace kvx::address::test;

namespace {

using L = AddressLevel;

// chkRF is not set here and the first case below still expects the country in the text, so the box
// has to be ticked by default.
AddressBoxes sakhalin(bool rowShown)
{
    AddressBoxes b;
    b.mode = 1;
    b.chkRFVisible = rowShown;
    b.Com[size_t(L::Region)] = S("Сахалинская обл");
    b.Com[size_t(L::City)] = S("Южно-Сахалинск г");
    b.Com[size_t(L::Street)] = S("Ленина ул");
    b.Com[size_t(L::House)] = S("5 д");
    b.Com[size_t(L::Apartment)] = S("12 кв");
    return b;
}

} // namespace

TEST(AddressDialogText, ComposedFromTheBoxes)
{
    // Each case gets freshly filled boxes and changes them through its function. Those that start
    // with b = {} drop the sample address and also the visible country row, which is why their
    // texts begin without the country. With only the Com boxes emptied the row remains shown and
    // ticked, yet the text is empty: the country is not written alone.
    struct Case {
        const char* what;
        std::function<void(AddressBoxes&)> change;
        const char* text;
    };
    const Case cases[] = {
        {"the row shown and ticked", [](AddressBoxes&) {},
         "Российская Федерация, Сахалинская обл, Южно-Сахалинск г, Ленина ул, 5 д, 12 кв, "},
        {"not ticked", [](AddressBoxes& b) { b.chkRF = false; },
         "Сахалинская обл, Южно-Сахалинск г, Ленина ул, 5 д, 12 кв, "},
        {"row hidden", [](AddressBoxes& b) { b.chkRFVisible = false; },
         "Сахалинская обл, Южно-Сахалинск г, Ленина ул, 5 д, 12 кв, "},
        {"every box empty", [](AddressBoxes& b) { b.Com = {}; }, ""},
        {"Циолковский г.",
         [](AddressBoxes& b) {
             b = {};
             b.Com[size_t(L::City)] = S("Циолковский г.");
         },
         "Циолковский г, "},
        {"Циолковский г. with a blank",
         [](AddressBoxes& b) {
             b = {};
             // The trailing blank makes the difference to the case before: the dot is no longer
             // the last character and stays in the text.
             b.Com[size_t(L::City)] = S("Циолковский г. ");
         },
         "Циолковский г. , "},
        {"order: urban district and village council after the city, structure before the apartment",
         [](AddressBoxes& b) {
             b = {};
             // The text follows the index order of the boxes. The apostrophe-separated field list
             // orders them differently, with the urban district and village council after the
             // structure, so the two orders must not be mixed up.
             b.Com = {S("Р"), S("Д"), S("Г"), S("ГР"), S("СС"), S("НП"), S("У"), S("1"), S("2"), S("3"), S("4")};
             b.txtNumberRoom = S("5");
             b.Other = S("и");
             b.Note = S("н");
             b.Name_Cons = S("с");
         },
         "Р, Д, Г, ГР, СС, НП, У, 1, 2, 3, 4, 5, и, н, с, "},
        {"blank boxes are skipped, others keep their blanks",
         [](AddressBoxes& b) {
             b = {};
             b.Com[size_t(L::Region)] = S("   ");
             b.Com[size_t(L::Street)] = S(" Мира ул ");
             b.Other = S("\r\n\r\n");
             b.Note = S("ул. О'Нила");
         },
         " Мира ул , ул. О'Нила, "},
    };
    for (const Case& c : cases) {
        AddressBoxes b = sakhalin(true);
        c.change(b);
        EXPECT_EQ(ComposeAddressText(b), S(c.text)) << c.what;
    }
    // The composed text ends in a comma and a blank, and the field text loses both. Just one comma
    // is taken off, as the doubled comma in the next check shows.
    EXPECT_EQ(AddressFieldText(ComposeAddressText(sakhalin(false))),
              S("Сахалинская обл, Южно-Сахалинск г, Ленина ул, 5 д, 12 кв"));
    EXPECT_EQ(AddressFieldText(S("  г. Тула,,  ")), S("г. Тула,"));
}

// Built on AddressTest because its suite set-up fills the type lists, from which type words can be
// told from names.
class OtherLine : public AddressTest {};

TEST_F(OtherLine, UnderTheThreeSettings)
{
    // The "-" in the district counts as empty and leaves neither text nor comma in the line.
    std::array<QString, 11> levels{S("Кировская обл"), S("-"),   S("Киров г"), {}, {},        {},
                                   S("Ленина ул"),     S("5 д"), {},           {}, S("12 кв")};
    EXPECT_EQ(AddressLevelsLine(levels, false, false), S("Кировская обл, Киров г, Ленина ул, 5 д, 12 кв"));
    EXPECT_EQ(AddressLevelsLine(levels, false, true), S("обл Кировская, г Киров, ул Ленина, д 5, кв 12"));
    // Dropping the type words takes precedence: with the second argument true, the third one
    // changes nothing.
    EXPECT_EQ(AddressLevelsLine(levels, true, false), S("Кировская, Киров, Ленина, 5, 12"));
    EXPECT_EQ(AddressLevelsLine(levels, true, true), S("Кировская, Киров, Ленина, 5, 12"));
    // A street without its type word gets the street's default before it is moved.
    std::array<QString, 11> street;
    street[size_t(L::Street)] = S("Ленина");
    // The underscore is treated like any other value, so "_ д" becomes "д _" when the type word
    // moves to the front.
    street[size_t(L::House)] = S("_ д");
    EXPECT_EQ(AddressLevelsLine(street, false, false), S("Ленина, _ д"));
    EXPECT_EQ(AddressLevelsLine(street, false, true), S("ул Ленина, д _"));
    EXPECT_EQ(AddressLevelsLine({}, false, false), QString());
}

TEST(AddressCodeParts, FromTheIncomingCode)
{
    struct Case {
        const char* code;
        int mode;
        const char* joined;
    };
    const Case cases[] = {
        {"5000000100000", 1, "5000000100000000000"},        // the actuality is no street
        {" 65000001000000100 ", 1, "6500000100000010000"},  // a street's code, trimmed
        {"6500000100000010001", 0, "6500000100000010001"},  // a house group's
        {"6500000100000010001", 2, "6500000100000000001"},  // the short modes take no street
        {"65000001000000100001", 1, "6500000100000000000"}, // 20 characters: neither
        {"6'00000100000", 1, "0000000100000000000"},        // a part that is not all digits stays zero
        {"6500000a000000100", 1, "6500000000000010000"},
        {"65", 1, "6500000000000000000"},
        {"   ", 1, "0000000000000000000"},
    };
    // The joined code has 19 digits: the first 11 for the levels down to the locality, then four
    // for the street and four for the house group. Shorter input is filled with zeros.
    for (const Case& c : cases) {
        const ChosenCodeParts p = ChosenCodeParts::fromIncomingCode(S(c.code), c.mode);
        EXPECT_EQ(p.joined(), S(c.joined)) << c.code << " in mode " << c.mode;
        // The list key is the joined code without the street's four digits, so
        // "6500000100000010001" gives "650000010000001".
        EXPECT_EQ(p.listKey(), p.joined().remove(11, 4));
    }
}

TEST(AddressTypeAhead, BackspaceTakesTheCompletionWithTheLastTypedLetter)
{
    const QString moskovskaya = S("Московская обл");
    struct Case {
        const char* what;
        QString text;
        TextSelection selected;
        std::optional<TextSelection> result;
    };
    // Selections are start and length. After typing "Моско" the completion covers {5, 9};
    // Backspace widens it to {4, 10}, so the last typed letter goes too. With nothing selected the
    // last character is taken, wherever the caret stands. An empty result means there is no
    // selection to set.
    const Case cases[] = {
        {"completed tail", moskovskaya, {5, 9}, TextSelection{4, 10}},
        {"nothing selected, caret in the middle", moskovskaya, {3, 0}, TextSelection{13, 1}},
        {"the whole text", moskovskaya, {0, 14}, std::nullopt},
        {"empty text", QString(), {0, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackspaceSelection(c.text, c.selected), c.result) << c.what;
    const QStringList regions{S("Москва г"), S("Московская обл"), S("Мурманская обл")};
    // "Москва г" comes first in the list but differs in the fifth letter, so the second item is
    // the match. Case is ignored, and an empty text matches nothing although each item would begin
    // with it.
    EXPECT_EQ(TypeAheadItem(regions, S("моско")), 1);
    EXPECT_EQ(TypeAheadItem(regions, S("МУ")), 2);
    EXPECT_EQ(TypeAheadItem(regions, S("Мх")), std::nullopt);
    EXPECT_EQ(TypeAheadItem(regions, QString()), std::nullopt);
}
