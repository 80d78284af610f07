#include "app/program_services.h"

#include "address/services.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "drawing/drawing_records.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/dialog_state.h"
#include "frame/file_paths.h"
#include "frame/start_procedure.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window_services.h"
#include "mainwindow/project_file.h"
#include "mainwindow/user_paths.h"
#include "mainwindow/version_switch.h"
#include "settings/cell_lists.h"
#include "settings/column_pick_lists.h"
#include "settings/engineer_list.h"
#include "settings/field_pick_lists.h"
#include "settings/grid_settings.h"
#include "settings/services.h"
#include "xmldoc/services.h"
#include "xmldoc/xml_export.h"

#include <QFileInfo>
#include <QMenu>

namespace kvx::app {

QString projectFileArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].isEmpty() && !arguments[i].startsWith(u'-'))
            return QFileInfo(arguments[i]).absoluteFilePath();
    return {};
}

void registerProgramServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    xmldoc::registerServices();
    address::registerServices();
    drawing::registerServices();
    settings::registerServices();
    mainwindow::registerVersionServices();

    // The user's lists: the engineer list offered in every new or opened project, every list
    // and the layout written with every save.
    mainwindow::ProjectFileHooks& files = mainwindow::projectFileHooks();
    files.fillEngineerList = [] { settings::ЗаполнитьСписокКИ(); };
    files.saveUserLists = [] {
        settings::ЗаписатьКИВФайл();
        settings::СохранитьСписки();
        settings::СохранитьСпискиТаблиц();
        settings::СохранитьНастройки();
    };

    using editor::fields::cellEditing;
    auto& m = mainwindow::mainWindowServices();
    m.connectPages.push_back(settings::connectSectionPages);
    m.connectPages.push_back([](editor::pages::SectionPages& p) {
        editor::fields::connectSectionPages(cellEditing(), p);
        settings::connectCellEditing(cellEditing());
    });
    m.ShowSymbolPicker = [] { cellEditing().ShowSymbolPicker(); };
    m.ВставитьСтроку = [](bool) { cellEditing().ВставитьСтроку(); };
    m.УдалитьСтроку = [](bool fromKey, bool& handled) { handled = cellEditing().УдалитьСтроку(fromKey); };
    m.CopySelectionToClipboard = [] { cellEditing().CopySelectionToClipboard(); };
    m.Вставить = [](bool insertItself) { cellEditing().Вставить(insertItself); };
    m.Редактирование = [](bool copy, bool settings, bool loginFocus) {
        cellEditing().Редактирование(copy, settings, loginFocus);
    };
    m.УбратьКомбо = [] { cellEditing().УбратьКомбо(); };

    using editor::fields::fieldActions;
    const auto form = [] { return qobject_cast<mainwindow::Form1*>(frame::startState().mainWindow.data()); };
    m.connectPages.push_back([form](editor::pages::SectionPages& p) {
        editor::fields::connectFieldActions(fieldActions(), p);
        // The cause-of-works menu is the main window's.
        p.services().showPopupMenu = [form](const QString& menu, int code, bool templates, int x, int y) {
            if (menu != QStringLiteral("Техплан")) {
                fieldActions().showPopupMenu(menu, code, templates, x, y);
                return;
            }
            fieldActions().PopupFieldCode = code;
            if (mainwindow::Form1* f = form())
                f->Техплан()->popup(QPoint(x, y));
        };
    });
    m.RunFieldButton = [](int code) { fieldActions().RunFieldButton(code); };
    m.CopyFrom = [](bool docxml) { fieldActions().CopyFrom(docxml); };
    m.CauseOfWorksClick = [](int index) { fieldActions().Техплан1_Click(index); };
    editor::fields::FieldActionServices& a = fieldActions().services();
    a.rasterFolder = []() -> QString& { return mainwindow::userPaths().sOpenRisPath; };
    a.templateFolder = []() -> QString& { return mainwindow::userPaths().sTmpPath; };
    a.zipFolder = []() -> QString& { return mainwindow::userPaths().sOpenZIPPath; };
    a.browseXmlFile = [form](int code) {
        if (mainwindow::Form1* f = form())
            f->BrowseXmlFile(code);
    };
    a.browseKladrDatabase = [form](int code) {
        if (mainwindow::Form1* f = form())
            f->BrowseKladrDatabase(code);
    };
    a.causeOfWorks = [form] {
        mainwindow::Form1* f = form();
        return f ? f->CauseOfWorksTemplates : QStringList();
    };

    // The act of the shown copy of "Акт", else of its first.
    m.экспортXMLvibor = [form](int kind) {
        int actCopy = 1;
        if (mainwindow::Form1* f = form(); f && f->pages().selectedTabKey() == u"Акт")
            actCopy = std::max(1, f->pages().selectedTabCopy());
        xmldoc::экспортXMLvibor(kind, document::document(), mainwindow::projectFileState().OpenedProjectPath, actCopy);
    };

    m.OpenUserManual = [] { frame::OpenUserManual(definitions::definitions().SchemaVersionCode); };
    // The dialogs' Help buttons run the main window's toolbar command.
    frame::setHelpCommand([] {
        if (auto* w = qobject_cast<mainwindow::Form1*>(frame::startState().mainWindow.data()))
            w->Toolbar1_ButtonClick(QStringLiteral("Help"));
    });
}

} // namespace kvx::app
