#pragma once

namespace kvx::app {
// What the main window's grids call of the point-list routines: the contour sort offered
// when a point table's first column is selected. Run once, from registerProgramServices().
void registerDrawingServices();
}
