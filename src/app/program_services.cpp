#include "app/program_services.h"

#include "calculated-fields/calculated_fields.h"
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
    calculated_fields::registerServices();
    editor::fields::registerServices();
    settings::registerServices();
    mainwindow::registerServices();
}

} // namespace kvx::app
