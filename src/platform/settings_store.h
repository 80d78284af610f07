#pragma once
// Per-user settings by program name, section and key (in place of GetSetting/SaveSetting).
// One INI file per program name in the user's config folder; KVX_CONFIG_DIR names another.

#include <QList>
#include <QPair>
#include <QString>

namespace kvx::platform {

class SettingsStore {
public:
    static QString get(const QString& program, const QString& section, const QString& key,
                       const QString& defaultValue = QString());
    static void save(const QString& program, const QString& section, const QString& key, const QString& value);
    // Removes one key, or the whole section when the key is empty.
    static void remove(const QString& program, const QString& section, const QString& key = QString());
    static QList<QPair<QString, QString>> all(const QString& program, const QString& section);

    static QString folder();
    static QString filePath(const QString& program);
};

} // namespace kvx::platform
