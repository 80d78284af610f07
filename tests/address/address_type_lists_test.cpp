/*
 * Checks the two tables of address type words, one for checking a type and one for recognising it.
 * Both are arrays of eleven string lists indexed by level, in which short and full forms
 * alternate, so a pair starts at each even index. The fixture fills the tables before each test
 * and the tests read them through references into the shared lists. The checks go from sizes
 * through selected pairs and the lookup to a digest per level, which catches what the others do
 * not name.
 */
#include "address/address_type_lists.h"

#include "frame/text_normalisation.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace kvx;

namespace {

class AddressTypeListsTest : public testing::Test {
protected:
    // When the tests share a process, the lists are filled again before each of them. The exact
    // sizes and digests therefore hold only if filling replaces the old entries instead of adding
    // to them.
    void SetUp() override
    {
        address::FillAddressDialogTypes();
        address::FillAddressTypeWords();
    }
    // Both references are bound when the fixture is constructed, which is before SetUp fills the
    // lists, so they must refer to the very arrays that the fill functions write.
    const std::array<QStringList, 11>& check = frame::AddressTypeLists().AddressDialogTypes;
    const std::array<QStringList, 11>& words = frame::AddressTypeLists().AddressTypeWords;
};

int pairs(const std::array<QStringList, 11>& list)
{
    int n = 0;
    for (const QStringList& e : list) {
        // An odd size would be rounded down by the division below and go unnoticed in the sum.
        // EXPECT is needed here because the ASSERT macros cannot be used in a function that
        // returns a value.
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
    // Counted in pairs, hence the doubling in the loop. The numbers add up to the totals above,
    // 198 and 197: level 2 has one pair more in the recognition list and level 6 has two fewer. A
    // new pair changes both its level's number and the total.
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
    // Index 8 is the fifth pair, the last one of this level.
    EXPECT_EQ(check[1].mid(8, 2), (QStringList{"п", "Поселение"}));
    EXPECT_FALSE(words[1].contains(QStringLiteral("Поселение")));
    // Level 6: "Выселки(ок)" before "Выселки"; "днп" only in the type-check list, last.
    EXPECT_LT(check[6].indexOf(QStringLiteral("Выселки(ок)")), check[6].indexOf(QStringLiteral("Выселки")));
    EXPECT_EQ(check[6].last(), QStringLiteral("Дачное некоммерческое партнерство"));
    EXPECT_FALSE(words[6].contains(QStringLiteral("днп")));
    // A word without an abbreviation is stored twice, as its own short and full form, which keeps
    // the entries paired.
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
    // The lookup ignores case, returns the full form of the first matching pair and answers "-"
    // when the level has no such short form.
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

// Every pair of both lists in its place, level by level: the SHA-1 of a level's entries joined
// by line feeds.
TEST_F(AddressTypeListsTest, EveryLevelHoldsTheSameEntries)
{
    // Joining before hashing makes the digest depend on the spelling and the order of the entries,
    // so even two swapped pairs change it. toHex writes lower-case digits, and the expected
    // strings have to do the same.
    const auto digest = [](const QStringList& entries) {
        return QCryptographicHash::hash(entries.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex();
    };
    const char* const checkDigests[11] = {
        "da39a3ee5e6b4b0d3255bfef95601890afd80709", "88f5fbe629985b397abf994b2a3ae2aaf1b5cb2c",
        "d112f646f6e1f25fa294278589f858f6ba229328", "31b42d264bcbc0bfdb332b4e7a991967662d305c",
        "39b2589d68cf45a05c25af57bbf88ecf2af86105", "7579fb5fd8efb5c11e4bf492584883857d48f27f",
        "87326642d4a2e20a9bec78c3279b2022bbc62d1f", "08bfe3b8afd20f14f8540ff44b17f9632f67f55a",
        "545fec9d37e8f9d74088564cda87c62775c52882", "0f2820b758df9ce4fb705333568590cad39433d6",
        "4a90a5ff6c4e762dd73dd27d9e6d1e603a6811a8",
    };
    // Levels 3, 4, 5, 7 and 8 repeat the digests of the type-check list, in line with the equality
    // checked in the size test. Whoever edits one of these levels in both lists has to renew both
    // digests.
    const char* const wordDigests[11] = {
        "da39a3ee5e6b4b0d3255bfef95601890afd80709", "c5f2ac54792be18186b07f719c28af374b853bbe",
        "3a6b3c8159b5ce1c354392b4b57c37c5dd04aa78", "31b42d264bcbc0bfdb332b4e7a991967662d305c",
        "39b2589d68cf45a05c25af57bbf88ecf2af86105", "7579fb5fd8efb5c11e4bf492584883857d48f27f",
        "2f4c1da894fa0bedcbf37f999da9e651a2307e06", "08bfe3b8afd20f14f8540ff44b17f9632f67f55a",
        "545fec9d37e8f9d74088564cda87c62775c52882", "cec2fb27d25caa3065ca86389e46154756acd304",
        "56d316e19d662dc7cf9d2c89962af44305b904fd",
    };
    for (size_t level = 0; level <= 10; ++level) {
        EXPECT_EQ(digest(check[level]), checkDigests[level]) << level;
        EXPECT_EQ(digest(words[level]), wordDigests[level]) << level;
    }
}

} // namespace
