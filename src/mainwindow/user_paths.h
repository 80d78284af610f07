#pragma once
// The user's folders (UserPathSettings) and the start values that the import dialogs read
// and overwrite for the rest of the run.

#include "coordinate-import/table_import.h"
#include "drawing/coordinate_copy.h"
#include "drawing/insertion_options.h"

#include <QString>

namespace kvx::mainwindow {

// The settings store section of the user's folders, panels and recent files.
inline const QString UserSection = QStringLiteral("User");

// Read at start-up from section "User", each key falling back to its folder under the program
// folder; the file dialogs keep them current; written back at shutdown, all but the ZIP folder.
struct UserPathSettings {
    QString sOpenPath;     // project files
    QString sOpenRisPath;  // raster pictures
    QString sImpPath;      // import files
    QString sExpPath;      // exported files
    QString sTmpPath;      // document templates
    QString sOpenXMLPath;  // XML files
    QString sOpenZIPPath;  // ZIP packages
    QString sTxtLineW;     // line width in millimetres, decimal comma ("0,5")

    static UserPathSettings defaults(const QString& programFolder);
    static UserPathSettings load(const QString& programFolder);
    void save() const;
};
UserPathSettings& userPaths();

// The folder the import file dialogs open in: the last import's, else the program folder's
// "Импорт", else the program folder.
QString importStartFolder();

// The style the importers give imported geometry.
using ImportedGeometryStyle = drawing::ImportedGeometryStyle;

struct ImportStartValues {
    coordinate_import::TableImportSettings table;  // the table dialog's columns and rows
    drawing::InsertionOptions insertion;
    ImportedGeometryStyle style;
};
ImportStartValues& importStartValues();

} // namespace kvx::mainwindow
