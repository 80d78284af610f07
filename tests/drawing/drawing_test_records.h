#pragma once
// Points and lines as the drawing tests write them.

#include "document/flex_grid.h"
#include "drawing/drawing_records.h"

#include <QStringList>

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

// The data rows of a grid, each as its cells from column 0 to `lastCol` joined by "|".
inline QStringList gridRows(const document::FlexGrid& g, int lastCol = 4)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c <= lastCol; ++c)
            cells << g.textMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

} // namespace kvx::test
