#pragma once
// What the address tests share: the type lists the main window fills at start-up, and the
// questions asked through the scripted prompts.

#include "address/address_type_lists.h"
#include "platform/scripted_prompts.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>

namespace kvx::address::test {

class AddressTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        address::FillAddressDialogTypes();
        address::FillAddressTypeWords();
    }

    static platform::ScriptedPrompts& prompts() { return kvx::test::prompts(); }

    // Queues the answers, Yes for true.
    static void answers(std::initializer_list<bool> yes)
    {
        for (bool y : yes)
            prompts().answer(y ? platform::Answer::Yes : platform::Answer::No);
    }

    // The questions shown since the last call, checked to be Yes/No questions under the
    // application title.
    static QStringList questions()
    {
        QStringList texts;
        for (const platform::ShownPrompt& p : prompts().shown()) {
            EXPECT_EQ(p.icon, platform::MessageIcon::Question) << p.text.toStdString();
            EXPECT_EQ(p.buttons, platform::MessageButtons::YesNo) << p.text.toStdString();
            EXPECT_EQ(p.title, platform::Prompts::applicationTitle());
            texts << p.text;
        }
        EXPECT_EQ(prompts().pending(), 0u) << "answers left unused";
        prompts().clear();
        return texts;
    }
};

} // namespace kvx::address::test
