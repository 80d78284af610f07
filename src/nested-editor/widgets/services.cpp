#include "nested-editor/widgets/services.h"

#include "editor/fields/cell_editing.h"
#include "nested-editor/widgets/frm_md_multi.h"

#include <QApplication>

namespace kvx::nested_editor {

void registerWidgetServices()
{
    editor::fields::cellEditing().services().nestedEditor = [](const NestedEditorParameters& p) {
        return frmMDMulti::open(p, QApplication::activeWindow());
    };
}

} // namespace kvx::nested_editor
