/*
 * Ties the command name `ImpToch` and the calculation's copy dialog hook to this module, through
 * functions that look up the document and the active window only when they are called.
 */
#include "coordinate-import/widgets/services.h"

#include "calculation/calculation.h"
#include "coordinate-import/import_start_values.h"
#include "coordinate-import/widgets/frm_im_dial.h"
#include "coordinate-import/widgets/import_command.h"
#include "frame/commands.h"

#include <QApplication>

namespace kvx::coordinate_import::widgets {

void registerServices()
{
    frame::registerCommand(QStringLiteral("ImpToch"), [] { ImportPointCoordinates(); });
    // The hook's first argument is ignored.
    calculation::calculationServices().chooseCoordinateCopy = [](int, bool drawingTarget) {
        return ChooseCoordinateCopy(document::document(), drawingTarget, coordinate_import::importStartValues().style,
                                    QApplication::activeWindow());
    };
}

} // namespace kvx::coordinate_import::widgets
