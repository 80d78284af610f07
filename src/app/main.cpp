#include "address/kladr_convert.h"
#include "app/program_services.h"
#include "frame/widgets/start_procedure.h"
#include "mainwindow/form1.h"
#include "platform/allocator.h"
#include "platform/widgets/qt_prompts.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    kvx::platform::tuneAllocator();
    // The address classifier's converter runs without windows, started by the address dialog.
    if (argc > 1 && std::strcmp(argv[1], "--convert-kladr") == 0) {
        QCoreApplication app(argc, argv);
        return kvx::address::convertKladrCommand(QCoreApplication::arguments().mid(2));
    }
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QString text;
        if (const int code = kvx::app::checkCommandLine(arguments, &text); code >= 0) {
            std::fputs(text.toLocal8Bit().constData(), code == 0 ? stdout : stderr);
            return code;
        }
    }
    QApplication app(argc, argv);
    // The main window goes before the application object: the document, a static, outlives
    // both and tells the pages the window holds when it goes, so they must be gone by then.
    const struct MainWindowGoesFirst {
        ~MainWindowGoesFirst() { delete kvx::frame::startState().mainWindow.data(); }
    } mainWindowGoesFirst;
    kvx::frame::StartOptions options;
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--no-splash")) || qEnvironmentVariableIntValue("KVX_NO_SPLASH") == 1)
        options.showSplash = false;
    kvx::platform::useQtPrompts();
    const QString startFile = kvx::app::projectFileArgument(args);
    kvx::app::registerProgramServices();
    kvx::frame::setMainWindowFactory([startFile] {
        auto* w = new kvx::mainwindow::Form1;
        w->StartFilePath = startFile;
        return w;
    });
    if (!kvx::frame::SubMain(options))
        return 1;
    return app.exec();
}
