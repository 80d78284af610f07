/*
 * Keeps text values in one INI file per program through QSettings. Each call that reads or changes
 * values gets the program's QSettings object from settingsFor(), which makes it on first use, once
 * the file's access has been narrowed, and keeps it for the life of the process. Sections and keys
 * are escaped on the way in, and all() turns the keys back. Changes are synced to the file at
 * once.
 */
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <map>
#include <memory>

namespace kvx::platform {
namespace {

// QSettings treats "/" and "\" as group separators; any field id must work as a key.
QString escapeKey(const QString& key)
{
    // The percent sign is escaped too, so that the result can be turned back: "a/b" becomes
    // "a%2Fb", while a literal "a%2Fb" becomes "a%252Fb".
    QString out;
    out.reserve(key.size());
    for (QChar c : key) {
        if (c == u'%')
            out += QLatin1String("%25");
        else if (c == u'/')
            out += QLatin1String("%2F");
        else if (c == u'\\')
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

// Goes through once from the left, so a percent sign just decoded never starts another code:
// "%252F" gives "%2F", not "/". A percent sign without one of the three codes stays as it is.
QString unescapeKey(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i] == u'%' && i + 2 < key.size()) {
            const QStringView code = QStringView(key).mid(i + 1, 2);
            if (code == u"25") {
                out += u'%';
                i += 2;
                continue;
            }
            if (code == u"2F") {
                out += u'/';
                i += 2;
                continue;
            }
            if (code == u"5C") {
                out += u'\\';
                i += 2;
                continue;
            }
        }
        out += key[i];
    }
    return out;
}

// Names that differ only in replaced characters share a file: "a/b" and "a:b" both give "a_b".
QString fileBaseName(const QString& program)
{
    QString out;
    for (QChar c : program)
        out += (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u' ') ? c : QChar(u'_');
    return out.isEmpty() ? QStringLiteral("settings") : out;
}

// The store keeps the engineer's details and the recent projects: its owner's alone. Its
// rewrites keep the access of the file they replace, so the file is made so before the
// first one.
void keepPrivate(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // NewOnly makes the open fail if the file has appeared since the check, where WriteOnly
        // alone would empty it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        file.close();
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QSettings& settingsFor(const QString& program)
{
    static std::map<QString, std::unique_ptr<QSettings>> open;
    // The path is worked out on each call and is the map's key, so a changed config folder leads
    // to a new object.
    const QString path = SettingsStore::filePath(program);
    auto it = open.find(path);
    if (it == open.end()) {
        keepPrivate(path);
        it = open.emplace(path, std::make_unique<QSettings>(path, QSettings::IniFormat)).first;
    }
    return *it->second;
}

QString asText(const QVariant& v)
{
    // An INI value holding a bare comma list comes back as a list: join it back.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1String(", "));
    return v.toString();
}

} // namespace

QString SettingsStore::folder()
{
    const QString over = qEnvironmentVariable("KVX_CONFIG_DIR");
    if (!over.isEmpty())
        return QDir::cleanPath(over);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kvx");
}

QString SettingsStore::filePath(const QString& program)
{
    return folder() + u'/' + fileBaseName(program) + QStringLiteral(".ini");
}

QString SettingsStore::get(const QString& program, const QString& section, const QString& key,
                           const QString& defaultValue)
{
    if (key.isEmpty())
        return defaultValue;
    QSettings& s = settingsFor(program);
    const QString k = escapeKey(section) + u'/' + escapeKey(key);
    // Tells a missing key from one saved with an empty text, which is returned as it is and not
    // replaced by the default.
    if (!s.contains(k))
        return defaultValue;
    return asText(s.value(k));
}

void SettingsStore::save(const QString& program, const QString& section, const QString& key, const QString& value)
{
    if (key.isEmpty())
        return;
    QSettings& s = settingsFor(program);
    s.setValue(escapeKey(section) + u'/' + escapeKey(key), value);
    s.sync();
}

void SettingsStore::remove(const QString& program, const QString& section, const QString& key)
{
    QSettings& s = settingsFor(program);
    // Given a group's name, QSettings removes all the keys under it, which is how an empty key
    // clears the section.
    s.remove(key.isEmpty() ? escapeKey(section) : escapeKey(section) + u'/' + escapeKey(key));
    s.sync();
}

QList<QPair<QString, QString>> SettingsStore::all(const QString& program, const QString& section)
{
    QSettings& s = settingsFor(program);
    QList<QPair<QString, QString>> out;
    s.beginGroup(escapeKey(section));
    for (const QString& k : s.childKeys())
        out.append({unescapeKey(k), asText(s.value(k))});
    // The object is shared with later calls, so a group left open would be put before their keys.
    s.endGroup();
    return out;
}

} // namespace kvx::platform
