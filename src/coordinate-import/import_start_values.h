#pragma once
// The start values that the import dialogs read and overwrite for the rest of the run.

#include "coordinate-import/table_import.h"
#include "drawing/coordinate_copy.h"
#include "drawing/insertion_options.h"

#include <QString>

namespace kvx::coordinate_import {

// The folder the import file dialogs open in: the last import's, else the program folder's
// "Импорт", else the program folder.
QString importStartFolder();

// The style the importers give imported geometry.
using ImportedGeometryStyle = drawing::ImportedGeometryStyle;

struct ImportStartValues {
    TableImportSettings table; // the table dialog's columns and rows
    drawing::InsertionOptions insertion;
    ImportedGeometryStyle style;
};
ImportStartValues& importStartValues();

} // namespace kvx::coordinate_import
