#pragma once
// Inside the nested-record window: the widgets of one section copy's fields.

#include "editor/pages/field_controls.h"
#include "nested-editor/widgets/frm_md_multi.h"

#include <vector>

namespace kvx::nested_editor {

struct frmMDMulti::Page {
    QWidget* container = nullptr;
    int firstRow = 0; // the field row of fields[0]
    std::vector<editor::pages::FieldControls> fields;
};

} // namespace kvx::nested_editor
