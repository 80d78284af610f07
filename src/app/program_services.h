#pragma once

#include <QString>
#include <QStringList>

namespace kvx::app {
// Every later subsystem registers what earlier ones call of it; run once before the start procedure.
void registerProgramServices();

// The project file named on the command line (after the program's own name, options "-..."
// passed over), as an absolute path; empty when there is none.
QString projectFileArgument(const QStringList& arguments);

// What the command line asks before any window: -1 to start the program; otherwise the exit
// code, with `text` for standard output (0: the usage of "--help" or "-h", the version of
// "--version", each given alone) or standard error (2: a line naming an option the program
// does not know or an argument too many, then the usage).
int checkCommandLine(const QStringList& arguments, QString* text);
QString usageText();
} // namespace kvx::app
