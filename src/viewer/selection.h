#pragma once
// What a press on the plan picks, how the status bar steps the pick on, and the pointer's
// read-out, without the window.
//
// A pick is a point (SelectedPoint, an index of the point array) or a line (SelectedLine): up
// to the last point index P it names the contour segment the last pass drew from that point to
// its LineEndIndex, above P the connection line SelectedLine - P - 1. At most one is 0 or more.

#include "drawing/drawing_records.h"

#include <QString>

namespace kvx::viewer {

struct Selection {
    int SelectedPoint = -1;
    int SelectedLine = -1;
    friend bool operator==(const Selection&, const Selection&) = default;
};

// The world length of 1/280 of the screen's width: `scaleWidth` world units across a surface
// `surfaceWidth` screen units wide, on a screen `screenWidth` of the same units wide.
double PickTolerance(double scaleWidth, double surfaceWidth, double screenWidth);

// The last pass drew the segment from point i to the next point of its contour.
bool drawsSegment(const drawing::PointArray& points, int i);

// The element at the surface position (h across, v up: world Y and X) within tolerance t, all
// comparisons strict: the first point whose X and Y both lie within t, else the first
// connection line, else the first drawn contour segment, nearer than t. Nothing hit: no pick.
Selection PickElement(const drawing::PointArray& points, const drawing::LineArray& lines, double h, double v, double t);

// A click on the status bar's third panel: the next point after a point, wrapping; from a
// line the next drawn contour segment, then the connection lines, wrapping; from nothing the
// first point. No points and no lines: the pick as it was.
Selection StepSelection(const drawing::PointArray& points, const drawing::LineArray& lines, Selection current);

// "X = " (or "Y = "), the value rounded to two decimals halves to even with a decimal comma
// and no trailing zeros, and " м", or " пиксел" for a raster alone.
QString PointerReadout(const QString& axis, double value, bool rasterMode);

} // namespace kvx::viewer
