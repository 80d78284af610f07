/*
 * Reads the program's command line and connects its subsystems before the start. checkCommandLine
 * judges the whole argument list and either lets the start go on or gives an exit code with the
 * text to print; projectFileArgument goes through the same list on its own to find the file to
 * open. Both expect the program's name in front and count from 1. registerProgramServices does not
 * depend on the arguments and does its work once per process.
 */
#include "app/program_services.h"

#include "address/widgets/services.h"
#include "calculation/services.h"
#include "calculation/widgets/services.h"
#include "coordinate-import/services.h"
#include "coordinate-import/widgets/services.h"
#include "drawing/drawing_records.h"
#include "editor/fields/services.h"
#include "exchange/widgets/services.h"
#include "exchange/widgets/support_mail_services.h"
#include "frame/names.h"
#include "import/extracts/widgets/services.h"
#include "mainwindow/services.h"
#include "nested-editor/editing/services.h"
#include "nested-editor/widgets/services.h"
#include "printing/services.h"
#include "printing/widgets/services.h"
#include "settings/services.h"
#include "signing/widgets/services.h"
#include "viewer/widgets/services.h"
#include "xmlexport/services.h"
#include "xmltools/widgets/services.h"

#include <QFileInfo>

namespace kvx::app {

// The first argument that is neither empty nor begins with a dash wins: for "kvx --no-splash
// a.kvx" it is a.kvx, resolved against the current directory. Whether the file exists is not
// checked here.
QString projectFileArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].isEmpty() && !arguments[i].startsWith(u'-'))
            return QFileInfo(arguments[i]).absoluteFilePath();
    return {};
}

QString usageText()
{
    return QStringLiteral("Вызов: kvx [--no-splash] [ФАЙЛ]\n"
                          "       kvx --convert-kladr ИСТОЧНИК ХРАНИЛИЩЕ\n"
                          "       kvx --version\n"
                          "\n"
                          "  ФАЙЛ          файл проекта (.kvx) или XML-документ технического плана,\n"
                          "                открываемый при запуске\n"
                          "  --no-splash   не показывать заставку при запуске\n"
                          "  --convert-kladr ИСТОЧНИК ХРАНИЛИЩЕ\n"
                          "                преобразовать классификатор адресов (kladr.mdb или папку\n"
                          "                выпуска в формате DBF) в хранилище kladr.sqlite, без окна\n"
                          "  --version     показать название и версию программы\n"
                          "  --help, -h    показать эту справку\n");
}

// `text` is written only when the result is 0 or 2; with -1 it keeps what it held. The first loop
// settles help and version requests, the second checks the other arguments.
int checkCommandLine(const QStringList& arguments, QString* text)
{
    const auto refuse = [text](const QString& what, const QString& argument) {
        *text = what + argument + QStringLiteral("\n\n") + usageText();
        return 2;
    };
    // "--help" and "--version" stand alone.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool help = a == u"--help" || a == u"-h";
        if (!help && a != u"--version")
            continue;
        // The size includes the program's name, so more than 2 means there is a companion
        // argument, and the message names it: argument 2 for "kvx --help a.kvx" (i is 1), argument
        // 1 for "kvx a.kvx --help" (i is 2).
        if (arguments.size() > 2)
            return refuse(QStringLiteral("Лишний параметр: "), arguments[i == 1 ? 2 : 1]);
        *text = help ? usageText() : frame::ApplicationTitle + u' ' + frame::versionText() + u'\n';
        return 0;
    }
    bool file = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Qt's own options of a window program ("-platform offscreen") are passed over with their value.
        if (a == u"-platform" || a == u"-style" || a == u"-display") {
            // Steps over the value, so that "offscreen" is not counted as the project file. When
            // the option comes last, the step merely ends the loop.
            ++i;
            continue;
        }
        if (a == u"--no-splash" || a.isEmpty())
            continue;
        if (a.startsWith(u'-'))
            return refuse(QStringLiteral("Неизвестный параметр: "), a);
        // One file is opened at start.
        if (file)
            return refuse(QStringLiteral("Лишний параметр: "), a);
        file = true;
    }
    return -1;
}

void registerProgramServices()
{
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so that a call coming back here from one of them would return at
    // once instead of registering everything again.
    done = true;
    // In the order of the libraries: a later one may build on what an earlier one registered.
    xmlexport::registerServices();
    drawing::registerServices();
    calculation::registerServices();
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
    nested_editor::editing::registerServices();
    nested_editor::registerWidgetServices();
    xmltools::widgets::registerServices();
    signing::widgets::registerServices();
    exchange::widgets::registerServices();
    exchange::widgets::registerSupportMailServices();
}

} // namespace kvx::app
