/*
 * Turns coordinate pairs into angles and distances; the record and table overloads only unpack
 * their fields and pass them to the functions that take plain coordinates.
 */
#include "drawing/plane_geometry.h"

#include "frame/numbers.h"

#include <algorithm>
#include <cmath>

namespace kvx::drawing {

double ТангенсУгла(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The acute angle to the X axis, which the branches below put in its quadrant: (0, 0) to (-1,
    // 1) has base pi/4 and gives 3 pi/4. Equal X is set apart because dy / dx would divide by
    // zero.
    const double base = x1 == x2 ? Pi / 2 : std::abs(std::atan(dy / dx));
    if (dx < 0 && dy >= 0)
        return Pi - base;
    // Unlike the branch above, this takes dx == 0, so that straight towards smaller Y gives Pi +
    // Pi/2.
    if (dx <= 0 && dy < 0)
        return Pi + base;
    if (dx > 0 && dy < 0)
        return 2 * Pi - base;
    return base;
}

double DirectionAngle(const std::array<std::vector<double>, 2>& table, int i, int j)
{
    // The two columns may differ in length, so the index is checked against both.
    const auto inside = [&](int k) { return k >= 0 && size_t(k) < table[0].size() && size_t(k) < table[1].size(); };
    if (!inside(i) || !inside(j))
        return 0;
    return ТангенсУгла(table[0][size_t(i)], table[1][size_t(i)], table[0][size_t(j)], table[1][size_t(j)]);
}

double PointDirectionAngle(const PointRecord& a, const PointRecord& b)
{
    return ТангенсУгла(a.X, a.Y, b.X, b.Y);
}

double SegmentDirectionAngle(const LineRecord& line)
{
    double a = ТангенсУгла(line.X1, line.Y1, line.X2, line.Y2) - Pi / 2;
    // Turns upside-down text by half a circle: direction 3 pi/2 gives 180 degrees, then 0. Exactly
    // 90 stays.
    if (a > Pi / 2 && a < 3 * Pi / 2)
        a -= Pi;
    return a * 180 / Pi;
}

double CoordinateDistance(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return frame::roundHalfToEven(std::sqrt(dx * dx + dy * dy), 2);
}

double PointDistance(const LineRecord& line)
{
    return CoordinateDistance(line.X1, line.Y1, line.X2, line.Y2);
}

double PointToSegmentDistance(double x1, double y1, double x2, double y2, const PointRecord& p)
{
    double fx = 0;
    double fy = 0;
    if (x1 == x2) {
        fx = x1;
        fy = p.Y;
    } else if (y1 == y2) {
        fx = p.X;
        fy = y1;
    } else {
        // The foot is where y = kx + b meets the perpendicular of slope -1/k: for (0, 0)-(4, 4)
        // and p (0, 2) it is (1, 1).
        const double k = (y2 - y1) / (x2 - x1);
        const double b = y1 - k * x1;
        const double kp = -1 / k;
        const double bp = p.Y - kp * p.X;
        fx = (bp - b) / (k - kp);
        fy = k * fx + b;
    }
    const auto within = [](double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); };
    if (!within(fx, x1, x2) || !within(fy, y1, y2))
        return NotOnSegment;
    return std::sqrt((fx - p.X) * (fx - p.X) + (fy - p.Y) * (fy - p.Y));
}

double PointToLineDistance(const LineRecord& line, const PointRecord& p)
{
    return PointToSegmentDistance(line.X1, line.Y1, line.X2, line.Y2, p);
}

} // namespace kvx::drawing
