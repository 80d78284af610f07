/*
 * Hands the file type on to the desktop layer after reducing the command to a bare program path.
 */
#include "frame/file_type_registration.h"

#include "platform/desktop.h"

namespace kvx::frame {

void RegisterFileType(const QString& extension, const QString& identifier, const QString& description, short iconIndex,
                      const QString& command)
{
    QString program = command.trimmed();
    // The size test keeps a lone quote from counting as both the opening and closing one.
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    platform::Desktop::registerFileType({extension, identifier, description, iconIndex, program});
}

} // namespace kvx::frame
