/*
 * Classifies schema version codes and shows a reminder the user can switch off.
 * PromptNewSchemaVersion takes no code, so testing it with remindsOfNewVersion is left to the
 * caller.
 */
#include "definitions/schema_version.h"

#include "frame/names.h"
#include "frame/settings_keys.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace kvx::definitions {

bool isKnownSchemaVersion(int code)
{
    return code == 2 || code == 3 || code == 5 || code == 6 || code == 33 || code == 63;
}

// Unknown codes also give true.
bool remindsOfNewVersion(int code)
{
    return code != 6 && code != 63;
}

void PromptNewSchemaVersion()
{
    using platform::SettingsStore;
    const QString& program = frame::ApplicationTitle;
    const QString& section = frame::FieldSettingsSection;
    // A missing entry reads as "1", so the reminder appears until exactly "0" is stored.
    if (SettingsStore::get(program, section, frame::NewVersionReminderKey, QStringLiteral("1")) == u"0")
        return;
    const platform::Answer a =
        platform::prompts().message(NewVersionReminderText, platform::MessageIcon::Information,
                                    platform::MessageButtons::OkCancel, platform::Answer::Ok, {});
    if (a == platform::Answer::Cancel)
        SettingsStore::save(program, section, frame::NewVersionReminderKey, QStringLiteral("0"));
}

} // namespace kvx::definitions
