#pragma once
// A raster for the main window's current section copy: inserting a picture ("InsPic",
// "Вставить растр из файла..."), with the checks, the file choice, the record naming the file
// where it lies and the viewer in raster mode for its registration; or copying a registration.

namespace kvx::mainwindow {
class Form1;
}

namespace kvx::viewer {

void InsertSectionRaster(mainwindow::Form1& form);

// Copying a registration into the current section copy, chosen in the copy dialog: from
// another section copy of the project ("VstPic") or from another project file ("VstMP").
void CopyRasterFromSection(mainwindow::Form1& form);
void CopyRasterFromProjectFile(mainwindow::Form1& form);

} // namespace kvx::viewer
