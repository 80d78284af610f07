/*
 * Holds the drawing data of the run and gives checked access to points and contours by index. The
 * designated points are kept in a plain array with two kinds of index beside it, one by place and
 * one by designation. Each way of adding a point updates the array and both indexes, and look-ups
 * read only the indexes, so the three must change together.
 */
#include "drawing/drawing_records.h"

#include "frame/array_bounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvx::drawing {

// The contour starts are left as they are; with no points, contourSpan() rejects each of them.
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

namespace {

// A designation that is a number written without leading zeros (at most 7 digits), or "н" or
// "Н" and such a number: whether it has the letter, and the number. Letter case aside, no
// other text is the same designation.
struct NumberKey {
    int letter;
    int number;
};

// "12" gives {0, 12}, "н12" and "Н12" both give {1, 12}. "007" and a lone "н" give nothing and are
// kept as text, so "007" and "7" stay different designations. The limit of 7 digits keeps the
// number within int and bounds the size of the bit lists.
std::optional<NumberKey> numberKey(const QString& d)
{
    const int letter = !d.isEmpty() && (d.front() == u'н' || d.front() == u'Н') ? 1 : 0;
    const qsizetype digits = d.size() - letter;
    if (digits < 1 || digits > 7 || (digits > 1 && d.at(letter) == u'0'))
        return std::nullopt;
    int n = 0;
    for (qsizetype i = letter; i < d.size(); ++i) {
        const char16_t c = d.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return NumberKey{letter, n};
}

} // namespace

// The indexes are emptied and rebuilt from index 0 upwards, as indexPlace() needs. Records with a
// repeated designation stay in the array, since the result of take() is not used.
void ProgramPoints::assign(Points records)
{
    records_ = std::move(records);
    places_.clear();
    numbers_[0].clear();
    numbers_[1].clear();
    otherDesignations_.clear();
    places_.reserve(records_.size());
    for (int i = 0; i < int(records_.size()); ++i) {
        take(records_[size_t(i)].Designation);
        indexPlace(i);
    }
}

void ProgramPoints::append(double x, double y, const QString& designation)
{
    take(designation);
    records_.push_back({x, y, designation});
    indexPlace(int(records_.size()) - 1);
}

// take() tests and marks in one step, so a refusal changes nothing. An empty designation counts
// like any other and is accepted only once.
bool ProgramPoints::appendIfFree(double x, double y, const QString& designation)
{
    if (!take(designation))
        return false;
    records_.push_back({x, y, designation});
    indexPlace(int(records_.size()) - 1);
    return true;
}

void ProgramPoints::reserve(size_t n)
{
    records_.reserve(n);
    places_.reserve(n);
}

bool ProgramPoints::take(const QString& designation)
{
    if (const std::optional<NumberKey> key = numberKey(designation)) {
        std::vector<bool>& bits = numbers_[key->letter];
        // Growing at least twofold keeps repeated additions cheap: with 10 bits, number 12 asks
        // for 13 and gets 20. The new bits start as not taken.
        if (size_t(key->number) >= bits.size())
            bits.resize(std::max(size_t(key->number) + 1, bits.size() * 2));
        if (bits[size_t(key->number)])
            return false;
        bits[size_t(key->number)] = true;
        return true;
    }
    const qsizetype known = otherDesignations_.size();
    // The set ignores a text it already holds, so an unchanged size means the designation was
    // taken.
    otherDesignations_.insert(designation.toCaseFolded());
    return otherDesignations_.size() != known;
}

// Must be called with rising indices, because an index once set is not replaced. If point 4 at a
// place has no designation and point 9 there has one, the place keeps 4 and 9.
void ProgramPoints::indexPlace(int i)
{
    const ProgramPoint& p = records_[size_t(i)];
    Firsts* first = places_.insert(p.X, p.Y).first;
    if (!first) // a place that equals nothing is never found
        return;
    if (first->any < 0)
        first->any = i;
    if (first->designated < 0 && !p.Designation.isEmpty())
        first->designated = i;
}

int ProgramPoints::firstAt(double x, double y) const
{
    const Firsts* first = places_.find(x, y);
    return first ? first->any : -1;
}

int ProgramPoints::firstDesignatedAt(double x, double y) const
{
    const Firsts* first = places_.find(x, y);
    return first ? first->designated : -1;
}

// Must split designations between bits and set exactly as take() does, or a taken one would not be
// found.
bool ProgramPoints::designationTaken(const QString& designation) const
{
    if (const std::optional<NumberKey> key = numberKey(designation)) {
        const std::vector<bool>& bits = numbers_[key->letter];
        return size_t(key->number) < bits.size() && bits[size_t(key->number)];
    }
    return otherDesignations_.contains(designation.toCaseFolded());
}

// An empty array measures -1, so every index fails the test. The pointer holds only until the
// array grows or is emptied.
const PointRecord* pointAt(const PointArray& points, int index)
{
    return index >= 0 && index <= frame::SafeUBound(points) ? &points[size_t(index)] : nullptr;
}

PointRecord* pointAt(PointArray& points, int index)
{
    return index >= 0 && index <= frame::SafeUBound(points) ? &points[size_t(index)] : nullptr;
}

// With starts 0, 4 and 6 points, contour 0 spans 0 to 3 and contour 1 spans 4 to 5. Two equal
// starts make the first of them end before it begins, which gives std::nullopt.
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
    // The functions measure the arrays when called, not now, so the bounds follow later changes.
    frame::setDrawingListBounds({
        [] { return frame::SafeUBound(drawingData().DrawingPointArray); },
        [] { return frame::SafeUBound(drawingData().DrawingLineArray); },
    });
}

} // namespace kvx::drawing
