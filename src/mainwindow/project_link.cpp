/*
 * Runs the project library's file operations for the main window and carries the library's events
 * back to it. connectWindow must come first for the window to take part: it stores the window,
 * installs the save question and registers the observer; without it the operations still run, but
 * no window is updated. Creating and opening go through one wrapper that has the pages built again
 * afterwards, while the version switch pairs release and rebuild itself. Saving under a new name
 * changes the remembered folder and current-file name after the write has succeeded.
 */
#include "mainwindow/project_link.h"

#include "mainwindow/form1.h"
#include "mainwindow/recent_files.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "project/new_project.h"
#include "project/project_file.h"
#include "project/version_switch.h"

#include <QPointer>

#include <memory>

// The link works the project library's operations for the window.
using namespace kvx::project;

namespace kvx::mainwindow::file {
namespace {

// A QPointer turns null when the window is destroyed, so later calls find no window instead of a
// dangling one.
QPointer<Form1>& window()
{
    static QPointer<Form1> w;
    return w;
}

// The window's part of what the project tells.
class WindowLink final : public ProjectObserver {
public:
    explicit WindowLink(Form1& w) : w_(w) {}
    void releasing() override { w_.releasePages(); }
    void versionApplied(int code) override { w_.applyVersionToWindow(code); }
    void projectReplaced() override { w_.showNewProject(); }
    void projectSaved(const QString&) override { w_.ЗаголовокОкна(); }
    void addRecentFile(const QString&) override { w_.ПоследнийФайл(); }

private:
    Form1& w_;
};

std::unique_ptr<WindowLink>& link()
{
    static std::unique_ptr<WindowLink> l;
    return l;
}

// Reading or making a project empties the document, whose grids the pages' tables show: the
// pages let go of their widgets just before (told releasing, after the questions and
// dialogs, so those are asked over the pages) and are built again afterwards.
template <typename F>
auto replacing(F operation)
{
    // The pages are restored whatever the result, so restorePages also runs after a cancelled
    // dialog or a failed read, when they may not have been released.
    auto result = operation();
    if (Form1* w = window())
        w->restorePages();
    return result;
}

} // namespace

bool available()
{
    return true;
}

QString& TextFile()
{
    return projectFileState().TextFile;
}
QString& openFolder()
{
    return projectFileState().openFolder;
}

void connectWindow(Form1& w)
{
    window() = &w;
    Form1* f = &w;
    projectFileHooks().askToSave = [f](bool neverSaved) { return f->СохранитьСпросить(neverSaved); };
    link() = std::make_unique<WindowLink>(w);
    projectObservers().add(link().get());
}

void disconnectWindow(Form1& w)
{
    // A window that is not the connected one must not cut the link of the one that is.
    if (window() != &w)
        return;
    window() = nullptr;
    // The hook captured a bare pointer to the window, so it has to go before the window does.
    projectFileHooks().askToSave = {};
    link().reset();
}

bool createNew()
{
    return replacing([] { return СоздатьФайл().created; });
}

void showOpenDialog()
{
    // The wrapper stores the operation's result in a variable, which a void call could not fill;
    // the true is there for that and is not used.
    replacing([] {
        ShowOpenDialog();
        return true;
    });
}

bool open(const QString& path)
{
    return replacing([&path] {
        bool converted = false;
        return Открыть(path, converted).opened;
    });
}

void openNamed(const QString& path)
{
    replacing([&path] {
        OpenNamedFile(path);
        return true;
    });
}

bool openStarterPlan(int code)
{
    // The qualified name is needed: unqualified, it would find this function first and call itself
    // without end.
    return replacing([code] { return kvx::project::openStarterPlan(code); });
}

bool changeSchemaVersion(int code)
{
    Form1* w = window();
    bool released = false;
    // The callback releases the pages at the moment the switch asks for it. The flag records that
    // this happened, so a switch that never got that far does not rebuild them.
    const VersionSwitchOutcome out = ChangeSchemaVersion(w ? w->doc() : document::document(), code, [&] {
        if (w) {
            w->releasePages();
            released = true;
        }
    });
    if (w) {
        if (released)
            w->restorePages();
        w->ЗаголовокОкна();
    }
    return out.result == VersionSwitchOutcome::Result::Changed;
}

bool saveCurrent()
{
    // A project that has no file yet is saved where the user says.
    if (projectFileState().askForFileName)
        return saveAs();
    return SaveCurrentProject().saved;
}

bool saveAs()
{
    using platform::Files;
    platform::FileRequest request;
    request.title = QStringLiteral("Сохранить как");
    request.startFolder = Files().folderExists(openFolder()) ? openFolder() : plansFolder();
    request.fileName = Files::fileName(TextFile().trimmed());
    request.filters = {QStringLiteral("Dovadev evevedize (*.kvx)"), QStringLiteral("Все файлы (*)")};
    request.defaultSuffix = ProjectExtension;
    std::optional<QString> chosen = platform::prompts().saveFile(request);
    if (!chosen || chosen->trimmed().isEmpty()) {
        showProjectStatus(QStringLiteral("Файл не сохранен."));
        return false;
    }
    QString path = chosen->trimmed();
    // Letter case does not matter here, but another extension is kept and added to: plan.xml gets
    // the project extension after .xml.
    if (Files::extension(path).compare(ProjectExtension, Qt::CaseInsensitive) != 0)
        path += u'.' + ProjectExtension;
    if (!SaveProject(path).saved)
        return false;
    const QString folder = Files::parentFolder(path);
    openFolder() = folder;
    // A file in the plans folder is remembered by its bare name, one elsewhere by folder and name.
    TextFile() = folder == plansFolder() ? Files::baseName(path) : Files::join(folder, Files::baseName(path));
    if (Form1* w = window()) {
        w->ЗаголовокОкна();
        w->ПоследнийФайл();
    }
    return true;
}

} // namespace kvx::mainwindow::file
