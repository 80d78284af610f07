/*
 * Fills two hooks used elsewhere in the program: one opens the nested editor modally over the
 * active window and returns its outcome, the other shows the lines of a file in the program's text
 * window.
 */
#include "nested-editor/widgets/services.h"

#include "editor/fields/cell_editing.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "platform/files.h"
#include "settings/editor_links.h"

#include <QApplication>

namespace kvx::nested_editor {

void registerWidgetServices()
{
    editor::fields::cellEditing().services().nestedEditor = [](const NestedEditorParameters& p) {
        return frmMDMulti::open(p, QApplication::activeWindow());
    };
    // A save's protocol in the program's text window, modal.
    records::saveHooks().ShowProtocol = [](const QString& path) {
        // False tells the caller that nothing was shown: no text window is linked, or, below, the
        // file could not be read.
        if (!settings::editorLinks().textEditor)
            return false;
        const std::optional<QStringList> lines = platform::Files().readTextLines(path);
        if (!lines)
            return false;
        settings::EditInEditor(lines->join(QStringLiteral("\r\n")), platform::Files::parentFolder(path),
                               platform::Files::fileName(path), true, false, 1, false);
        return true;
    };
}

} // namespace kvx::nested_editor
