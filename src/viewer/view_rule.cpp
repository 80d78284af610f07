/*
 * Turns the zoom factor and the scroll bar values into the world rectangle shown, and works out
 * the new values after a key, a wheel step or a drag. Nothing is stored here: the spans
 * applyViewRule returns come back as arguments of panByDrag, and both count them per half of a
 * bar's range.
 */
#include "viewer/view_rule.h"

#include "frame/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvx::viewer {

namespace {

double deflection(const ScrollBarState& bar)
{
    const double half = (bar.maximum - bar.minimum) / 2.0;
    // The value is measured from 0, so the range must be symmetric about it: 250 in -1000 to 1000
    // gives 0.25.
    return half != 0 ? bar.value / half : 0;
}

int clamped(double value, const ScrollBarState& bar)
{
    // std::clamp cannot order a NaN and converting one to int is undefined, so the bar keeps its
    // value.
    if (std::isnan(value))
        return bar.value;
    return int(std::clamp(value, double(bar.minimum), double(bar.maximum)));
}

} // namespace

ViewWindow applyViewRule(double centreH, double centreV, double width, double height, float zoomFactor,
                         const ScrollBarState& hs, const ScrollBarState& vs)
{
    const double fh = deflection(hs);
    const double fv = deflection(vs);
    const double z = zoomFactor;
    ViewWindow w;
    w.ScrollSpanWidth = z <= 1 ? width : z * width;
    w.ScrollSpanHeight = z <= 1 ? height : z * height;
    w.left = centreH - z * width / 2 + fh * w.ScrollSpanWidth;
    w.right = centreH + z * width / 2 + fh * w.ScrollSpanWidth;
    w.top = centreV + z * height / 2 - fv * w.ScrollSpanHeight;
    w.bottom = centreV - z * height / 2 - fv * w.ScrollSpanHeight;
    return w;
}

float zoomedIn(float zoomFactor)
{
    return float(double(zoomFactor) / 1.5);
}

std::optional<float> zoomedOut(float zoomFactor)
{
    const double z = double(zoomFactor) * 1.5;
    // Written as a negated comparison so that a NaN is refused along with an overflow.
    if (!(std::abs(z) <= double(std::numeric_limits<float>::max())))
        return std::nullopt;
    return float(z);
}

int arrowStepped(const ScrollBarState& bar, int direction)
{
    const double step = frame::roundHalfToEven((bar.maximum - bar.minimum) / 20.0);
    return clamped(bar.value + direction * step, bar);
}

std::optional<PanValues> panByDrag(float startH, float startV, float currentH, float currentV, double spanHeight,
                                   double spanWidth, const ScrollBarState& hs, const ScrollBarState& vs)
{
    if (!(spanHeight > 0) || !(spanWidth > 0))
        return std::nullopt;
    // Dragging right by a tenth of the span lowers a -1000 to 1000 bar by 0.1 * 2000 / 2 = 100.
    const double h =
        frame::roundHalfToEven(hs.value - (double(currentH) - startH) / spanWidth * (hs.maximum - hs.minimum) / 2);
    const double v =
        frame::roundHalfToEven((double(currentV) - startV) / spanHeight * (vs.maximum - vs.minimum) / 2 + vs.value);
    return PanValues{clamped(h, hs), clamped(v, vs)};
}

} // namespace kvx::viewer
