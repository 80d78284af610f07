#pragma once
#include <QString>

namespace kvx::frame {

// Registers the project-file type with the desktop. `command` is the program's path in
// double quotes; an empty command leaves the open command as it is. Failures are ignored.
void RegisterFileType(const QString& extension, const QString& identifier, const QString& description, short iconIndex,
                      const QString& command);

} // namespace kvx::frame
