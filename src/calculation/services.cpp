/*
 * Hands the frame's command table a handler that runs Расчет without arguments.
 */
#include "calculation/services.h"

#include "calculation/calculation.h"
#include "frame/commands.h"

namespace kvx::calculation {

void registerServices()
{
    frame::registerCommand(QStringLiteral("Calculate"), [] { Расчет(); });
}

} // namespace kvx::calculation
