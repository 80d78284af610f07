/*
 * Connects the document editor to the text editor, the schema analyser and the document source
 * dialog by filling command and callback slots. Registration opens nothing: each stored lambda
 * runs when its command or hook is called.
 */
#include "xmltools/widgets/services.h"

#include "definitions/definition_store.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/commands.h"
#include "frame/dialog_state.h"
#include "frame/protocol.h"
#include "settings/editor_links.h"
#include "xmltools/widgets/editor_windows.h"
#include "xmltools/widgets/frm_insert_xml.h"
#include "xmltools/widgets/frm_sh.h"

#include <QApplication>
#include <QTabBar>

namespace kvx::xmltools::widgets {

void registerServices()
{
    // A second call returns at once, so hooks replaced after the first registration are not
    // overwritten.
    static bool done = false;
    if (done)
        return;
    done = true;
    frame::registerCommand(QStringLiteral("OpenEdit"), [] { OpenXmlEditor(); });
    frame::registerCommand(QStringLiteral("keyXCD"), [] { OpenSchemaAnalyser(); });
    editor::fields::fieldActions().services().openTextFile = [](const QString& path, bool newPlainTextWindow) {
        openTextFileInEditor(path, newPlainTextWindow);
    };
    editor::fields::FieldActions& actions = editor::fields::fieldActions();
    actions.services().chooseDocumentSource = [&actions](const std::vector<editor::fields::DocumentSource>& sources) {
        // Read when the dialog is opened, not at registration, because the pages can be null; the
        // general definitions and empty captions are used then.
        editor::pages::SectionPages* pages = actions.pages();
        const definitions::DefinitionStore& defs = pages ? pages->doc().definitions() : definitions::definitions();
        // Tab numbers count from 1 here and from 0 in QTabBar: tab 1 reads tabText(0).
        auto tabCaption = [pages](int tab) { return pages ? pages->TS1()->tabText(tab - 1) : QString(); };
        frmInsertXml dialog(sources, defs, tabCaption, QApplication::activeWindow());
        actions.runDialog(dialog);
        return frame::DialogAccepted();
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
