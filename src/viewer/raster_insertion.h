#pragma once
// A raster for the main window's current section copy: inserting a picture ("InsPic",
// "Вставить растр из файла..."), with the checks, the file choice, the record naming the file
// where it lies and the viewer in raster mode for its registration; or copying a registration.

namespace kvx::frame {
class ProgramWindow;
}

namespace kvx::viewer {

void InsertSectionRaster(frame::ProgramWindow& window);

// Copying a registration into the current section copy, chosen in the copy dialog: from
// another section copy of the project ("VstPic") or from another project file ("VstMP").
void CopyRasterFromSection(frame::ProgramWindow& window);
void CopyRasterFromProjectFile(frame::ProgramWindow& window);

} // namespace kvx::viewer
