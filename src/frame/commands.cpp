#include "frame/commands.h"

#include "platform/prompts.h"

#include <QHash>

#include <algorithm>

namespace kvx::frame {
namespace {

struct Entry {
    Command command;
    const void* owner = nullptr;
};

QHash<QString, Entry>& registry()
{
    static QHash<QString, Entry> r;
    return r;
}

} // namespace

void registerCommand(const QString& key, Command command, const void* owner)
{
    if (command)
        registry().insert(key, Entry{std::move(command), owner});
    else
        registry().remove(key);
}

void unregisterCommands(const void* owner)
{
    if (!owner)
        return;
    registry().removeIf([owner](const QHash<QString, Entry>::iterator it) { return it->owner == owner; });
}

bool hasCommand(const QString& key)
{
    return registry().contains(key);
}

QStringList commandKeys()
{
    QStringList keys = registry().keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool runCommand(const QString& key)
{
    const auto it = registry().constFind(key);
    if (it == registry().constEnd())
        return false;
    // A copy: the command may register or take away commands while it runs.
    const Command command = it->command;
    command();
    return true;
}

bool runCommandOrReport(const QString& key, const QString& caption)
{
    if (runCommand(key))
        return true;
    reportNotAvailable(caption);
    return false;
}

void reportNotAvailable(const QString& caption)
{
    platform::prompts().information(QStringLiteral("Команда \"") + caption
                                    + QStringLiteral("\" пока недоступна в этой версии программы."));
}

} // namespace kvx::frame
