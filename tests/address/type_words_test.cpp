/*
 * Checks how type words such as "улица" or "ул" are recognised at the end of an address element
 * and replaced by the abbreviation for its level. Two word lists are involved: normalising uses
 * one and silently adds the default type, while the check before saving uses the other and asks
 * the user first. The tests for the check queue an answer through the fixture, make the call and
 * then compare the questions that were asked.
 */
#include "address/type_words.h"

#include "address_test_support.h"

using namespace kvx::address;
using namespace kvx::address::test;

namespace {

using L = AddressLevel;

class TypeWords : public AddressTest {};

// Compared word for word with what the user is asked when a street name of one word has no type.
const char* const StreetQuestion =
    "Не заполнен тип адресного элемента \"Улица\". \"Да\" - сохранить значение по умолчанию \"ул\", "
    "\"Нет\" - отменить сохранение.";

TEST_F(TypeWords, LookUpsGiveTheAbbreviationOfTheirOwnList)
{
    struct Case {
        const char* word;
        L level;
        const char* normalise;
        const char* check;
    };
    // Both functions accept an abbreviation or a full word, and an empty result means that the
    // word is unknown at that level. "Кожуун" is in the first list alone and "днп" in the second
    // alone, so neither can stand in for the other.
    const Case cases[] = {
        {"ул", L::Street, "ул", "ул"},
        {"УЛ", L::Street, "УЛ", "УЛ"}, // an abbreviation comes back in its own case
        {"улица", L::Street, "ул", "ул"},
        {"УЛИЦА", L::Street, "ул", "ул"},
        {"ул.", L::Street, "", ""}, // compared whole and untrimmed
        {" ул", L::Street, "", ""},
        {"с/п", L::City, "с/пос", "с/п"}, // the two lists differ here
        {"с/пос", L::City, "с/пос", "с/п"},
        {"Кожуун", L::District, "Кожуун", ""},
        {"днп", L::Street, "", "днп"},
        {"Дачное некоммерческое партнёрство", L::Street, "", "днп"},
        {"ул", L::Region, "", ""}, // the region has no type words
        {"", L::Street, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTypeWordInLevelList(S(c.word), c.level), S(c.normalise)) << c.word;
        EXPECT_EQ(FindTypeInLevelTypeList(S(c.word), c.level), S(c.check)) << c.word;
    }
}

TEST_F(TypeWords, NormaliseAddressElementName)
{
    struct Case {
        const char* name;
        L level;
        const char* expected;
    };
    // A type is looked for in the last words, up to three of them, and the level's default is
    // added when none fits. At the house level just the last word counts: "часть" is no type, so
    // "12 военная часть" gets "д". A region has no type words and stays as it is, and so does a
    // text of nothing but blanks.
    const Case cases[] = {
        {"Садовая Улица", L::Street, "Садовая ул"},
        {"Садовая", L::Street, "Садовая ул"},
        {"Садовая ул", L::Street, "Садовая ул"},
        {"  Садовая  ", L::Street, "Садовая ул"},
        {"Садовая  Улица", L::Street, "Садовая ул"},                   // two blanks become one
        {"Садовая   Улица", L::Street, "Садовая  ул"},                 // three leave two and an empty word
        {"Красная  Горка", L::Street, "Красная  Горка ул"},            // no type: inner blanks as passed
        {"Заречный Поселок городского типа", L::City, "Заречный пгт"}, // three words
        {"Ключи ж/д остановочный пункт", L::Locality, "Ключи ж/д_оп"},
        {"Станция ж/д станция", L::Locality, "Станция ж/д_ст"}, // two words
        {"Заречный с/п", L::City, "Заречный с/пос"},
        {"Новгородская город", L::City, "Новгородская г"},
        {"Заречный Волость", L::City, "Заречный Волость"}, // its own full name
        {"12 Владение", L::House, "12 вл"},
        {"12 военная часть", L::House, "12 военная часть д"}, // one word only at the building levels
        {"12", L::House, "12 д"},
        {"Сахалинская обл", L::Region, "Сахалинская обл"},
        {"", L::Street, ""},
        {"   ", L::Street, "   "},
        {"Садовая Улица", L(11), "Садовая Улица"}, // past the apartment: no level, kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseAddressElementName(S(c.name), c.level), S(c.expected)) << c.name;
}

TEST_F(TypeWords, CheckAddressElementTypeAsksForTheDefaultType)
{
    // An empty "yes" means that no question is expected; otherwise it is the answer given to the
    // one that is.
    struct Case {
        const char* text;
        L level;
        std::optional<bool> yes;
        const char* expected;
        const char* question;
    };
    // Asked when the name has several words, since the last of them might be a mistyped type.
    // Outer blanks don't count, so " Ленина " gets the question for one word.
    const char* severalWords = "Не заполнен или некорректно заполнен тип адресного элемента \"Улица\". \"Да\" - "
                               "сохранить значение по умолчанию \"ул\", \"Нет\" - отменить сохранение.";
    // The first case turns "с/пос" into "с/п", the reverse of what normalising does, so the order
    // in which the two are applied decides the result. A refusal comes back as the text "Error!"
    // in place of the name.
    const Case cases[] = {
        {"Заречный с/пос", L::City, {}, "Заречный с/п", ""},
        {"Садовая  Улица", L::Street, {}, "Садовая ул", ""},
        {"Ленина", L::Street, true, "Ленина ул", StreetQuestion},
        {" Ленина ", L::Street, true, "Ленина ул", StreetQuestion},
        {"Ленина", L::Street, false, "Error!", StreetQuestion},
        {"Красная  Горка", L::Street, true, "Красная  Горка ул", severalWords},
        {"Красная Горка", L::Street, false, "Error!", severalWords},
        {"Корсаковский", L::District, true, "Корсаковский р-н",
         "Не заполнен тип адресного элемента \"Район\". \"Да\" - сохранить значение по умолчанию \"р-н\", "
         "\"Нет\" - отменить сохранение."},
        {"15", L::House, true, "15 д",
         "Не заполнен тип адресного элемента \"Дом\". \"Да\" - сохранить значение по умолчанию \"д\", "
         "\"Нет\" - отменить сохранение."},
        {"", L::Street, {}, "", ""},
        {"  ", L::Street, {}, "  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString question = S(c.question);
        // An answer is queued just for the cases that expect a question, so none is left over for
        // the next case.
        if (c.yes)
            answers({*c.yes});
        EXPECT_EQ(CheckAddressElementType(S(c.text), c.level), S(c.expected));
        // The fixture is shared by the whole loop, so this comparison relies on questions() giving
        // just those asked since its last call. An unexpected question fails here too, because the
        // list must then be empty.
        EXPECT_EQ(questions(), question.isEmpty() ? QStringList() : QStringList{question});
    }
}

} // namespace
