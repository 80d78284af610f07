#include "viewer/services.h"

#include "calculation/calculation.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "viewer/frm_add_line.h"
#include "viewer/raster_insertion.h"
#include "viewer/view_command.h"

namespace kvx::viewer {

void registerServices()
{
    // The plan and rasters of the main window's current section copy; without a main window,
    // nothing.
    const auto onWindow = [](void (*command)(frame::ProgramWindow&)) {
        return [command] {
            if (frame::hasProgramWindow())
                command(frame::programWindow());
        };
    };
    frame::registerCommand(QStringLiteral("keyView"), onWindow(ViewSectionDrawing));
    frame::registerCommand(QStringLiteral("InsPic"), onWindow(InsertSectionRaster));
    frame::registerCommand(QStringLiteral("VstPic"), onWindow(CopyRasterFromSection));
    frame::registerCommand(QStringLiteral("VstMP"), onWindow(CopyRasterFromProjectFile));
    // Calculate on a line table opens the connection-line dialog over the main window.
    calculation::calculationServices().openConnectionLines = [](int code) {
        frmAddLine dialog(document::document(), code, frame::programWindow().dialogParent());
        if (dialog.Form_Load())
            dialog.exec();
    };
}

} // namespace kvx::viewer
