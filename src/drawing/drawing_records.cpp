#include "drawing/drawing_records.h"

#include "frame/array_bounds.h"

namespace kvx::drawing {

void DrawingData::clearDrawing()
{
    DrawingPointArray.clear();
    DrawingLineArray.clear();
}

DrawingData& drawingData()
{
    static DrawingData data;
    return data;
}

const PointRecord* pointAt(const PointArray& points, int index)
{
    return index >= 0 && index <= frame::SafeUBound(points) ? &points[size_t(index)] : nullptr;
}

PointRecord* pointAt(PointArray& points, int index)
{
    return index >= 0 && index <= frame::SafeUBound(points) ? &points[size_t(index)] : nullptr;
}

std::optional<ContourSpan> contourSpan(const PointArray& points, const ContourStarts& starts, int c)
{
    const int lastContour = frame::SafeUBound(starts);
    if (c < 0 || c > lastContour)
        return std::nullopt;
    const int first = starts[size_t(c)];
    const int last = c < lastContour ? starts[size_t(c) + 1] - 1 : frame::SafeUBound(points);
    if (first < 0 || last < first || last > frame::SafeUBound(points))
        return std::nullopt;
    return ContourSpan{first, last};
}

void registerServices()
{
    frame::setDrawingListBounds({
        [] { return frame::SafeUBound(drawingData().DrawingPointArray); },
        [] { return frame::SafeUBound(drawingData().DrawingLineArray); },
    });
}

} // namespace kvx::drawing
