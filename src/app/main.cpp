#include "address/kladr_convert.h"
#include "app/program_services.h"
#include "frame/start_procedure.h"
#include "mainwindow/form1.h"

#include <QApplication>

#include <cstring>

int main(int argc, char** argv)
{
    // The address classifier's converter runs without windows, started by the address dialog.
    if (argc > 1 && std::strcmp(argv[1], "--convert-kladr") == 0) {
        QCoreApplication app(argc, argv);
        return kvx::address::convertKladrCommand(QCoreApplication::arguments().mid(2));
    }
    QApplication app(argc, argv);
    kvx::frame::StartOptions options;
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--no-splash")) || qEnvironmentVariableIntValue("KVX_NO_SPLASH") == 1)
        options.showSplash = false;
    kvx::app::registerProgramServices();
    kvx::frame::setMainWindowFactory([] { return new kvx::mainwindow::Form1; });
    if (!kvx::frame::SubMain(options))
        return 1;
    return app.exec();
}
