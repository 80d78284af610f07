#pragma once

#include <QString>
#include <QStringList>

namespace kvx::app {
// Every later subsystem registers what earlier ones call of it; run once before the start procedure.
void registerProgramServices();

// The project file named on the command line (after the program's own name, options "-..."
// passed over), as an absolute path; empty when there is none.
QString projectFileArgument(const QStringList& arguments);
}
