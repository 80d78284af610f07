// Adding, deleting and clearing section copies on the document alone, as imports and the
// nested-record editor do them: no page, no window.

#include "document/copy_operations.h"

#include "document/document.h"
#include "document/grid_emptiness.h"
#include "document_fixture.h"
#include "frame/names.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kvx::document;
using kvx::platform::Answer;
using kvx::platform::SettingsStore;
using Rows = kvx::test::FixtureRows;

namespace {

constexpr int Conclusion = 7; // "Заключение": one copy at most, not required

class CopyOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The definitions are loaded first, because the document is built on them and creates its
        // copies from their rows.
        kvx::test::loadFixture(defs);
        doc = std::make_unique<Document>(defs);
        doc->buildCopies();
        // The choice never to be offered an optional section is kept under this settings key. Left
        // from an earlier test, it would suppress the question here.
        SettingsStore::remove(kvx::frame::ApplicationTitle, QStringLiteral("User"));
    }

    SectionCopyAdded add(int section, bool quiet = false)
    {
        return addSectionCopy(*doc, section, quiet, [this](const QString& t) { statuses << t; });
    }
    CopyDeletion remove(int section, int copy, bool asking)
    {
        return deleteSectionCopy(*doc, section, copy, asking, [this](const QString& t) { statuses << t; });
    }
    // The count is passed separately because it is the highest number handed out, not the number
    // of copies present: copies 1 and 3 go with count 3.
    void hold(int section, std::initializer_list<int> copies, int count)
    {
        for (int c : copies) {
            doc->sectionCopies().setAdded(section, c, true);
            doc->buildCopy(section, c);
        }
        doc->sectionCopies().setCopyCount(section, count);
    }
    ElementHandle field(int row, int copy = 1) { return doc->Элемент(elementCode(copy, row)); }

    // The store is declared before the document that refers to it, so it is destroyed after it.
    kvx::definitions::DefinitionStore defs;
    std::unique_ptr<Document> doc;
    QStringList statuses;
};

TEST_F(CopyOperations, AddingHandsOutTheNextNumberAndBuildsTheCopy)
{
    const SectionCopyAdded first = add(Rows::Parts);
    EXPECT_EQ(first.result, SectionCopyAdded::Result::Added);
    EXPECT_EQ(first.copy, 1); // the copy the section's one page shows
    // The first copy uses the page the section already has; from the second copy on, a page is
    // needed.
    EXPECT_FALSE(first.newPage);
    EXPECT_TRUE(doc->sectionCopies().added(Rows::Parts, 1));

    const SectionCopyAdded second = add(Rows::Parts);
    EXPECT_EQ(second.copy, 2);
    EXPECT_EQ(second.count, 2);
    EXPECT_TRUE(second.newPage);
    EXPECT_TRUE(doc->hasCopy(Rows::Parts, 2));
    EXPECT_TRUE(field(Rows::PartText, 2).setText(QStringLiteral("часть 2")));
    EXPECT_TRUE(doc->modified());
    EXPECT_EQ(statuses, (QStringList{SectionAddedStatus, SectionAddedStatus}));

    // Copies 1 and 3 with count 3: the next copy is 4, not 2.
    hold(Rows::Plan, {1, 3}, 3);
    // The new number is the count plus one, 3 + 1. The gap at 2 is not filled, so a number once
    // given up does not come back for another copy.
    EXPECT_EQ(add(Rows::Plan).copy, 4);
    EXPECT_FALSE(doc->sectionCopies().added(Rows::Plan, 2));
    EXPECT_TRUE(kvx::test::prompts().shown().empty());
}

