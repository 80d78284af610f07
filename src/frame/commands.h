#pragma once
// The program's commands by the key of their toolbar button or menu item ("Calculate",
// "keyVTP", "PrintOne" ...). Each subsystem registers the commands it serves from its
// registration function at start-up; the main window, the keys and other windows run them by
// key and never need to know which subsystem serves one. A key without a command runs
// nothing: the caller says that the command is not available yet (runCommandOrReport).
//
//     frame::registerCommand(QStringLiteral("Calculate"), [] { ... });   // calculation, at start-up
//     frame::runCommandOrReport(QStringLiteral("Calculate"), caption);   // the window's F9

#include <QString>
#include <QStringList>

#include <functional>

namespace kvx::frame {

using Command = std::function<void()>;

// Registers the command of a key, replacing the one registered before. An owner (the window a
// command belongs to) lets unregisterCommands take its commands away again when it goes.
void registerCommand(const QString& key, Command command, const void* owner = nullptr);
// Takes away the commands an owner registered.
void unregisterCommands(const void* owner);
bool hasCommand(const QString& key);
// The keys with a command, sorted.
QStringList commandKeys();

// Runs the command of a key; false when there is none.
bool runCommand(const QString& key);
// Runs the command of a key, or tells the user in one message that the command (by its
// caption) is not available yet. True when a command ran.
bool runCommandOrReport(const QString& key, const QString& caption);

// The one message of a command whose working is not in the program yet.
void reportNotAvailable(const QString& caption);

} // namespace kvx::frame
