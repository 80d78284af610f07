/*
 * Takes one key choice through three stages, with scripted answers in place of the user and the
 * settings store holding the path of the kept file. The stages build on each other: the path saved
 * at the start has to survive the cancelled dialog before the last stage can show it being
 * replaced.
 */
#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "frame/user_paths.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;

// The kept key file serves without a dialog; with the dialog offered the user picks another,
// which is kept then; a cancelled dialog changes nothing.
TEST(PersonalKeyChoice, TheKeptFileServesUnlessTheDialogIsOffered)
{
    const QString folder = test::freshFolder(QStringLiteral("choice"));
    const test::TestKey first = test::makeTestKey(test::KeyKind::Rsa, folder, QStringLiteral("first"),
                                                  QStringLiteral("Первый Инженер"), QStringLiteral("p1"));
    const test::TestKey second = test::makeTestKey(test::KeyKind::Rsa, folder, QStringLiteral("second"),
                                                   QStringLiteral("Второй Инженер"), QStringLiteral("p2"));
    // Reads the store anew at each call, so the checks see what the choice wrote there.
    auto kept = [] {
        return platform::SettingsStore::get(frame::ApplicationTitle, frame::UserSection, frame::PersonalKeyFileKey);
    };
    platform::SettingsStore::save(frame::ApplicationTitle, frame::UserSection, frame::PersonalKeyFileKey, first.pkcs12);
    // A password still remembered from another test could make the prompt needless, and the count
    // of one below would fail.
    frame::ForgetPersonalKeyPasswords();
    auto& prompts = test::prompts();
    const frame::PersonalKeyNeed any{[](const platform::PersonalKey&) { return true; }, {}, {}};

    prompts.clear();
    prompts.answerPassword(QStringLiteral("p1"));
    EXPECT_EQ(frame::ChoosePersonalKey(any).subjectName(), QStringLiteral("Первый Инженер"));
    EXPECT_EQ(prompts.texts().size(), 1) << "its password only";

    frame::PersonalKeyNeed anew = any;
    anew.offerFile = true;
    prompts.clear();
    // An empty list of files is the scripted cancel.
    prompts.answerOpenFiles({});
    EXPECT_TRUE(frame::ChoosePersonalKey(anew).isNull());
    EXPECT_EQ(kept(), first.pkcs12);

    prompts.clear();
    prompts.answerOpenFiles({second.pkcs12}).answerPassword(QStringLiteral("p2"));
    EXPECT_EQ(frame::ChoosePersonalKey(anew).subjectName(), QStringLiteral("Второй Инженер"));
    EXPECT_EQ(kept(), second.pkcs12);
    // Settings outlive the test; a failed EXPECT does not end it, so this removal is still
    // reached.
    platform::SettingsStore::remove(frame::ApplicationTitle, frame::UserSection, frame::PersonalKeyFileKey);
}