TEST_F(CopyOperations, AddingIsRefusedBeyondTheLimits)
{
    add(Conclusion);
    // The first addition succeeds and reports its own status. Clearing the list leaves only that
    // of the refusal to compare.
    statuses.clear();
    kvx::test::prompts().answer(Answer::Ok);
    EXPECT_EQ(add(Conclusion).result, SectionCopyAdded::Result::OnlyOne);
    EXPECT_EQ(kvx::test::prompts().texts(),
              QStringList{QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть только "
                                         "в одном экземпляре.")});
    EXPECT_EQ(statuses, QStringList{SectionNotAddedStatus});

    kvx::test::prompts().clear();
    kvx::test::prompts().answer(Answer::Ok);
    // A single copy is marked, but its number is 300. The limit goes by the number that would come
    // next, 301, and not by how many copies exist.
    hold(Rows::Parts, {300}, 300);
    EXPECT_EQ(add(Rows::Parts).result, SectionCopyAdded::Result::TooManyCopies);
    EXPECT_EQ(kvx::test::prompts().texts(),
              QStringList{QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                         "количество экземпляров раздела: 300.")});
    EXPECT_FALSE(doc->sectionCopies().added(Rows::Parts, 1));

    // No such section: nothing, silently.
    kvx::test::prompts().clear();
    // The successful addition above changed the document, so the flag is reset to show that a
    // section that does not exist leaves it alone.
    doc->setModified(false);
    for (int s : {-1, 13, 21})
        EXPECT_EQ(add(s).result, SectionCopyAdded::Result::NoSection) << s;
    EXPECT_TRUE(kvx::test::prompts().shown().empty());
    EXPECT_FALSE(doc->modified());

    // 255 tabs, one per copy with a page: the message unless quiet, nothing added either way.
    const int extra = MaxSectionTabs - sectionTabCount(*doc) + 1; // copy 1 of "План" has its tab already
    // Marking is enough here, since tabs are counted from the marks; the copies need not be built.
    for (int c = 2; c <= extra; ++c)
        doc->sectionCopies().setAdded(Rows::Plan, c, true);
    doc->sectionCopies().setCopyCount(Rows::Plan, extra);
    ASSERT_EQ(sectionTabCount(*doc), MaxSectionTabs);
    const QList<int> partsBefore = doc->sectionCopies().copiesWithPage(Rows::Parts);
    // The count of this section is still 300, so both limits are exceeded. The result names the
    // tabs, which means that their limit is checked before the one on copies.
    EXPECT_EQ(add(Rows::Parts, true).result, SectionCopyAdded::Result::TooManyTabs);
    EXPECT_TRUE(kvx::test::prompts().shown().empty());
    kvx::test::prompts().answer(Answer::Ok);
    EXPECT_EQ(add(Rows::Parts).result, SectionCopyAdded::Result::TooManyTabs);
    EXPECT_EQ(kvx::test::prompts().texts(), QStringList{QStringLiteral("Невозможно добавить раздел, т.к. это "
                                                                       "превысит максимально допустимое количество "
                                                                       "разделов: 255.")});
    EXPECT_EQ(doc->sectionCopies().copiesWithPage(Rows::Parts), partsBefore);
}

TEST_F(CopyOperations, AnOptionalCopyIsOfferedUntilTheUserSaysNever)
{
    // Cancel has to stay last: besides declining, it stores the choice never to be asked again,
    // and a case after it would see no prompt.
    const struct {
        Answer answer;
        bool add;
    } answers[] = {{Answer::Yes, true}, {Answer::No, false}, {Answer::Cancel, false}};
    for (const auto& a : answers) {
        kvx::test::prompts().clear();
        kvx::test::prompts().answer(a.answer);
        EXPECT_EQ(askToAddOptionalSection(*doc, Rows::Parts, 0), a.add);
        EXPECT_EQ(kvx::test::prompts().shown().size(), 1u);
        EXPECT_EQ(kvx::test::prompts().shown()[0].buttons, kvx::platform::MessageButtons::YesNoCancel);
    }
    // After Cancel it is never asked again; an added copy is never offered.
    kvx::test::prompts().clear();
    EXPECT_FALSE(askToAddOptionalSection(*doc, Rows::Parts, 1));
    // The stored choice is removed so that the next refusal can only come from the copy being
    // there already.
    SettingsStore::remove(kvx::frame::ApplicationTitle, QStringLiteral("User"));
    EXPECT_FALSE(askToAddOptionalSection(*doc, Rows::Title, 1));
    EXPECT_TRUE(kvx::test::prompts().shown().empty());
}

TEST_F(CopyOperations, DeletingRefusesWhatCannotGo)
{
    const QString notAdded = QStringLiteral("Этот раздел можно только добавить, но нельзя удалить.");
    const QString required = QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным.");
    hold(Rows::Parts, {1}, 1);
    // The cases follow the order of the checks: first whether the copy is there, then the user's
    // consent, then whether the section is required. A required section therefore shows the
    // question and, after Yes, the refusal as well. Without asking, the result is the same but no
    // message appears.
    const struct {
        int section, copy;
        bool asking;
        Answer answer; // None: nothing asked
        CopyDeletion result;
        QStringList texts;
    } cases[] = {
        {Rows::Parts, 2, true, Answer::Ok, CopyDeletion::NotAdded, {notAdded}},
        {Rows::Parts, 2, false, Answer::None, CopyDeletion::NotAdded, {}},
        {Rows::Parts, 1, true, Answer::No, CopyDeletion::Declined, {QStringLiteral("Удалить текущий раздел?")}},
        {Rows::Title,
         1,
         true,
         Answer::Yes,
         CopyDeletion::Required,
         {QStringLiteral("Удалить текущий раздел?"), required}},
        {Rows::Plan, 1, false, Answer::None, CopyDeletion::Required, {}},
    };
    for (const auto& c : cases) {
        kvx::test::prompts().clear();
        if (c.answer != Answer::None)
            kvx::test::prompts().answer(c.answer);
        // The refusal message comes after the question and needs an answer of its own, queued
        // second.
        if (c.result == CopyDeletion::Required && c.asking)
            kvx::test::prompts().answer(Answer::Ok);
        statuses.clear();
        EXPECT_EQ(remove(c.section, c.copy, c.asking), c.result) << c.section << " " << c.copy;
        EXPECT_EQ(kvx::test::prompts().texts(), c.texts) << c.section << " " << c.copy;
        // Declining is the user's own choice and reports no status, whereas the two refusals do.
        EXPECT_EQ(statuses, c.result == CopyDeletion::Declined ? QStringList{} : QStringList{SectionNotDeletedStatus});
    }
    EXPECT_TRUE(doc->sectionCopies().added(Rows::Parts, 1));
    EXPECT_TRUE(doc->sectionCopies().added(Rows::Plan, 1));
    EXPECT_FALSE(doc->modified());
}

