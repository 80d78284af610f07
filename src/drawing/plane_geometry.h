#pragma once
// Measuring the plan: the direction of a segment, the distance of two points and the distance
// of a point from a segment, in the plane of the drawing records (X north, Y east, metres).
//
// A direction angle is in radians from +X towards +Y, in [0, 2 pi): 0 north, pi/2 east, pi
// south, 3 pi/2 west. Pi is taken as 3.14159265358979 throughout, as the drawings and the
// printed frames have always been computed with it.

#include "drawing/drawing_records.h"

#include <array>
#include <vector>

namespace kvx::drawing {

inline constexpr double Pi = 3.14159265358979;
// The perpendicular distance of a point whose foot is not on the segment: farther than any
// real distance.
inline constexpr double NotOnSegment = 1000000000.0;

// The direction angle from (x1, y1) to (x2, y2). Equal X gives pi/2 (or 3 pi/2 going towards
// smaller Y), so two coincident points give pi/2.
double ТангенсУгла(double x1, double y1, double x2, double y2);
// The same from point i to point j of a table of X (table[0]) and Y (table[1]); 0 when either
// index is outside the table.
double DirectionAngle(const std::array<std::vector<double>, 2>& table, int i, int j);
double PointDirectionAngle(const PointRecord& a, const PointRecord& b);

// The reading angle of a text laid along the line, in degrees within [-90, 90].
double SegmentDirectionAngle(const LineRecord& line);

// The distance, rounded to 2 decimals halves to even (0.125 gives 0.12).
double CoordinateDistance(double x1, double y1, double x2, double y2);
double PointDistance(const LineRecord& line);

// The distance of p from the segment, measured along the perpendicular from p; NotOnSegment
// when the foot of the perpendicular lies outside the segment's X or Y range. Not rounded.
double PointToSegmentDistance(double x1, double y1, double x2, double y2, const PointRecord& p);
double PointToLineDistance(const LineRecord& line, const PointRecord& p);

} // namespace kvx::drawing
