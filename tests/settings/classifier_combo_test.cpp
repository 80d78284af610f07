/*
 * Checks how classifier rows become combo entries and how a node chosen in the classifier tree is
 * matched back to one of them. Entry lists are compared for a classifier name and an optional code
 * prefix, then model and widget combos are filled from them, and node texts are looked up in lists
 * written by hand. FindEntryText, the entry that leads to the picker, runs through all of this: it
 * heads a list that has enough plain rows and so moves the rows after it down by one.
 */
#include "settings/classifier_combo.h"

#include "definitions/definition_store.h"
#include "settings_fixture.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace kvx::settings;

namespace {

class ClassifierCombo : public ::testing::Test {
protected:
    void SetUp() override { kvx::test::loadSettingsFixture(6); }
    static QStringList entries(const char* name, const char* prefix = "")
    {
        return classifierComboEntries(QString::fromUtf8(name), QString::fromUtf8(prefix));
    }
};

TEST_F(ClassifierCombo, FindEntryFromEightPlainRows)
{
    // The threshold lies between these two: seven rows give seven entries, eight rows give nine,
    // the extra one being the find entry in front.
    EXPECT_EQ(entries("dSeven").size(), 7);
    EXPECT_NE(entries("dSeven").first(), FindEntryText);
    EXPECT_EQ(entries("dEight").size(), 9);
    EXPECT_EQ(entries("dEight").first(), FindEntryText);
    // Rows shown with their code do not count, however many there are.
    const QStringList flagged = entries("dFlagged");
    EXPECT_EQ(flagged.size(), 9);
    EXPECT_EQ(flagged.first(), QStringLiteral("01 - Отмеченный 1"));
    // A prefix counts only the rows it keeps.
    EXPECT_EQ(entries("dEight", "1"), QStringList{QStringLiteral("Восемь 1")});
    // An unknown name gives an empty list, without even the find entry.
    EXPECT_TRUE(entries("dНетТакого").isEmpty());
    EXPECT_TRUE(entries(" dEight").isEmpty()); // names are compared as they stand
}

TEST_F(ClassifierCombo, EntryForms)
{
    // The form depends on the classifier: text with the code in brackets, code before the text, or
    // the text alone. The prefix is matched against the start of the code, so 008001006 finds
    // 008001006000.
    EXPECT_EQ(entries("dAllDocuments06", "008001006"),
              QStringList{QStringLiteral("Дипломатический паспорт (008001006000)")});
    // Two rows with the same code are both kept, in classifier order.
    EXPECT_EQ(entries("dWall"),
              (QStringList{QStringLiteral("123456789012 - Стена длинная"), QStringLiteral("123456789012 - Стена")}));
    EXPECT_EQ(entries("dConstructions"),
              (QStringList{QStringLiteral("Стена кирпичная"), QStringLiteral("Перекрытие")}));
}

TEST_F(ClassifierCombo, EmptyDictionaryGivesNoEntryAtAll)
{
    EXPECT_TRUE(
        classifierComboEntries(kvx::definitions::ClassifierDictionary{}, QStringLiteral("dEight"), {}).isEmpty());
}

TEST_F(ClassifierCombo, FillsModelAndWidgetCombos)
{
    const kvx::document::ElementHandle combo = kvx::test::field("ТЛДокумент");
    // The field holds typed text before it is filled, and filling must still leave no row
    // selected.
    combo.setText(QStringLiteral("набрано"));
    FillClassifierCombo(combo, QStringLiteral("dAllDocuments06"), {});
    EXPECT_EQ(combo.items().size(), 3);
    EXPECT_EQ(combo.listIndex(), -1);

    QComboBox box;
    // The old entry has to go: nine entries are expected, not ten. Qt makes the first item added
    // to an empty combo current, so an index of -1 has to be set on purpose after filling.
    box.addItem(QStringLiteral("старое"));
    FillClassifierCombo(&box, QStringLiteral("dEight"), {});
    EXPECT_EQ(box.count(), 9);
    EXPECT_EQ(box.currentIndex(), -1);
}

// The chosen node is cut at its first blank: the code before it, the text after.
TEST_F(ClassifierCombo, ChosenNodeSelectsItsEntry)
{
    const QStringList docs{FindEntryText, QStringLiteral("Паспорт (1)"),
                           QStringLiteral("Дипломатический паспорт (008001006000)")};
    const QStringList plain{FindEntryText, QStringLiteral("Стена"), QStringLiteral("Стена кирпичная"),
                            QStringLiteral("Стена")};
    const QStringList dashed{QStringLiteral("01 - Этаж"), QStringLiteral("02 - Мансарда")};
    struct Case {
        const QStringList* entries;
        const char* node;
        const char* classifier;
        int index;
    };
    // The node is rewritten in the form its classifier's entries have and then compared whole.
    // "008001006000 Дипломатический паспорт" becomes the text with the code in brackets and gives
    // index 2; "02 Мансарда" becomes "02 - Мансарда" and gives 1. For dConstructions nothing is
    // cut, so a leading "1 " is enough to find no entry.
    const Case cases[] = {
        {&docs, "008001006000 Дипломатический паспорт", "dAllDocuments06", 2},
        {&docs, "008001006000  Дипломатический паспорт ", "dAllDocuments", 2},
        {&docs, "1 паспорт", "dAllDocuments06", -1}, // case counts
        {&plain, "7 Стена кирпичная", "dX", 2},
        {&plain, "7 Стена", "dX", 3},                     // the last equal entry
        {&plain, "Стена", "dX", 3},                       // no blank: the whole text
        {&plain, "Стена кирпичная", "dConstructions", 2}, // the whole node text
        {&plain, "1 Стена кирпичная", "dConstructions", -1},
        {&dashed, "02 Мансарда", "dType_Storey", 1}, // a row shown with its code
        {&dashed, "03 Подвал", "dType_Storey", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comboEntryForNode(*c.entries, QString::fromUtf8(c.node), QString::fromUtf8(c.classifier)), c.index)
            << c.node;
}

TEST_F(ClassifierCombo, NoPickerWithoutAClassifierName)
{
    QComboBox box;
    box.addItems({FindEntryText, QStringLiteral("a")});
    // The find entry is current, so the empty classifier name alone keeps the picker from opening.
    box.setCurrentIndex(0);
    FindComboEntry(&box, QStringLiteral("Поле"), QString(), QString()); // would block on a modal window
    EXPECT_EQ(box.currentIndex(), 0);
}

} // namespace
