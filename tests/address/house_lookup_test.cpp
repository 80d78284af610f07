#include "address/house_lookup.h"

#include "address_test_support.h"

using namespace kvx::address;

namespace {

const QString WorkedExample = S("1,3, 5,Ч(2-20),Н(21-999),влд25,12к1").remove(u' ');

struct Typed {
    const char* house;
    const char* building = "";
    const char* structure = "";
};

} // namespace

TEST(HouseNumber, RewritingOfTheTypedTexts)
{
    struct Case {
        Typed typed;
        const char* composed;
    };
    const Case cases[] = {
        {{"5"}, "5"},
        {{"25 вл"}, "влд25"},
        {{"25 Вл"}, "влд25"},
        {{"25 д"}, "25"},
        {{"7 сооружение"}, "сооружение7"},
        {{"", "2"}, "к2"},
        {{"", "2 корп"}, "к2"},
        {{"12", "2 вл"}, "12к2"},
        {{"", "2 вл"}, "влд2"},
        {{"", "2 сооружение"}, "сооружение2"},
        {{"", "2 строение"}, "стр2"},
        {{"", "2 строение", "А литера"}, "стр2литерА"},
        {{"", "2 строение", "3"}, "к2стр3"},
        {{"", "", "3"}, "стр3"},
        {{"", "", "А литера"}, "литерА"},
        {{"", "", "3 корп"}, "к3"},
        {{"", "1", "3 корп"}, "к1стр3"},
        {{"", "", "3 сооружение"}, "сооружение3"},
        {{"", "1", "3 сооружение"}, "к1стр3"},
        {{"12", "2 строение", "3"}, "12к2стр3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeHouseNumber(S(c.typed.house), S(c.typed.building), S(c.typed.structure)), S(c.composed))
            << c.typed.house << "|" << c.typed.building << "|" << c.typed.structure;
}

// The first matching part of the first candidate wins; none gives nothing.
TEST(HouseNumber, MatchingTheNameLists)
{
    struct Case {
        Typed typed;
        QStringList names;
        std::optional<qsizetype> found;
    };
    const Case cases[] = {
        // The worked example.
        {{"5"}, {WorkedExample}, 0},
        {{"14"}, {WorkedExample}, 0},
        {{"17"}, {WorkedExample}, std::nullopt},
        {{"1001"}, {WorkedExample}, 0},
        {{"25 вл"}, {WorkedExample}, 0},
        {{"12", "1"}, {WorkedExample}, 0},
        // Parity and inclusive bounds.
        {{"12"}, {S("Ч(2-20)")}, 0},
        {{"13"}, {S("Ч(2-20)")}, std::nullopt},
        {{"13"}, {S("Н(1-19)")}, 0},
        {{"2"}, {S("2-20")}, 0},
        {{"20"}, {S("ч(2-20)")}, 0},
        {{"21"}, {S("2-20")}, std::nullopt},
        {{"1"}, {S("2-20")}, std::nullopt},
        {{"13"}, {S("Ч(1-999)")}, std::nullopt},
        // "Ч" alone and without "-": every even number up to 10000.
        {{"10000"}, {S("Ч")}, 0},
        {{"9998"}, {S("Ч(2)")}, 0},
        {{"10002"}, {S("Ч")}, std::nullopt},
        {{"3"}, {S("Ч")}, std::nullopt},
        // 999 stands for 10000.
        {{"9999"}, {S("Н(1-999)")}, 0},
        {{"10001"}, {S("Н(1-999)")}, std::nullopt},
        {{"1000"}, {S("1-998")}, std::nullopt},
        // A range reads the leading number; an exact part takes the whole, case aside.
        {{"3а"}, {S("1-5")}, 0},
        {{"12К1"}, {S("12к1")}, 0},
        {{"12", "2"}, {S("12к1")}, std::nullopt},
        {{"25 вл"}, {S("двлд25")}, 0},
        // A composed number that does not begin with a digit meets no range.
        {{"25 вл"}, {S("1-999")}, std::nullopt},
        {{"", "2"}, {S("1-999"), S("к2")}, 1},
        // An empty name list has no parts; the first of two matches wins.
        {{"5"}, {QString(), S("5"), S("1-9")}, 1},
        {{"5"}, {S("30,32")}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindHouse(S(c.typed.house), S(c.typed.building), S(c.typed.structure), c.names), c.found)
            << c.typed.house << "|" << c.typed.building << " in " << c.names.join(u'/').toStdString();
}
