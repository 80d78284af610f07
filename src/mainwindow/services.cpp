/*
 * Connects the cell editing and the field actions to the main window by filling their service
 * slots, and registers the manual's command. The slots look the window up at each call instead of
 * holding it, so without one they do nothing or return an empty list.
 */
#include "mainwindow/services.h"

#include "definitions/definition_store.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "frame/commands.h"
#include "frame/file_paths.h"
#include "frame/program_window.h"
#include "mainwindow/form1.h"

namespace kvx::mainwindow {
namespace {

// The main window when there is one.
Form1* form()
{
    return dynamic_cast<Form1*>(&frame::programWindow());
}

} // namespace

void registerServices()
{
    // Repeated calls return at once, so the command is registered a single time.
    static bool done = false;
    if (done)
        return;
    done = true;

    using editor::fields::cellEditing;
    using editor::fields::fieldActions;
    // The hint panel follows the cell editor of a table.
    cellEditing().services().showHint = [](int code) {
        if (Form1* f = form())
            f->Подсказка(code);
    };

    // The version is read when the command runs, so the manual follows a later version switch.
    frame::registerCommand(QStringLiteral("Help"),
                           [] { frame::OpenUserManual(definitions::definitions().SchemaVersionCode); });

    editor::fields::FieldActionServices& a = fieldActions().services();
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
