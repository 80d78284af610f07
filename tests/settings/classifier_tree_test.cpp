#include "settings/classifier_tree.h"

#include "definitions/definition_store.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace kvx::settings;

namespace {

ClassifierRows rows(std::initializer_list<std::pair<const char*, const char*>> list)
{
    ClassifierRows out;
    for (auto [code, text] : list)
        out.append({QString::fromUtf8(code), QString::fromUtf8(text)});
    return out;
}

QStringList codesOf(const ClassifierRows& r)
{
    QStringList out;
    for (const ClassifierRow& row : r)
        out.append(row.code);
    return out;
}

// The tree as indented node texts, one line per node in the order they are added.
QStringList outline(const ClassifierTree& t)
{
    QStringList out;
    std::function<void(int, int)> walk = [&](int node, int depth) {
        out.append(QString(depth * 2, u' ') + t.nodes[node].text);
        for (int child : t.nodes[node].children)
            walk(child, depth + 1);
    };
    for (int top : t.topLevel)
        walk(top, 0);
    return out;
}

TEST(ClassifierRowSet, ByNameAndCodePrefix)
{
    const QStringList names{"dA", "dB", "dA", "dA ", "dA"};
    const QStringList codes{"0101", "0102", "0201", "0103", "0104"};
    const QStringList texts{"a1", "b", "a2", "a3", "a4"};
    EXPECT_EQ(codesOf(takeClassifierRows(names, codes, texts, "dA", "")), (QStringList{"0101", "0201", "0104"}));
    EXPECT_EQ(codesOf(takeClassifierRows(names, codes, texts, "dA", "01")), (QStringList{"0101", "0104"}));
    EXPECT_TRUE(takeClassifierRows(names, codes, texts, "da", "").isEmpty());
}

TEST(ClassifierSearch, EveryWordAnywhereInCodeAndText)
{
    const ClassifierRow passport{"008001001000", "Паспорт гражданина Российской Федерации"};
    struct Case {
        const char* search;
        bool match;
    };
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {"паспорт", true},
        {"ГРАЖДАНИНА паспорт", true},  // any order, any case
        {"паспорт  россий", true},     // several blanks between words
        {"паспорт иностранца", false}, // both words must occur
        {"008001", true},
        {"1000 паспорт", true}, // the code's end
        {"000 пасп", true},     // across the blank between code and text
        {"0 п", true},
        {"справка", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesSearch(passport, searchWords(QString::fromUtf8(c.search))), c.match) << c.search;

    // Letters are compared lower-cased as Qt lower-cases them, whatever the alphabet.
    for (char32_t u = 0x20; u < 0x10000; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        const QString letter{QChar(char16_t(u))};
        ASSERT_TRUE(matchesSearch({letter, letter}, {letter.toLower() + u' ' + letter.toLower()})) << int(u);
    }
}

TEST(ClassifierParents, NearestShortenedCodeBeforeThenAfter)
{
    struct Case {
        QStringList codes;
        int row;
        int parent;
    };
    const Case cases[] = {
        {{"010000", "010100", "010101"}, 2, 1},
        {{"010000", "010100", "010101"}, 1, 0},
        {{"010000", "010100", "010101"}, 0, 0}, // the group stays at the top
        {{"010101", "010100", "010000"}, 0, 1}, // found after the row
        {{"0100", "01000", "01001"}, 2, 1},     // both qualify: the nearest before
        {{"01001", "01000", "0100"}, 0, 1},     // none before: the nearest after
        {{"0000", "12"}, 1, 0},                 // a code of zeros is everyone's last resort
        {{"0000", "000"}, 0, 0},                // zeros only: always at the top
        {{"12", "34"}, 0, 0},
        {{"558401010000", "558401010100", "558401010104"}, 2, 1},
        {{"12x", "123"}, 1, 0}, // a remainder that is no number counts as 0
        {{"", "1"}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findParentRow(c.codes, c.row), c.parent) << c.codes.join(u',').toStdString() << " row " << c.row;
}

// The tree finds its parents through an index: they are those of findParentRow, row by row,
// over the rows each search shows, for every built-in classifier and for codes of every form.
TEST(ClassifierTreeBuild, ParentsAreThoseOfTheRowByRowRule)
{
    auto expectRuleParents = [](const ClassifierRows& working, const QString& search, const std::string& what) {
        const ClassifierTree t = buildClassifierTree(working, search, false);
        const QStringList codes = codesOf(t.shown);
        QList<int> expected;
        for (int i = 0; i < codes.size(); ++i)
            expected.append(findParentRow(codes, i));
        EXPECT_EQ(t.parents, expected) << what << " search \"" << search.toStdString() << "\" codes "
                                       << codes.join(u'|').toStdString();
    };
    const QStringList searches{QString(),
                               QStringLiteral("1"),
                               QStringLiteral("0"),
                               QStringLiteral("00"),
                               QStringLiteral("а"),
                               QStringLiteral("иной документ"),
                               QStringLiteral("5584")};

    kvx::definitions::DefinitionStore store;
    store.LoadDefinitionTables();
    const auto& d = store.classifiers();
    const QSet<QString> names(d.ClassifierName.begin(), d.ClassifierName.end());
    ASSERT_GT(names.size(), 10);
    for (const QString& name : names) {
        const ClassifierRows working =
            takeClassifierRows(d.ClassifierName, d.ClassifierCode, d.ClassifierText, name, {});
        for (const QString& search : searches)
            expectRuleParents(working, search, name.toStdString());
    }

    // Random codes of digits, zeros, letters, blanks, signs and points; repeated codes too.
    QRandomGenerator random(20);
    const QString alphabet = QStringLiteral("0000001123x .-e");
    for (int round = 0; round < 200; ++round) {
        ClassifierRows working;
        const int n = 1 + int(random.bounded(30));
        for (int k = 0; k < n; ++k) {
            QString code;
            const int length = int(random.bounded(7));
            for (int c = 0; c < length; ++c)
                code += alphabet[int(random.bounded(int(alphabet.size())))];
            working.append({code, QStringLiteral("т")});
            if (random.bounded(4) == 0)
                working.append({code, QStringLiteral("т")});
        }
        expectRuleParents(working, {}, "round " + std::to_string(round));
    }
}

// A search through the index of the rows keeps the rows matchesSearch keeps: words across the
// blank between code and text, single letters, a word running on into the next row, texts long
// enough to hold most pairs of letters, random texts and words.
TEST(ClassifierTreeBuild, SearchKeepsTheRowsHoldingEveryWord)
{
    ClassifierRows working = rows({{"01", "аб"}, {"02", "вг"}, {"03", "Паспорт гражданина"}, {"1", ""}, {"", "x"}});
    QString longText;
    for (int i = 0; i < 800; ++i)
        longText += QChar(char16_t(u'а' + (i * 7) % 32));
    working.append({QStringLiteral("04"), longText});
    QStringList searches{"", "б", "бв", "б0", "г 03", "1 ", "паспорт гражд", "03 п", "аё", "x", "нет"};
    searches << "4 " + longText.left(9) << longText.mid(100, 300);
    QRandomGenerator random(54);
    const QString alphabet = QStringLiteral("аабвгпр01 xY");
    auto randomText = [&](int length) {
        QString t;
        for (int c = 0; c < length; ++c)
            t += alphabet[int(random.bounded(int(alphabet.size())))];
        return t;
    };
    for (int k = 0; k < 40; ++k)
        working.append({randomText(3), randomText(int(random.bounded(60)))});
    for (int k = 0; k < 60; ++k)
        searches.append(randomText(1 + int(random.bounded(6))));

    const ClassifierSearchIndex index(working);
    for (const QString& search : std::as_const(searches)) {
        QList<int> expected;
        for (int i = 0; i < working.size(); ++i)
            if (matchesSearch(working[i], searchWords(search)))
                expected.append(i);
        EXPECT_EQ(buildClassifierTree(working, search, false, &index).shownFrom, expected) << search.toStdString();
    }
}

TEST(ClassifierTreeBuild, TreeFromCodes)
{
    const ClassifierRows working = rows({{"010000", "Группа"},
                                         {"010100", "Подгруппа"},
                                         {"010101", "Лист"},
                                         {"020000", "Вторая"},
                                         {"010102", "Ещё лист"}});
    const ClassifierTree t = buildClassifierTree(working, {}, false);
    EXPECT_EQ(outline(t), (QStringList{"010000 Группа", "  010100 Подгруппа", "    010101 Лист", "    010102 Ещё лист",
                                       "020000 Вторая"}));
    EXPECT_TRUE(t.nodes[0].hasChildren());
    EXPECT_FALSE(t.nodes[2].hasChildren());
    EXPECT_EQ(ClassifierTree::key(t.nodes[3].row), QStringLiteral("r4"));
}

TEST(ClassifierTreeBuild, SearchKeepsRowsUnderTheirNearestShownAncestor)
{
    const ClassifierRows working =
        rows({{"010000", "Группа"}, {"010100", "Подгруппа"}, {"010101", "Лист один"}, {"010102", "Лист два"}});
    EXPECT_EQ(outline(buildClassifierTree(working, QStringLiteral("группа"), false)),
              (QStringList{"010000 Группа", "  010100 Подгруппа"}));
    // Without "Подгруппа" the leaves hang under "Группа" (their shortened codes find it).
    EXPECT_EQ(outline(buildClassifierTree(working, QStringLiteral("01 лист"), false)),
              (QStringList{"010101 Лист один", "010102 Лист два"}));
    EXPECT_EQ(outline(buildClassifierTree(working, QStringLiteral("0 а"), false)),
              (QStringList{"010000 Группа", "  010100 Подгруппа", "    010102 Лист два"}));
    EXPECT_TRUE(buildClassifierTree(working, QStringLiteral("нет такого"), false).nodes.isEmpty());
}

TEST(ClassifierTreeBuild, FlatTreeShowsTextsAlone)
{
    const ClassifierRows working = rows({{"1000", "Стена"}, {"1010", "Перекрытие"}});
    const ClassifierTree t = buildClassifierTree(working, {}, true);
    EXPECT_EQ(outline(t), (QStringList{"Стена", "Перекрытие"}));
    EXPECT_TRUE(isFlatClassifier(QStringLiteral("dConstructions")));
}

// Rows whose parents point at each other are in no one's reach and are left out; no row is
// shown twice.
TEST(ClassifierTreeBuild, EveryRowAtMostOnce)
{
    const ClassifierRows working = rows({{"1x", "a"}, {"1y", "b"}, {"2", "c"}});
    const ClassifierTree t = buildClassifierTree(working, {}, false);
    EXPECT_EQ(t.parents, (QList<int>{1, 0, 2}));
    EXPECT_EQ(outline(t), QStringList{"2 c"});
}

TEST(ClassifierSort, ByCodeValue)
{
    ClassifierRows r = rows({{"10", "a"}, {"2", "b"}, {"x", "c"}, {"02", "d"}, {" 3", "e"}, {"", "f"}});
    sortRowsByCode(r);
    EXPECT_EQ(codesOf(r), (QStringList{"x", "", "2", "02", " 3", "10"}));
}

TEST(ClassifierSort, ByTextIsARealOrder)
{
    ClassifierRows r = rows({{"1", "ab"}, {"2", "Аб"}, {"3", "a"}, {"4", "аб"}, {"5", "aa"}, {"6", "А"}, {"7", "b"}});
    sortRowsByText(r);
    EXPECT_EQ(codesOf(r), (QStringList{"3", "5", "1", "7", "6", "2", "4"}));

    // A strict weak order: irreflexive, and "ab" after "aa" although both begin like "a".
    const QStringList texts{"a", "aa", "ab", "A", "Ab", "б", "Б", "ё", "я", ""};
    for (const QString& a : texts) {
        EXPECT_FALSE(textSortsBefore(a, a));
        for (const QString& b : texts) {
            if (textSortsBefore(a, b)) {
                EXPECT_FALSE(textSortsBefore(b, a)) << a.toStdString() << " " << b.toStdString();
            }
            for (const QString& c : texts) {
                if (textSortsBefore(a, b) && textSortsBefore(b, c)) {
                    EXPECT_TRUE(textSortsBefore(a, c));
                }
            }
        }
    }
    EXPECT_TRUE(textSortsBefore("a", "ab"));
    EXPECT_TRUE(textSortsBefore("aa", "ab"));
}

} // namespace
