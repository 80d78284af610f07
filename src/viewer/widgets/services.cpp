#include "viewer/widgets/services.h"

#include "calculation/calculation.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "mainwindow/form1.h"
#include "viewer/widgets/frm_add_line.h"
#include "viewer/widgets/raster_insertion.h"
#include "viewer/widgets/view_command.h"

namespace kvx::viewer {

void registerServices()
{
    // The plan of the main window's current section copy; without a main window, nothing.
    frame::registerCommand(QStringLiteral("keyView"), [] {
        if (auto* form = dynamic_cast<mainwindow::Form1*>(&frame::programWindow()))
            ViewSectionDrawing(*form);
    });
    const auto onForm = [](void (*command)(mainwindow::Form1&)) {
        return [command] {
            if (auto* form = dynamic_cast<mainwindow::Form1*>(&frame::programWindow()))
                command(*form);
        };
    };
    frame::registerCommand(QStringLiteral("InsPic"), onForm(InsertSectionRaster));
    frame::registerCommand(QStringLiteral("VstPic"), onForm(CopyRasterFromSection));
    frame::registerCommand(QStringLiteral("VstMP"), onForm(CopyRasterFromProjectFile));
    // Calculate on a line table opens the connection-line dialog over the main window.
    calculation::calculationServices().openConnectionLines = [](int code) {
        auto* form = dynamic_cast<mainwindow::Form1*>(&frame::programWindow());
        frmAddLine dialog(form ? form->doc() : document::document(), code, form);
        if (dialog.Form_Load())
            dialog.exec();
    };
}

} // namespace kvx::viewer
