#pragma once
// Operations on a whole point array: dividing it into contours, its extent, and exchanging X
// and Y. The imports run them on a file's points before they write them into a table; the
// drawing pass and the printed drawing's scale take the extent of DrawingPointArray.

#include "drawing/drawing_records.h"

#include <QHash>
#include <QString>

namespace kvx::document {
struct RasterRecord;
}

namespace kvx::drawing {

// Fills `starts` with the first index of each contour. A contour runs from its first point
// to the first later point with exactly its X and Y (its closing point), or to the last point
// before one whose ContourDesignation differs from the first point's, or to the end; the next
// contour begins after it. A single point left at the end after a contour gets no start of
// its own, so every contour recorded holds at least two points. Nothing recorded (an empty
// array, a single point) gives one start, 0.
void FindCoincidentPoints(const PointArray& points, ContourStarts& starts);

// A bounding box; an empty one keeps the starting values min 1e15, max -1e15.
struct Extent {
    double minX = 1e15;
    double maxX = -1e15;
    double minY = 1e15;
    double maxY = -1e15;

    bool isEmpty() const { return minX > maxX; }
};

// The box of the points first ... last themselves (indices outside the array passed over).
Extent PointsBox(const PointArray& points, int first, int last);

// The box of points first ... last (last -1: the array's last index, written back into
// `last`), widened by the circle of every point whose symbol has a radius
// (frame::ParsePointSymbol: "кв.зал. 3 мм 2,5" adds 2.5 m, a symbol name alone adds
// nothing). When the range is the whole array (first 0, last its last index), the ends of
// `lines` are taken in as well. Indices outside the array are passed over.
Extent PointsExtent(const PointArray& points, int first, int& last, const LineArray& lines);
// The same with the drawing's lines, DrawingLineArray, whatever array the points are.
Extent PointsExtent(const PointArray& points, int first, int& last);
// The box widened by the world edges of a registered raster, which a drawing shows under it.
void widenByRaster(Extent& e, const document::RasterRecord& raster);

// Exchanges X and Y of every point; XText and YText stay as they were.
void SwapPointXY(PointArray& points);

// The radius of a symbol text as frame::ParsePointSymbol reads it, remembered per text: a
// plan holds few distinct symbols, and every pass over its points asks for each point's.
class SymbolRadii {
public:
    double radius(const QString& symbol);

private:
    QHash<QString, double> known_;
    QString last_;
    double lastRadius_ = 0;
    bool hasLast_ = false;
};

} // namespace kvx::drawing
