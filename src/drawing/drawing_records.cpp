#include "drawing/drawing_records.h"

#include "frame/array_bounds.h"

#include <cmath>
#include <utility>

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

void ProgramPoints::assign(Points records)
{
    records_ = std::move(records);
    places_.clear();
    designations_.clear();
    reserve(records_.size());
    for (int i = 0; i < int(records_.size()); ++i) {
        designations_.insert(records_[size_t(i)].Designation.toCaseFolded());
        indexPlace(i);
    }
}

void ProgramPoints::append(double x, double y, const QString& designation)
{
    designations_.insert(designation.toCaseFolded());
    records_.push_back({x, y, designation});
    indexPlace(int(records_.size()) - 1);
}

bool ProgramPoints::appendIfFree(double x, double y, const QString& designation)
{
    const qsizetype known = designations_.size();
    designations_.insert(designation.toCaseFolded());
    if (designations_.size() == known)
        return false;
    records_.push_back({x, y, designation});
    indexPlace(int(records_.size()) - 1);
    return true;
}

void ProgramPoints::reserve(size_t n)
{
    records_.reserve(n);
    places_.reserve(qsizetype(n));
    designations_.reserve(qsizetype(n));
}

void ProgramPoints::indexPlace(int i)
{
    const ProgramPoint& p = records_[size_t(i)];
    // A place that equals nothing, not even itself, is never found.
    if (std::isnan(p.X) || std::isnan(p.Y))
        return;
    Firsts& first = places_[Place{p.X + 0.0, p.Y + 0.0}];  // -0 is 0
    if (first.any < 0)
        first.any = i;
    if (first.designated < 0 && !p.Designation.isEmpty())
        first.designated = i;
}

int ProgramPoints::firstAt(double x, double y) const
{
    const auto it = places_.constFind(Place{x + 0.0, y + 0.0});
    return it == places_.constEnd() ? -1 : it->any;
}

int ProgramPoints::firstDesignatedAt(double x, double y) const
{
    const auto it = places_.constFind(Place{x + 0.0, y + 0.0});
    return it == places_.constEnd() ? -1 : it->designated;
}

bool ProgramPoints::designationTaken(const QString& designation) const
{
    return designations_.contains(designation.toCaseFolded());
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
