// The reminder to move to version 06 and its don't-show setting.

#include "definitions/schema_version.h"

#include "frame/names.h"
#include "frame/settings_keys.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;
using platform::Answer;
using platform::SettingsStore;

namespace {

const QString Section = QStringLiteral("Settings");

QString stored()
{
    // The default differs from anything the cases store, so a missing setting can be told from one
    // stored as an empty string.
    return SettingsStore::get(frame::ApplicationTitle, Section, frame::NewVersionReminderKey, QStringLiteral("<none>"));
}

} // namespace

TEST(NewVersionReminder, ShowsUntilCancelled)
{
    SettingsStore::remove(frame::ApplicationTitle, Section);
    // Just "0" keeps the reminder away; a missing, empty or "1" setting shows it. Cancel stores
    // "0", and OK leaves the setting as it was. Each case sets its own starting value, so their
    // order does not matter.
    const struct {
        const char* setting; // nullptr: none stored
        bool shown;
        Answer answer;
        const char* after;
    } cases[] = {
        {nullptr, true, Answer::Ok, "<none>"}, // OK stores nothing: it comes again
        {nullptr, true, Answer::Cancel, "0"},  {"0", false, Answer::None, "0"},
        {"1", true, Answer::Ok, "1"},          {"", true, Answer::Cancel, "0"},
    };
    for (const auto& c : cases) {
        if (c.setting)
            SettingsStore::save(frame::ApplicationTitle, Section, frame::NewVersionReminderKey,
                                QString::fromUtf8(c.setting));
        else
            SettingsStore::remove(frame::ApplicationTitle, Section, frame::NewVersionReminderKey);
        test::prompts().clear();
        // An answer is queued only when a prompt is expected, so none is left over for a later
        // case.
        if (c.shown)
            test::prompts().answer(c.answer);
        definitions::PromptNewSchemaVersion();
        // This has to be an ASSERT: the checks below take the first prompt and would read an empty
        // list without it.
        ASSERT_EQ(test::prompts().shown().size(), c.shown ? 1u : 0u) << (c.setting ? c.setting : "(none)");
        if (c.shown) {
            const platform::ShownPrompt& p = test::prompts().shown().front();
            EXPECT_EQ(p.text, definitions::NewVersionReminderText);
            EXPECT_EQ(p.icon, platform::MessageIcon::Information);
            EXPECT_EQ(p.buttons, platform::MessageButtons::OkCancel);
        }
        EXPECT_EQ(stored(), QString::fromUtf8(c.after)) << (c.setting ? c.setting : "(none)");
    }
}
