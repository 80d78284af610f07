#include "app/drawing_services.h"

#include "document/busy_flag.h"
#include "document/document.h"
#include "drawing/contour_sorting.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/grid_access.h"
#include "mainwindow/main_window_services.h"

namespace kvx::app {

void registerDrawingServices()
{
    // The cell editors are made with the pages.
    mainwindow::mainWindowServices().connectPages.push_back([](editor::pages::SectionPages&) {
        editor::fields::cellEditing().services().sortContours = [](document::FlexGrid& grid, const QString& fieldId) {
            // Never while Cells moves the current cell.
            if (editor::fields::SelectingCell())
                return;
            editor::fields::CellEditing& editing = editor::fields::cellEditing();
            if (!drawing::SortContours(document::document(), grid, fieldId))
                return;
            // The rewrite leaves the last styled cell current; the editor opens where the
            // user entered the table, on its first cell.
            {
                const document::BusyScope quiet;
                grid.setRow(1);
                grid.setCol(1);
            }
            editing.УбратьКомбо();
            if (editing.services().refreshCaption)
                editing.services().refreshCaption();
        };
    });
}

} // namespace kvx::app
