#include "frame/start_procedure.h"
#include "address/services.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window_services.h"
#include "settings/services.h"
#include "xmldoc/services.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kvx::frame::StartOptions options;
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--no-splash")) || qEnvironmentVariableIntValue("KVX_NO_SPLASH") == 1)
        options.showSplash = false;
    kvx::xmldoc::registerServices();
    kvx::address::registerServices();
    kvx::settings::registerServices();
    kvx::mainwindow::mainWindowServices().connectPages.push_back(kvx::settings::connectSectionPages);
    kvx::frame::setMainWindowFactory([] { return new kvx::mainwindow::Form1; });
    if (!kvx::frame::SubMain(options))
        return 1;
    return app.exec();
}
