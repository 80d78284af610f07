#include "printing/services.h"

#include "frame/commands.h"
#include "printing/print_commands.h"

namespace kvx::printing {

void registerServices()
{
    frame::registerCommand(QStringLiteral("PrintOne"), PrintCurrentSectionWord);
    frame::registerCommand(QStringLiteral("PrintOneOO"), PrintCurrentSectionWriter);
    frame::registerCommand(QStringLiteral("PrintOneEx"), PrintCurrentSectionExcel);
}

} // namespace kvx::printing
