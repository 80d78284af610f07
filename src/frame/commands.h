#pragma once
// The commands of a window by the key of their toolbar button or menu item ("Calculate",
// "keyVTP", "PrintOne" ...). A CommandTable belongs to one window (the main window's is
// programCommands(), each nested editor level has its own): the subsystems add the commands they
// serve, and the window, its keys and other windows run them by key without knowing which
// subsystem serves one. A key without a command runs nothing: runOrReport then says that the
// command is not available yet.
//
//     frame::registerCommand(QStringLiteral("Calculate"), [] { ... });   // calculation, at start-up
//     frame::runCommandOrReport(QStringLiteral("Calculate"), caption);   // the window's F9
//     table.add(QStringLiteral("Save"), [&record] { ... }, &record);     // a nested window's own

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace kvx::frame {

using Command = std::function<void()>;

class CommandTable {
public:
    // Adds the command of a key, replacing the one added before (an empty command takes the key
    // away). An owner (the window a command belongs to) lets remove take its commands away again.
    void add(const QString& key, Command command, const void* owner = nullptr);
    // Takes away the commands an owner added.
    void remove(const void* owner);
    bool has(const QString& key) const;
    // The keys with a command, sorted.
    QStringList keys() const;
    // Runs the command of a key; false when there is none.
    bool run(const QString& key) const;
    // Runs the command of a key, or tells the user in one message that the command (by its
    // caption) is not available yet. True when a command ran.
    bool runOrReport(const QString& key, const QString& caption) const;

private:
    struct Entry {
        Command command;
        const void* owner = nullptr;
    };
    QHash<QString, Entry> entries_;
};

// The main window's table, which the subsystems fill from their registration functions.
CommandTable& programCommands();

// The program's table by the names its callers know.
void registerCommand(const QString& key, Command command, const void* owner = nullptr);
void unregisterCommands(const void* owner);
bool hasCommand(const QString& key);
QStringList commandKeys();
bool runCommand(const QString& key);
bool runCommandOrReport(const QString& key, const QString& caption);

// The one message of a command whose working is not in the program yet.
void reportNotAvailable(const QString& caption);

} // namespace kvx::frame
