#include "frame/widgets/start_procedure.h"

#include "frame/file_paths.h"
#include "frame/file_type_registration.h"
#include "frame/program_icon.h"
#include "frame/widgets/splash.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/widgets/qt_prompts.h"
#include "platform/work_folder.h"
#include "platform/zip.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <exception>

namespace kvx::frame {
namespace {

MainWindowFactory& factory()
{
    static MainWindowFactory f;
    return f;
}

StartState& state()
{
    static StartState s;
    return s;
}

} // namespace

void setMainWindowFactory(MainWindowFactory f)
{
    factory() = std::move(f);
}

const StartState& startState()
{
    return state();
}

bool SubMain(const StartOptions& options)
{
    StartState& s = state();

    // Steps 1 to 7: the shared state. The names and tables are constants; what can fail
    // is the program folder, and without it nothing later has a place to write.
    platform::Prompts::setApplicationTitle(ApplicationTitle);
    platform::installQtTranslations();
    QApplication::setWindowIcon(programWindowIcon());
    s.programFolder = platform::ProgramFolder::path();
    if (!platform::ProgramFolder::ensureExists()) {
        platform::prompts().error(QStringLiteral("Не удалось создать папку программы ") + s.programFolder
                                  + QStringLiteral(". Работа программы прекращена."));
        return false;
    }
    s.registerFileNames = RegisterFileNames(s.programFolder);
    SharedFileSystem();
    // What a packing into the archive folder, or a print or packing in the temporary folder,
    // left when it was killed midway.
    platform::removeStaleZipPartials(platform::Files::join(s.programFolder, QStringLiteral("Архив")));
    platform::removeStaleWorkFolders();

    if (options.showSplash) {
        frmSplash splash;
        splash.showModal();
    }

    // Step 8: every failure is ignored.
    if (options.registerFileType) {
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
        RegisterFileType(u'.' + shortCodeLower(), shortCodeLower(), ApplicationTitle, 0, u'"' + exe + u'"');
    }

    // Step 9: the main window, modeless; its load does the rest of start-up.
    try {
        if (!factory())
            throw std::runtime_error("main window is not available");
        QWidget* w = factory()();
        if (!w)
            throw std::runtime_error("main window could not be created");
        s.mainWindow = w;
        w->show();
    } catch (const std::exception& e) {
        platform::prompts().warning(QStringLiteral("Произошла непредвиденная ошибка. 0 ")
                                    + QString::fromLocal8Bit(e.what()));
        return false;
    }
    s.started = true;
    return true;
}

} // namespace kvx::frame
