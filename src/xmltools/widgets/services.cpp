#include "xmltools/widgets/services.h"

#include "editor/fields/field_actions.h"
#include "frame/commands.h"
#include "frame/protocol.h"
#include "settings/editor_links.h"
#include "xmltools/widgets/editor_windows.h"
#include "xmltools/widgets/frm_sh.h"

namespace kvx::xmltools::widgets {

void registerServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    frame::registerCommand(QStringLiteral("OpenEdit"), [] { OpenXmlEditor(); });
    frame::registerCommand(QStringLiteral("keyXCD"), [] { OpenSchemaAnalyser(); });
    editor::fields::fieldActions().services().openTextFile = [](const QString& path, bool newPlainTextWindow) {
        openTextFileInEditor(path, newPlainTextWindow);
    };
    frame::protocolTextWindow() = [](const QString& path) {
        openTextFileInEditor(path, true);
        return true;
    };
    settings::editorLinks().textEditor = [](const settings::TextEditorRequest& request, int showMode) {
        showTextInEditor(request, showMode);
    };
}

} // namespace kvx::xmltools::widgets
