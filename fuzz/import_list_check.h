#pragma once
// What every coordinate reader's point list must be, whatever the file: contour starts that
// rise within the list, the first at 0, and for the figure readers no two equal points in a
// row inside a contour.

#include "coordinate-import/import_points.h"
#include "fuzz_check.h"

inline void checkImportList(const kvx::coordinate_import::ImportPointList& list, bool figures)
{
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
