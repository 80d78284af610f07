/*
 * Decides which point or line of the plan a press or a status bar click selects, and formats the
 * pointer's coordinates. Contour segments and connection lines share one index range, so
 * PickElement and StepSelection must apply the same offset past the last point. Both ask
 * drawsSegment which contour segments count.
 */
#include "viewer/selection.h"

#include "drawing/plane_geometry.h"
#include "frame/numbers.h"

#include <cmath>

namespace kvx::viewer {

using drawing::LineArray;
using drawing::PointArray;

double PickTolerance(double scaleWidth, double surfaceWidth, double screenWidth)
{
    // 1000 world units across 500 pixels on a 1920 pixel screen give 1000 * 1920 / (280 * 500) =
    // 13.7 units, about 7 pixels. surfaceWidth must not be 0.
    return std::abs(scaleWidth) * screenWidth / (280 * surfaceWidth);
}

bool drawsSegment(const PointArray& points, int i)
{
    const int next = i + 1;
    if (i < 0 || next >= int(points.size()))
        return false;
    const drawing::PointRecord& p = points[size_t(i)];
    // A segment leading back to an earlier point fails this test, so it can be neither picked nor
    // stepped to.
    return p.LineEndIndex == next && points[size_t(next)].ContourDesignation == p.ContourDesignation;
}

Selection PickElement(const PointArray& points, const LineArray& lines, double h, double v, double t)
{
    Selection s;
    const int last = int(points.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const drawing::PointRecord& p = points[size_t(i)];
        if (h - t < p.Y && p.Y < h + t && v - t < p.X && p.X < v + t) {
            s.SelectedPoint = i;
            return s;
        }
    }
    drawing::PointRecord at;
    at.X = v;
    at.Y = h;
    for (size_t j = 0; j < lines.size(); ++j)
        if (drawing::PointToLineDistance(lines[j], at) < t) {
            s.SelectedLine = int(j) + last + 1;
            return s;
        }
    for (int i = 0; i < last; ++i) {
        if (!drawsSegment(points, i))
            continue;
        const drawing::PointRecord& a = points[size_t(i)];
        const drawing::PointRecord& b = points[size_t(i) + 1];
        if (drawing::PointToSegmentDistance(a.X, a.Y, b.X, b.Y, at) < t) {
            s.SelectedLine = i;
            return s;
        }
    }
    return s;
}

Selection StepSelection(const PointArray& points, const LineArray& lines, Selection current)
{
    const int P = int(points.size()) - 1;
    const int L = int(lines.size()) - 1;
    if (P < 0 && L < 0)
        return current;
    if (current.SelectedPoint >= 0 && P >= 0) {
        current.SelectedPoint = current.SelectedPoint + 1 > P ? 0 : current.SelectedPoint + 1;
        return current;
    }
    if (current.SelectedLine >= 0) {
        // The drawn segments in point order, then the connection lines (P + 1 ...).
        for (int i = current.SelectedLine + 1; i <= P + L + 1; ++i)
            if (i > P || drawsSegment(points, i)) {
                current.SelectedLine = i;
                return current;
            }
        // The search wraps up to and including the current line, so a lone line finds itself
        // again.
        for (int i = 0; i <= current.SelectedLine && i <= P + L + 1; ++i)
            if (i > P || drawsSegment(points, i)) {
                current.SelectedLine = i;
                return current;
            }
        return current;
    }
    if (P >= 0 && current.SelectedPoint < 0)
        current.SelectedPoint = 0;
    return current;
}

QString PointerReadout(const QString& axis, double value, bool rasterMode)
{
    // Adding 0.0 turns a rounded -0 into 0, so -0.001 shows no minus sign.
    return axis + QStringLiteral(" = ")
           + frame::formatNumber(frame::roundHalfToEven(value, 2) + 0.0).replace(u'.', u',')
           + (rasterMode ? QStringLiteral(" пиксел") : QStringLiteral(" м"));
}

} // namespace kvx::viewer
