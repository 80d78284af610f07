#pragma once
// The walk over a plan's records that every drawing of the plan takes, the viewer's pass and the
// printed plan alike: the connection lines in index order, then the contours, then every point
// in index order. A contour is a run of consecutive points with one contour designation (compared
// exactly); each of its points is joined to the next one of the run, the last to nothing, and
// the run's label (its designation, trimmed, from the last colon when short numbers are asked
// for) stands at the centre of the box of its points. A point repeating its contour's first one
// (designation and place, the closing row) is not labelled again. What a record looks like is the target's:
// the screen and the paper draw them by rules of their own.
//
//     walkPlan(points, lines, WalkOptions{}, target);

#include "drawing/drawing_records.h"

#include <QString>

#include <cstddef>

namespace kvx::viewer {

class PlanTarget {
public:
    virtual ~PlanTarget();
    // Line `index` of the line array; `withLength` when its length label is written.
    virtual void connectionLine(size_t index, const drawing::LineRecord& line, bool withLength) = 0;
    // Point `index` joined to the next point, `to`, in its own line style and colour.
    virtual void contourSegment(size_t index, const drawing::PointRecord& from, const drawing::PointRecord& to) = 0;
    // The label of a contour at the centre of its box, Y across and X along.
    virtual void contourLabel(const QString& label, double centreY, double centreX) = 0;
    // Point `index`; `withLabel` when its designation is written beside it.
    virtual void point(size_t index, const drawing::PointRecord& point, bool withLabel) = 0;
    // Ends the lines, the contours and the points, each in turn.
    virtual void phaseEnd() {}
};

struct WalkOptions {
    bool contours = true;              // the contours' segments and labels
    bool onePointContourLabels = true; // a contour of one point labelled too, in a plan of two points or more
    bool shortNumbers = false;
    bool lengthLabels = false; // of the lines that ask for one
    bool pointLabels = false;
};

void walkPlan(const drawing::PointArray& points, const drawing::LineArray& lines, const WalkOptions& options,
              PlanTarget& target);

} // namespace kvx::viewer
