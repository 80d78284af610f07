/*
 * Builds the shared service slots on first use and returns them.
 */
#include "mainwindow/main_window_services.h"

namespace kvx::mainwindow {

MainWindowServices& mainWindowServices()
{
    static MainWindowServices s;
    return s;
}

} // namespace kvx::mainwindow
