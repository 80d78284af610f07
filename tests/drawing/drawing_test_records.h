#pragma once
// Points and lines as the drawing tests write them.

#include "drawing/drawing_records.h"

namespace kvx::test {

inline drawing::PointRecord at(double x, double y, const char* contour = "", const char* symbol = "")
{
    drawing::PointRecord p;
    p.X = x;
    p.Y = y;
    p.ContourDesignation = QString::fromUtf8(contour);
    p.Symbol = QString::fromUtf8(symbol);
    return p;
}

inline drawing::LineRecord line(double x1, double y1, double x2, double y2)
{
    drawing::LineRecord l;
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    return l;
}

} // namespace kvx::test
