#pragma once
// What the viewer window keeps between its events: the sheet grid, the drag in progress, the
// last pass's scroll spans and extent, the selection, the zoom and the raster registration's
// clicks. Plain values, so the rules that read them need no window.

namespace kvx::viewer {

struct ViewerState {
    int SheetColumns = 1;
    int SheetRows = 1;
    bool WholeDrawingShown = true;
    bool DragPending = false;
    bool DragMoved = false;
    float DragStartX = 0;
    float DragStartY = 0;
    double ScrollSpanWidth = 0;
    double ScrollSpanHeight = 0;
    double ExtentMinX = 1e15;
    double ExtentMaxX = -1e15;
    double ExtentMinY = 1e15;
    double ExtentMaxY = -1e15;
    bool ViewerLoaded = false;
    int SelectedPoint = -1;
    int SelectedLine = -1;
    float ZoomFactor = 1;
    int RegistrationClicks = 0;
};

} // namespace kvx::viewer
