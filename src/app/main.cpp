#include "app/program_services.h"
#include "frame/widgets/start_procedure.h"
#include "mainwindow/form1.h"
#include "platform/widgets/qt_prompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kvx::frame::StartOptions options;
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--no-splash")) || qEnvironmentVariableIntValue("KVX_NO_SPLASH") == 1)
        options.showSplash = false;
    kvx::platform::useQtPrompts();
    kvx::app::registerProgramServices();
    kvx::frame::setMainWindowFactory([] { return new kvx::mainwindow::Form1; });
    if (!kvx::frame::SubMain(options))
        return 1;
    return app.exec();
}
