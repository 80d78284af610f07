/*
 * Feeds a PlanTarget the plan's records in a fixed order and decides which labels are due, drawing
 * nothing itself. Contours are found by comparing neighbours, so one designation in two separate
 * runs makes two contours. phaseEnd comes three times, even when a phase had no records.
 */
#include "viewer/plan_walk.h"

#include "drawing/drawing_styles.h"
#include "drawing/point_lists.h"

namespace kvx::viewer {

using drawing::PointRecord;

namespace {

void walkContours(const drawing::PointArray& points, const WalkOptions& options, PlanTarget& target)
{
    const size_t n = points.size();
    if (!options.contours || n < 2)
        return;
    size_t runStart = 0;
    for (size_t i = 0; i < n; ++i) {
        const PointRecord& p = points[i];
        // For designations A, A, A, B the first two points give segments, the third closes the run
        // with a box over points 0 to 2, and B is a run of one.
        if (i + 1 < n && points[i + 1].ContourDesignation == p.ContourDesignation) {
            target.contourSegment(i, p, points[i + 1]);
            continue;
        }
        if (options.onePointContourLabels || i > runStart) {
            // Passed on as a local copy, so the record's own designation cannot change.
            QString designation = p.ContourDesignation;
            const QString label = drawing::TextFromLastColon(designation, options.shortNumbers);
            const drawing::Extent box = drawing::PointsBox(points, int(runStart), int(i));
            target.contourLabel(label, (box.maxY + box.minY) / 2, (box.maxX + box.minX) / 2);
        }
        runStart = i + 1;
    }
}

// A later point of a contour with its first point's designation and place: the closing row,
// whose label the first point already has.
bool repeatsContourStart(const PointRecord& p, const PointRecord& first)
{
    return p.Designation == first.Designation && p.X == first.X && p.Y == first.Y;
}

} // namespace

PlanTarget::~PlanTarget() = default;

void walkPlan(const drawing::PointArray& points, const drawing::LineArray& lines, const WalkOptions& options,
              PlanTarget& target)
{
    for (size_t j = 0; j < lines.size(); ++j)
        target.connectionLine(j, lines[j], options.lengthLabels && lines[j].LabelLength);
    target.phaseEnd();
    walkContours(points, options, target);
    target.phaseEnd();
    size_t runStart = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].ContourDesignation != points[runStart].ContourDesignation)
            runStart = i;
        // With points 1, 2, 3, 4 and 1 again at the same place, the fifth still reaches the
        // target, but without a label.
        target.point(i, points[i],
                     options.pointLabels && (i == runStart || !repeatsContourStart(points[i], points[runStart])));
    }
    target.phaseEnd();
}

} // namespace kvx::viewer
