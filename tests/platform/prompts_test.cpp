#include "platform/prompts.h"
#include "platform/scripted_prompts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx::platform;

TEST(ScriptedPrompts, RecordsTextsAndReturnsQueuedAnswers)
{
    auto& p = kvx::test::prompts();
    Prompts::setApplicationTitle("Заголовок");
    // The answers are taken in this order, so the calls below must ask for the same kinds in the
    // same order. A nullopt stands for a cancelled dialog.
    p.answer(Answer::No)
        .answerInput(QString("10"))
        .answerInput(std::nullopt)
        .answerOpenFiles({"/a", "/b"})
        .answerSaveFile(QString("/c.kvx"))
        .answerFolder(std::nullopt)
        .answerColour(QColor(Qt::red))
        .answerFont(std::nullopt);
    // The queued No wins over the default button Yes.
    EXPECT_EQ(prompts().question("Сохранить изменения?", MessageButtons::YesNoCancel, Answer::Yes), Answer::No);
    EXPECT_EQ(prompts().input("Число строк", "", "1"), QString("10"));
    EXPECT_EQ(prompts().input("Число строк", "", "1"), std::nullopt);
    EXPECT_EQ(prompts().openFiles({}), (QStringList{"/a", "/b"}));
    EXPECT_EQ(prompts().saveFile({}), QString("/c.kvx"));
    EXPECT_EQ(prompts().folder("Папка", "/"), std::nullopt);
    EXPECT_EQ(prompts().colour(Qt::black, ""), QColor(Qt::red));
    EXPECT_EQ(prompts().font(QFont(), ""), std::nullopt);
    EXPECT_EQ(p.pending(), 0u);
    ASSERT_EQ(p.shown().size(), 8u);
    EXPECT_EQ(p.shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(p.shown()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(p.shown()[0].defaultButton, Answer::Yes);
    EXPECT_EQ(p.shown()[0].title, "Заголовок");
    // Eight prompts were shown, but only the question and the two inputs have their texts listed
    // here.
    EXPECT_EQ(p.texts(), (QStringList{"Сохранить изменения?", "Число строк", "Число строк"}));
}

TEST(ScriptedPrompts, ReportsUnexpectedPrompts)
{
    // An object of its own rather than the installed one, so the reports provoked here go to this
    // list.
    ScriptedPrompts p;
    QStringList reported;
    p.onUnexpected = [&](const QString& w) { reported << w; };
    // With nothing queued the answer is Cancel, not the default button Ok.
    EXPECT_EQ(p.message("Нет ответа", MessageIcon::Warning, MessageButtons::OkCancel, Answer::Ok, ""), Answer::Cancel);
    // An answer of the wrong kind: the message box below finds an input queued, reports it, and
    // falls back to No because YesNo has no Cancel.
    p.answerInput(QString("x"));
    EXPECT_EQ(p.message("Не тот вид", MessageIcon::None, MessageButtons::YesNo, Answer::None, ""), Answer::No);
    // Empties the queue, so the next message meets the Yes and not an answer left from before.
    p.clear();
    // Yes is no button of an Ok box, which makes the third report.
    p.answer(Answer::Yes);
    p.message("Кнопка не та", MessageIcon::None, MessageButtons::Ok, Answer::None, "");
    ASSERT_EQ(reported.size(), 3);
    EXPECT_TRUE(reported[0].contains("Нет ответа"));
    EXPECT_TRUE(reported[1].contains("input box"));
}

// With no prompts installed nobody answers: every question is taken as cancelled.
TEST(UnattendedPrompts, AnswerEveryQuestionAsCancelled)
{
    // The call returns the prompts installed until now. They are held here and put back at the
    // end; the checks between are EXPECTs, since a failed ASSERT would return early and skip that.
    std::unique_ptr<Prompts> scripted = installPrompts(nullptr);
    // The default Yes is not used: the answer is Cancel where the box has it, No for YesNo, and Ok
    // where that is the only button.
    EXPECT_EQ(prompts().question("Удалить?", MessageButtons::YesNo, Answer::Yes), Answer::No);
    EXPECT_EQ(prompts().question("Сохранить?", MessageButtons::YesNoCancel, Answer::Yes), Answer::Cancel);
    EXPECT_EQ(prompts().message("Заменить?", MessageIcon::Warning, MessageButtons::OkCancel, Answer::Ok, ""),
              Answer::Cancel);
    EXPECT_EQ(prompts().message("Готово", MessageIcon::Information, MessageButtons::Ok, Answer::Ok, ""), Answer::Ok);
    EXPECT_EQ(prompts().input("Число строк", "", "1"), std::nullopt);
    EXPECT_TRUE(prompts().openFiles({}).isEmpty());
    EXPECT_EQ(prompts().saveFile({}), std::nullopt);
    EXPECT_EQ(prompts().folder("Папка", "/"), std::nullopt);
    installPrompts(std::move(scripted));
}

// A password is handed over and never kept: the shown prompt holds the question only.
TEST(ScriptedPrompts, PasswordAnswersAreHandedOverNotKept)
{
    auto& p = kvx::test::prompts();
    p.answerPassword(QString("тайна")).answerPassword(std::nullopt);
    EXPECT_EQ(prompts().password("Пароль ключа:", ""), QString("тайна"));
    EXPECT_EQ(prompts().password("Пароль ключа:", ""), std::nullopt);
    ASSERT_EQ(p.shown().size(), 2u);
    EXPECT_EQ(p.shown()[0].kind, PromptKind::Password);
    EXPECT_EQ(p.texts(), (QStringList{"Пароль ключа:", "Пароль ключа:"}));
    // Goes through every text field where a password could have been recorded by mistake, not just
    // the question.
    for (const ShownPrompt& s : p.shown())
        EXPECT_FALSE(s.text.contains("тайна") || s.title.contains("тайна") || s.file.fileName.contains("тайна"));

    std::unique_ptr<Prompts> scripted = installPrompts(nullptr);
    EXPECT_EQ(prompts().password("Пароль ключа:", ""), std::nullopt) << "nobody to answer";
    installPrompts(std::move(scripted));
}
