/*
 * Looks up one program setting in the settings store under a fixed title and section.
 */
#include "frame/settings_keys.h"

#include "frame/names.h"
#include "platform/settings_store.h"

namespace kvx::frame {

QString programSetting(const QString& key, const QString& fallback)
{
    return platform::SettingsStore::get(ApplicationTitle, FieldSettingsSection, key, fallback);
}

} // namespace kvx::frame
