#include "mainwindow/services.h"

#include "definitions/definition_store.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "exchange/received_files.h"
#include "frame/commands.h"
#include "frame/file_paths.h"
#include "frame/program_window.h"
#include "frame/user_paths.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window_services.h"
#include "mainwindow/project_link.h"

#include <QMenu>

namespace kvx::mainwindow {
namespace {

// The main window when there is one.
Form1* form()
{
    return dynamic_cast<Form1*>(&frame::programWindow());
}

} // namespace

void registerVersionServices()
{
    MainWindowServices& s = mainWindowServices();
    s.ChangeSchemaVersion = [](int code) { file::changeSchemaVersion(code); };
}

void registerServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerVersionServices();

    using editor::fields::cellEditing;
    using editor::fields::fieldActions;
    MainWindowServices& m = mainWindowServices();
    m.УдалитьСтроку = [](bool fromKey, bool& handled) { handled = cellEditing().УдалитьСтроку(fromKey); };
    m.Вставить = [](bool insertItself) { return cellEditing().Вставить(insertItself); };
    m.Редактирование = [](bool copy, bool settings, bool loginFocus) {
        cellEditing().Редактирование(copy, settings, loginFocus);
    };
    // The hint panel follows the cell editor of a table.
    cellEditing().services().showHint = [](int code) {
        if (Form1* f = form())
            f->Подсказка(code);
    };
    // The width prompts of the cell editors and the viewer share the user's setting.
    cellEditing().services().lineWidthText = []() -> QString& { return frame::userPaths().sTxtLineW; };
    // The received-file dialog starts in the user's XML folder and moves it.
    exchange::receivedFileServices().xmlFolder = []() -> QString& { return frame::userPaths().sOpenXMLPath; };
    m.RunFieldButton = [](int code) { fieldActions().RunFieldButton(code); };
    m.CauseOfWorksClick = [](int index) { fieldActions().Техплан1_Click(index); };

    frame::registerCommand(QStringLiteral("Help"),
                           [] { frame::OpenUserManual(definitions::definitions().SchemaVersionCode); });

    // The cause-of-works menu of the pages is the main window's.
    editor::pages::addPagesConnector([](editor::pages::SectionPages& p) {
        p.services().showPopupMenu = [](const QString& menu, int code, bool templates, int x, int y) {
            if (menu != QStringLiteral("Техплан")) {
                fieldActions().showPopupMenu(menu, code, templates, x, y);
                return;
            }
            fieldActions().PopupFieldCode = code;
            if (Form1* f = form())
                f->Техплан()->popup(QPoint(x, y));
        };
    });

    editor::fields::FieldActionServices& a = fieldActions().services();
    a.rasterFolder = []() -> QString& { return frame::userPaths().sOpenRisPath; };
    a.templateFolder = []() -> QString& { return frame::userPaths().sTmpPath; };
    a.zipFolder = []() -> QString& { return frame::userPaths().sOpenZIPPath; };
    a.browseXmlFile = [](int code) {
        if (Form1* f = form())
            f->BrowseXmlFile(code);
    };
    a.browseKladrDatabase = [](int code) {
        if (Form1* f = form())
            f->BrowseKladrDatabase(code);
    };
    a.causeOfWorks = [] {
        Form1* f = form();
        return f ? f->CauseOfWorksTemplates : QStringList();
    };
}

} // namespace kvx::mainwindow
