#include "app/program_services.h"

#include "address/widgets/services.h"
#include "calculated-fields/services.h"
#include "calculation/services.h"
#include "calculation/widgets/services.h"
#include "coordinate-import/services.h"
#include "coordinate-import/widgets/services.h"
#include "drawing/drawing_records.h"
#include "editor/fields/services.h"
#include "exchange/widgets/services.h"
#include "exchange/widgets/support_mail_services.h"
#include "import/extracts/widgets/services.h"
#include "mainwindow/services.h"
#include "nested-editor/widgets/services.h"
#include "printing/services.h"
#include "printing/widgets/services.h"
#include "project/services.h"
#include "settings/services.h"
#include "signing/widgets/services.h"
#include "viewer/services.h"
#include "xmlexport/services.h"
#include "xmltools/widgets/services.h"

#include <QFileInfo>

namespace kvx::app {

QString projectFileArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].isEmpty() && !arguments[i].startsWith(u'-'))
            return QFileInfo(arguments[i]).absoluteFilePath();
    return {};
}

void registerProgramServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // In the order of the libraries: a later one may build on what an earlier one registered.
    project::registerServices();
    xmlexport::registerServices();
    drawing::registerServices();
    calculation::registerServices();
    calculated_fields::registerServices();
    coordinate_import::registerServices();
    printing::registerServices();
    editor::fields::registerServices();
    settings::registerServices();
    mainwindow::registerServices();
    calculation::widgets::registerServices();
    address::registerServices();
    viewer::registerServices();
    printing::widgets::registerServices();
    coordinate_import::widgets::registerServices();
    import_extracts::widgets::registerServices();
    nested_editor::registerWidgetServices();
    xmltools::widgets::registerServices();
    signing::widgets::registerServices();
    exchange::widgets::registerServices();
    exchange::widgets::registerSupportMailServices();
}

} // namespace kvx::app
