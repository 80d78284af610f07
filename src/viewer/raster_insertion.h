#pragma once
// Inserting a raster picture into the main window's current section copy ("InsPic",
// "Вставить растр из файла..."): the checks, the file choice, the record naming the file where
// it lies, and the viewer in raster mode for its registration.

namespace kvx::mainwindow {
class Form1;
}

namespace kvx::viewer {

void InsertSectionRaster(mainwindow::Form1& form);

} // namespace kvx::viewer
