#pragma once
// "Импорт координат..." (`ImpToch`): the point table the user stands in receives the points of
// a file. The window's part of the run: the checks' messages, the file dialog, the options and
// styles dialogs and the readers' own dialogs; the post-processing is coordinate-import's
// writeImportedPoints.

namespace kvx::document {
class Document;
}

class QWidget;

namespace kvx::coordinate_import {

// The command on the program's document, the target taken from the program window.
void ImportPointCoordinates();
void ImportPointCoordinates(document::Document& doc, QWidget* parent);

} // namespace kvx::coordinate_import
