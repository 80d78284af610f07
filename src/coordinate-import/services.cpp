#include "coordinate-import/services.h"

#include "coordinate-import/mapinfo_import.h"
#include "frame/commands.h"
#include "platform/prompts.h"

namespace kvx::coordinate_import {

void registerServices()
{
    frame::registerCommand(QStringLiteral("ImpMI"), [] { ImportMapInfoCoordinates(platform::prompts()); });
}

} // namespace kvx::coordinate_import
