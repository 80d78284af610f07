#pragma once
// Where an imported contour starts and which way it runs: every contour of a point list can
// be turned to begin at its north-west point and made to run clockwise on the plan (X up,
// Y to the right), as the insertion options ask, before its points are numbered and written.
//
// A contour is the run start ... end of a point array; it is closed when its last point has
// exactly the X and Y of its first. An end of -1 stands for the array's last index and is
// written back into the caller's variable. A contour whose span does not lie within the array
// is left alone.
//
// The box a contour is measured in is made of its own points alone: neither the circles of
// radius symbols nor the drawing's connection lines widen it, so a symbol never moves the
// north-west corner or stops the clockwise test, and lines left from an earlier drawing never
// steer an import.

#include "drawing/drawing_records.h"
#include "drawing/insertion_options.h"

namespace kvx::drawing {

// Turns and reverses every contour of `starts` as options.StartNorthWest and
// options.Clockwise ask: it begins at its north-west point and then runs clockwise. A contour
// whose first point has KeepContourOrder set is left as it is.
void OrderContours(PointArray& points, const ContourStarts& starts, const InsertionOptions& options);

// The index of the point nearest the corner of greatest X and smallest Y (distances rounded
// to 2 decimals). Among equally near points the one nearest the box's diagonal through that
// corner wins, then the one with the greatest Y, then the first. -1 for an empty range.
int NorthWestPointIndex(const PointArray& points, int start, int& end);

// Reorders start ... end so that the record at `first` comes first. A closed contour stays
// closed: its former first record is dropped and a copy of the new first one closes it.
void RotateContourToPoint(PointArray& points, int first, int start, int& end);

// Whether the contour runs clockwise, judged at its westmost vertex from the directions to
// its neighbours (a neighbour that repeats the vertex is passed over, wrapping round within
// the contour). A contour of fewer than three distinct records counts as clockwise.
bool IsContourClockwise(const PointArray& points, int start, int& end);

// Reverses the run of the contour keeping its first record first; a closed contour is closed
// again by a copy of that record.
void ReverseContour(PointArray& points, int start, int& end);

} // namespace kvx::drawing
