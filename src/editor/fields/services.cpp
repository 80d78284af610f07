#include "editor/fields/services.h"

#include "document/busy_flag.h"
#include "document/document.h"
#include "drawing/contour_sorting.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/fields/grid_access.h"
#include "editor/pages/page_services.h"
#include "frame/commands.h"

namespace kvx::editor::fields {
namespace {

// The contour sort offered when a point table's contour column is selected.
void sortPointTableContours(document::FlexGrid& grid, const QString& fieldId)
{
    // Never while Cells moves the current cell.
    if (SelectingCell())
        return;
    CellEditing& editing = cellEditing();
    if (!drawing::SortContours(document::document(), grid, fieldId))
        return;
    // The rewrite leaves the last styled cell current; the editor opens where the user entered
    // the table, on its first cell.
    {
        const document::BusyScope quiet;
        grid.setRow(1);
        grid.setCol(1);
    }
    editing.УбратьКомбо();
    editing.refreshCaption();
}

} // namespace

void registerServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    pages::addPagesConnector([](pages::SectionPages& p) {
        connectSectionPages(cellEditing(), p);
        cellEditing().services().sortContours = sortPointTableContours;
        connectFieldActions(fieldActions(), p);
    });
    auto add = [](const char* key, frame::Command command) {
        frame::registerCommand(QString::fromLatin1(key), std::move(command));
    };
    add("keySim", [] { cellEditing().ShowSymbolPicker(); });
    add("RowAdd", [] { cellEditing().ВставитьСтроку(); });
    add("RowDel", [] { cellEditing().УдалитьСтроку(false); });
    add("Copy", [] { cellEditing().CopySelectionToClipboard(); });
    add("Paste", [] { cellEditing().Вставить(true); });
    add("keyParameters", [] {
        bool copy = false;
        cellEditing().Редактирование(copy, true, false);
    });
    add("keyCopyFrom", [] { fieldActions().CopyFrom(false); });
    add("keyCopyXML", [] { fieldActions().CopyFrom(true); });
}

} // namespace kvx::editor::fields
