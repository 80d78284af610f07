// The declaration copy: the selected copy of "Декларация" overwritten with another copy.

#include "calculation_fixture.h"

#include "frame/dialog_state.h"

using namespace kvx;
using platform::Answer;

namespace {

const QString Declaration = QStringLiteral("Декларация");
const QString NotFound = QStringLiteral("Не найдены разделы \"Декларация\" для копирования.");

class DeclarationCopy : public test::CalculationTest {
protected:
    QStringList offered;       // what the choice dialog listed, "caption=copy"
    std::optional<int> choice; // the dialog's answer
    int dialogs = 0;

    void SetUp() override
    {
        // The base has to come first, since it resets the services and would drop the dialog
        // installed below. Its TearDown resets them again, so the captured this is not used after
        // the test.
        CalculationTest::SetUp();
        calculation::calculationServices().chooseDeclarationCopy =
            [this](const QList<calculation::CopyChoiceItem>& items) {
                ++dialogs;
                // Holds the list of the latest dialog alone; dialogs keeps counting until a test
                // resets it.
                offered.clear();
                for (const calculation::CopyChoiceItem& i : items)
                    offered << i.caption + QStringLiteral("=") + QString::number(i.copy);
                return choice;
            };
    }
    void withCopies(std::initializer_list<int> copies)
    {
        start(6);
        for (int c : copies)
            addCopy(Declaration, c);
        // Cleared once more after the copies are added, so that a mark seen later comes from the
        // test's own steps.
        doc().setModified(false);
    }
    // F9 on the tab strip showing copy `copy`.
    void calculateOnTab(int copy)
    {
        // No field has the focus here: the section key and the copy number say which declaration
        // is the target.
        window.name = QStringLiteral("TS1");
        window.sectionKey = Declaration;
        window.copy = copy;
        calculation::Расчет();
    }
};

TEST_F(DeclarationCopy, OverwritesTheCopiedKindsAndKeepsTheOthers)
{
    withCopies({1, 2, 3});
    set(QStringLiteral("Днаимен"), QStringLiteral("Квартира"), 3);
    set(QStringLiteral("ДВид"), QStringLiteral("Помещение"), 3);
    doc().Элемент(code(QStringLiteral("ДДата"), 3)).setText(QStringLiteral("01.02.2020"));
    setRows(QStringLiteral("ФизЛицо"), {{QStringLiteral("Иванов"), QStringLiteral("Иван")}}, 3);
    set(QStringLiteral("ШБДекларация"), QStringLiteral("шаблон3.docx"), 3);
    set(QStringLiteral("ДВидОбъектаОдин"), QStringLiteral("скрытый3"), 3);

    set(QStringLiteral("Днаимен"), QStringLiteral("старое"), 1);
    // The target starts with three rows against one in the source, so rows left over after the
    // copy would be noticed.
    setRows(QStringLiteral("ФизЛицо"), {{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}}, 1);
    set(QStringLiteral("ШБДекларация"), QStringLiteral("шаблон1.docx"), 1);
    set(QStringLiteral("ДВидОбъектаОдин"), QStringLiteral("скрытый1"), 1);
    // The set-up wrote to both copies, so the mark is cleared to let the check at the end speak
    // for the command.
    doc().setModified(false);

    test::prompts().answer(Answer::Yes);
    // The answer is a copy number, not a position: 3 is the second of the two entries offered.
    choice = 3;
    calculateOnTab(1);
    // The target itself, copy 1, is not in the list.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Декларация (2)=2"), QStringLiteral("Декларация (3)=3")}));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], QStringLiteral("Скопировать в раздел \"Декларация\" данные из другого раздела? Внимание: уже "
                                         "введенные данные не сохранятся."));
    EXPECT_EQ(get(QStringLiteral("Днаимен"), 1), QStringLiteral("Квартира"));
    EXPECT_EQ(get(QStringLiteral("ДВид"), 1), QStringLiteral("Помещение"));
    EXPECT_EQ(get(QStringLiteral("ДДата"), 1), QStringLiteral("01.02.2020"));
    // The table ends with exactly the source's rows; its numbers stay the target's own.
    EXPECT_EQ(grid(QStringLiteral("ФизЛицо"), 1).rows(), 2);
    EXPECT_EQ(columnTexts(QStringLiteral("ФизЛицо"), 1, 1), QStringList{QStringLiteral("Иванов")});
    EXPECT_EQ(columnTexts(QStringLiteral("ФизЛицо"), 2, 1), QStringList{QStringLiteral("Иван")});
    // Files and hidden texts are not copied.
    EXPECT_EQ(get(QStringLiteral("ШБДекларация"), 1), QStringLiteral("шаблон1.docx"));
    EXPECT_EQ(get(QStringLiteral("ДВидОбъектаОдин"), 1), QStringLiteral("скрытый1"));
    EXPECT_TRUE(doc().modified());
    // One refresh for the whole copy, however many fields it overwrites.
    EXPECT_EQ(window.captions, 1);
    EXPECT_EQ(hidden, 0); // no common end
}

TEST_F(DeclarationCopy, AnswersAndRefusals)
{
    struct Case {
        std::initializer_list<int> copies;
        int target;
        Answer question;
        std::optional<int> choice;
        bool dialog;
        bool notFound;
    };
    // The question comes before the search for other copies, so even the case with a single copy
    // asks first. In the first and last case the prepared choice is not used, because no dialog
    // opens.
    const Case cases[] = {
        {{1}, 1, Answer::Yes, 2, false, true},               // no other copy: no dialog
        {{1, 3}, 3, Answer::Yes, std::nullopt, true, false}, // cancelled: silent
        {{1, 3}, 3, Answer::Yes, -1, true, true},            // OK with nothing chosen
        {{1, 3}, 3, Answer::No, 1, false, false},            // Нет: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        withCopies(c.copies);
        set(QStringLiteral("Днаимен"), QStringLiteral("своё"), c.target);
        doc().setModified(false);
        dialogs = 0;
        choice = c.choice;
        test::prompts().answer(c.question);
        // A second answer is queued where the message about missing sections has to be closed as
        // well.
        if (c.notFound)
            test::prompts().answer(Answer::Ok);
        calculateOnTab(c.target);
        EXPECT_EQ(dialogs, c.dialog ? 1 : 0);
        // The question alone makes one message; with the refusal after it there are two.
        EXPECT_EQ(shown().size(), c.notFound ? 2 : 1);
        if (c.notFound) {
            EXPECT_EQ(shown().last(), NotFound);
            EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Расчет не выполнен.")});
        }
        // None of the four cases may copy anything: the target keeps its text and the project
        // stays unmodified.
        EXPECT_EQ(get(QStringLiteral("Днаимен"), c.target), QStringLiteral("своё"));
        EXPECT_FALSE(doc().modified());
    }
    // With two copies the single other one is offered; a deleted copy is not.
    withCopies({1, 2, 3});
    // Copies 1 and 3 remain. With 3 as the target just copy 1 is left to offer, and its caption
    // has no number.
    removeCopy(Declaration, 2);
    // The dialog is cancelled, as the test needs no more than the list it was given.
    choice = std::nullopt;
    test::prompts().answer(Answer::Yes);
    calculateOnTab(3);
    EXPECT_EQ(offered, QStringList{QStringLiteral("Декларация=1")});
}

} // namespace
