#include "printing/services.h"

#include "calculation/calculation.h"
#include "frame/commands.h"
#include "printing/drawing_scale.h"
#include "printing/print_commands.h"

namespace kvx::printing {

void registerServices()
{
    frame::registerCommand(QStringLiteral("PrintOne"), PrintCurrentSectionWord);
    frame::registerCommand(QStringLiteral("PrintOneOO"), PrintCurrentSectionWriter);
    frame::registerCommand(QStringLiteral("PrintOneEx"), PrintCurrentSectionExcel);
    calculation::calculationServices().calculateDrawingScale = CalculateDrawingScale;
}

} // namespace kvx::printing
