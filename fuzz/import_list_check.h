#pragma once
// What every coordinate reader's point list must be, whatever the file: every point's X and Y
// a coordinate by the readers' one rule (finite, within CoordinateBound), the lines that gave
// none counted from line 1, contour starts that rise within the list, the first at 0, and for
// the figure readers no two equal points in a row inside a contour.

#include "coordinate-import/import_points.h"
#include "fuzz_check.h"

#include <cmath>

inline void checkImportList(const kvx::coordinate_import::ImportPointList& list, bool figures)
{
    using kvx::coordinate_import::CoordinateBound;
    for (const auto& p : list.points)
        CHECK(std::isfinite(p.X) && std::isfinite(p.Y) && std::fabs(p.X) < CoordinateBound
              && std::fabs(p.Y) < CoordinateBound);
    CHECK(list.skipped.count >= 0 && (list.skipped.count == 0 || list.skipped.firstLine >= 1));
    const auto& starts = list.contourStarts;
    if (figures && !list.points.empty())
        CHECK(!starts.empty() && starts.front() == 0);
    for (size_t i = 0; i < starts.size(); ++i) {
        CHECK(starts[i] >= 0 && starts[i] < int(list.points.size()));
        CHECK(i == 0 || starts[i] > starts[i - 1]);
    }
    if (!figures)
        return;
    size_t next = 1;
    for (size_t i = 1; i < list.points.size(); ++i) {
        const bool starts_here = next < starts.size() && size_t(starts[next]) == i;
        if (starts_here)
            ++next;
        else
            CHECK(!(list.points[i].X == list.points[i - 1].X && list.points[i].Y == list.points[i - 1].Y));
    }
}