TEST_F(CopyOperations, ADeletedCopyLeavesNothingBehind)
{
    // Another copy of a required section may go; the numbers of the others stay.
    hold(Rows::Plan, {1, 2}, 2);
    field(Rows::PlanText, 2).setText(QStringLiteral("было"));
    // The grid is fetched before the deletion and used again after it. Deleting empties the grid
    // in place and does not replace it.
    FlexGrid* grid = field(Rows::Points, 2).grid();
    ASSERT_NE(grid, nullptr);
    grid->setRows(4);
    grid->setTextMatrix(1, 1, QStringLiteral("-"));
    EXPECT_EQ(remove(Rows::Plan, 2, false), CopyDeletion::Removed);
    EXPECT_FALSE(doc->sectionCopies().added(Rows::Plan, 2));
    // The count stays at 2 although only copy 1 is left, so the next copy added would get number
    // 3.
    EXPECT_EQ(doc->sectionCopies().copyCount(Rows::Plan), 2);
    EXPECT_EQ(field(Rows::PlanText, 2).text(), QString());
    // The grid is back to two rows from the four set above; deleting undoes added rows as well as
    // texts.
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_TRUE(IsGridEmpty(*grid));
    EXPECT_TRUE(doc->modified());
    EXPECT_EQ(statuses, QStringList{SectionDeletedStatus});

    // The last copy of a multi-copy section stays in the tables, unmarked.
    hold(Rows::Parts, {2}, 2);
    kvx::test::prompts().answer(Answer::Yes);
    // Removing the only copy has its own result, because the section itself remains with an empty
    // page. Here too the count is not lowered.
    EXPECT_EQ(remove(Rows::Parts, 2, true), CopyDeletion::LastCopyEmptied);
    EXPECT_FALSE(doc->sectionCopies().added(Rows::Parts, 2));
    EXPECT_EQ(doc->sectionCopies().copyCount(Rows::Parts), 2);

    // Check boxes back to their initial state, calculated values emptied.
    field(Rows::CheckYes).setChecked(false);
    field(Rows::CheckNo).setChecked(true);
    doc->calculatedValues().setText(elementCode(1, Rows::Calculated), QStringLiteral("расчёт"));
    // Forgetting goes further than clearing: it also resets check boxes and calculated values,
    // which clearSectionCopy leaves alone. It works here on a required section, as the refusal
    // belongs to deleteSectionCopy.
    forgetSectionCopy(*doc, Rows::Title, 1);
    EXPECT_TRUE(field(Rows::CheckYes).checked());
    EXPECT_FALSE(field(Rows::CheckNo).checked());
    EXPECT_EQ(field(Rows::Calculated).text(), QString());
}

TEST_F(CopyOperations, ClearingACopyEmptiesEachKindAsItShould)
{
    field(Rows::Text).setText(QStringLiteral("текст"));
    field(Rows::Combo).setText(QStringLiteral("выбор"));
    field(Rows::Date).setText(QStringLiteral("01.02.2003"));
    field(Rows::CheckYes).setChecked(false);
    doc->calculatedValues().setText(elementCode(1, Rows::Calculated), QStringLiteral("расчёт"));
    // Unlike the other operations here, this one takes the section by its key and not by its
    // index.
    clearSectionCopy(*doc, QStringLiteral("Титульный"), 1);
    EXPECT_EQ(field(Rows::Text).text(), QString());
    EXPECT_EQ(field(Rows::Combo).text(), QString());
    // A date field does not become blank: clearing sets it to today's date.
    EXPECT_EQ(field(Rows::Date).dateTime().date(), QDate::currentDate());
    EXPECT_FALSE(field(Rows::CheckYes).checked());                       // check boxes are kept
    EXPECT_EQ(field(Rows::Calculated).text(), QStringLiteral("расчёт")); // and calculated values
}

} // namespace
