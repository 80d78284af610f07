#include "printing/services.h"

#include "calculation/calculation.h"
#include "frame/commands.h"
#include "platform/prompts.h"
#include "printing/drawing_scale.h"
#include "printing/print_commands.h"
#include "printing/section_pictures.h"

namespace kvx::printing {

void registerServices()
{
    frame::registerCommand(QStringLiteral("PrintOne"), PrintCurrentSectionWord);
    frame::registerCommand(QStringLiteral("PrintOneOO"), PrintCurrentSectionWriter);
    frame::registerCommand(QStringLiteral("PrintOneEx"), PrintCurrentSectionExcel);
    calculation::calculationServices().calculateDrawingScale = CalculateDrawingScale;
    // MapInfo does not run on Linux: the command says what to do instead.
    frame::registerCommand(QStringLiteral("ImpPicMI"), [] { ImportMapInfoWindowImage(platform::prompts()); });
}

} // namespace kvx::printing
