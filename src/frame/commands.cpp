/*
 * Keeps a table from command keys to functions, each stored with the owner that added it, and runs
 * them by key. The free functions all work on one shared table. The owner pointer serves only as a
 * mark for taking out its commands together; it is compared, not dereferenced.
 */
#include "frame/commands.h"

#include "platform/prompts.h"

#include <algorithm>

namespace kvx::frame {

// Adding under a key in use replaces both function and owner, so the earlier owner's removal no
// longer touches it. An empty function deletes the key, whoever owns it.
void CommandTable::add(const QString& key, Command command, const void* owner)
{
    if (command)
        entries_.insert(key, Entry{std::move(command), owner});
    else
        entries_.remove(key);
}

void CommandTable::remove(const void* owner)
{
    // Without this test a null owner would take out every command stored without an owner.
    if (!owner)
        return;
    entries_.removeIf([owner](const QHash<QString, Entry>::iterator it) { return it->owner == owner; });
}

bool CommandTable::has(const QString& key) const
{
    return entries_.contains(key);
}

QStringList CommandTable::keys() const
{
    QStringList keys = entries_.keys();
    // The hash has no fixed order, so sorting keeps the list stable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// True means that the key was found, not that the command succeeded.
bool CommandTable::run(const QString& key) const
{
    const auto it = entries_.constFind(key);
    if (it == entries_.constEnd())
        return false;
    // A copy: the command may add or take away commands while it runs.
    const Command command = it->command;
    command();
    return true;
}

bool CommandTable::runOrReport(const QString& key, const QString& caption) const
{
    if (run(key))
        return true;
    reportNotAvailable(caption);
    return false;
}

CommandTable& programCommands()
{
    // Built on first use, so commands can be registered at any point of start-up.
    static CommandTable table;
    return table;
}

void registerCommand(const QString& key, Command command, const void* owner)
{
    programCommands().add(key, std::move(command), owner);
}

void unregisterCommands(const void* owner)
{
    programCommands().remove(owner);
}

bool hasCommand(const QString& key)
{
    return programCommands().has(key);
}

QStringList commandKeys()
{
    return programCommands().keys();
}

bool runCommand(const QString& key)
{
    return programCommands().run(key);
}

bool runCommandOrReport(const QString& key, const QString& caption)
{
    return programCommands().runOrReport(key, caption);
}

void reportNotAvailable(const QString& caption)
{
    platform::prompts().information(QStringLiteral("Команда \"") + caption
                                    + QStringLiteral("\" пока недоступна в этой версии программы."));
}

} // namespace kvx::frame
