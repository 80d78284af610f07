#pragma once
// The View command: the plan of the main window's current section copy in the viewer, and the
// restyling done there written back into its tables when the user keeps it. The drawing arrays
// hold the plan only while the viewer is open; the command empties them whatever happens.

#include <QString>

namespace kvx::frame {
class ProgramWindow;
}
namespace kvx::drawing {
struct DrawingData;
}

namespace kvx::viewer {

// Run by the toolbar key "keyView" and by F5.
void ViewSectionDrawing(frame::ProgramWindow& window);

// The viewer, modal over the main window, on the drawing arrays as they stand and the mode
// ViewerRasterMode gives; `notice`, when not empty, stands in its status bar once loaded.
void OpenViewer(frame::ProgramWindow& window, drawing::DrawingData& data, const QString& notice = {});

} // namespace kvx::viewer
