#pragma once
// How the viewer's zoom and scroll bars place the content on the drawing surface, and how the
// keys, the wheel and a drag change them. Content coordinates run right and up: metres (Y east
// across, X north up) for the plan, picture pixels for a raster alone.
//
// ZoomFactor is the size of the visible window relative to the padded content (below 1 shows
// less of it, larger), the scroll bars' values the offsets: at full deflection the view's centre
// lies one scroll span from the content's centre.

#include <optional>

namespace kvx::viewer {

struct ScrollBarState {
    int minimum = -1000;
    int maximum = 1000;
    int value = 0;
};

// The world edges of the surface and the spans half a scroll bar's range moves the view by.
struct ViewWindow {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double ScrollSpanWidth = 0;
    double ScrollSpanHeight = 0;
};

// The view of content centred on (centreH, centreV), `width` by `height` padded content units.
ViewWindow applyViewRule(double centreH, double centreV, double width, double height, float zoomFactor,
                         const ScrollBarState& hs, const ScrollBarState& vs);

// One zoom step: in divides by 1.5; out multiplies by 1.5, or gives nothing when that leaves
// the range of a float.
float zoomedIn(float zoomFactor);
std::optional<float> zoomedOut(float zoomFactor);

// An arrow key moves its bar by a twentieth of its range (halves to even), within the range:
// +1 right or down, -1 left or up.
int arrowStepped(const ScrollBarState& bar, int direction);

// The bar values after a drag from (startH, startV) to (currentH, currentV) in the surface's
// coordinates, so that the content follows the pointer; nothing while a span is not above 0.
struct PanValues {
    int horizontal = 0;
    int vertical = 0;
};
std::optional<PanValues> panByDrag(float startH, float startV, float currentH, float currentV, double spanHeight,
                                   double spanWidth, const ScrollBarState& hs, const ScrollBarState& vs);

} // namespace kvx::viewer
