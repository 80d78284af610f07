#include "address/address_type_lists.h"

#include "frame/text_normalisation.h"

#include <gtest/gtest.h>

using namespace kvx;

namespace {

class AddressTypeListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        address::FillAddressDialogTypes();
        address::FillAddressTypeWords();
    }
    const std::array<QStringList, 11>& check = frame::AddressTypeLists().AddressDialogTypes;
    const std::array<QStringList, 11>& words = frame::AddressTypeLists().AddressTypeWords;
};

int pairs(const std::array<QStringList, 11>& list)
{
    int n = 0;
    for (const QStringList& e : list) {
        EXPECT_EQ(e.size() % 2, 0);
        n += int(e.size() / 2);
    }
    return n;
}

TEST_F(AddressTypeListsTest, SizesAndEntryZero)
{
    EXPECT_EQ(pairs(check), 198);
    EXPECT_EQ(pairs(words), 197);
    EXPECT_TRUE(check[0].isEmpty());
    EXPECT_TRUE(words[0].isEmpty());
    const int checkSizes[] = {0, 5, 16, 1, 1, 60, 91, 8, 8, 4, 4};
    const int wordSizes[] = {0, 5, 17, 1, 1, 60, 89, 8, 8, 4, 4};
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(check[size_t(level)].size(), 2 * checkSizes[level]) << level;
        EXPECT_EQ(words[size_t(level)].size(), 2 * wordSizes[level]) << level;
    }
    for (int level : {3, 4, 5, 7, 8})
        EXPECT_EQ(check[size_t(level)], words[size_t(level)]) << level;
}

TEST_F(AddressTypeListsTest, PairsWhereTheListsDiffer)
{
    EXPECT_EQ(check[3], (QStringList{"р-н", "Район"}));
    EXPECT_EQ(check[4], (QStringList{"с/с", "Сельсовет"}));
    // Level 1: "Кожуун" fourth in the recognition list, "Поселение" only in the type-check list.
    EXPECT_EQ(words[1].mid(6, 2), (QStringList{"Кожуун", "Кожуун"}));
    EXPECT_EQ(check[1].mid(8, 2), (QStringList{"п", "Поселение"}));
    EXPECT_FALSE(words[1].contains(QStringLiteral("Поселение")));
    // Level 6: "Выселки(ок)" before "Выселки"; "днп" only in the type-check list, last.
    EXPECT_LT(check[6].indexOf(QStringLiteral("Выселки(ок)")), check[6].indexOf(QStringLiteral("Выселки")));
    EXPECT_EQ(check[6].last(), QStringLiteral("Дачное некоммерческое партнерство"));
    EXPECT_FALSE(words[6].contains(QStringLiteral("днп")));
    EXPECT_EQ(words[6].mid(2, 2), (QStringList{"Аллея", "Аллея"}));
    // Levels 9 and 10 keep some full forms in lower case in the recognition list.
    EXPECT_EQ(words[10], (QStringList{"кв", "Квартира", "бокс", "бокс", "к", "комната", "пом", "помещение"}));
    EXPECT_EQ(check[10], (QStringList{"кв", "Квартира", "бокс", "Бокс", "к", "Комната", "пом", "Помещение"}));
}

TEST_F(AddressTypeListsTest, FullFormsOfTheTypeCheckList)
{
    struct Case {
        const char* word;
        int level;
        const char* full;
    };
    const Case cases[] = {
        {"высел", 5, "Выселки"}, // the first of its three pairs
        {"ж/д_оп", 6, "ж/д остановочный (обгонный) пункт"},
        {"ВЫСЕЛ", 5, "Выселки"},
        {"ул", 6, "Улица"},
        {"ул", 0, "-"},          // entry 0 holds nothing
        {"Выселки(ок)", 5, "-"}, // a full form is no short form
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame::LookupListEntry(QString::fromUtf8(c.word), c.level), QString::fromUtf8(c.full)) << c.word;
}

} // namespace
