#include "app/program_services.h"

#include "calculation/services.h"
#include "calculation/widgets/services.h"
#include "editor/fields/services.h"
#include "mainwindow/services.h"
#include "project/services.h"
#include "settings/services.h"

namespace kvx::app {

void registerProgramServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // In the order of the libraries: a later one may build on what an earlier one registered.
    project::registerServices();
    calculation::registerServices();
    editor::fields::registerServices();
    settings::registerServices();
    mainwindow::registerServices();
    calculation::widgets::registerServices();
}

} // namespace kvx::app
