#include "frame/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace kvx::frame {

namespace {

struct Key {
    const char* name;
    QString Installation::*value;
};

const Key Keys[] = {
    {"Hosts/Portal", &Installation::portalHost},
    {"Hosts/Services", &Installation::servicesHost},
    {"Support/Recipient", &Installation::supportRecipient},
    {"Support/Server", &Installation::supportServer},
    {"Support/Site", &Installation::supportSite},
};

// Every key the file names replaces the value read before it.
void readFile(const QString& path, Installation& values)
{
    const QSettings file(path, QSettings::IniFormat);
    for (const Key& k : Keys) {
        const QString key = QString::fromLatin1(k.name);
        if (!file.contains(key))
            continue;
        // An unquoted value with a comma reads as a list.
        const QVariant v = file.value(key);
        values.*k.value =
            (v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString())
                .trimmed();
    }
}

// The files read after the shipped one, the least important first.
QStringList installationFiles()
{
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.trimmed().isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    QStringList files;
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        const QString path = QDir(dir).filePath(QStringLiteral("kvx/installation.ini"));
        if (QFileInfo(path).isFile())
            files << path;
    }
    // The first folder of the list is the most important one: it is read last.
    std::reverse(files.begin(), files.end());
    return files;
}

Installation readInstallation()
{
    Installation values;
    readFile(QStringLiteral(":/installation/installation.ini"), values);
    for (const QString& path : installationFiles())
        readFile(path, values);
    return values;
}

Installation& current()
{
    static Installation values = readInstallation();
    return values;
}

} // namespace

const Installation& installation()
{
    return current();
}

void rereadInstallation()
{
    current() = readInstallation();
}

} // namespace kvx::frame
