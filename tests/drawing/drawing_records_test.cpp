#include "drawing/drawing_records.h"

#include "frame/array_bounds.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvx;
using namespace kvx::drawing;

// Stored indices are read through checks: a stale contour list or line end names nothing.
TEST(DrawingRecords, IndicesAreCheckedWhereTheyAreRead)
{
    PointArray points(5);
    EXPECT_EQ(pointAt(points, 0), &points[0]);
    EXPECT_EQ(pointAt(points, 4), &points[4]);
    EXPECT_EQ(pointAt(points, 5), nullptr);
    EXPECT_EQ(pointAt(points, -1), nullptr);

    struct Case {
        ContourStarts starts;
        int contour;
        std::optional<std::pair<int, int>> span;
    };
    const Case cases[] = {
        {{0, 3}, 0, std::pair{0, 2}},
        {{0, 3}, 1, std::pair{3, 4}},
        {{0, 3}, 2, std::nullopt},
        {{0, 3}, -1, std::nullopt},
        {{0}, 0, std::pair{0, 4}},
        {{0, 7}, 1, std::nullopt},   // a start beyond the array
        {{3, 1}, 0, std::nullopt},   // out of order
        {{-2, 1}, 0, std::nullopt},
        {{0, 2}, 1, std::pair{2, 4}},
    };
    for (const Case& c : cases) {
        const auto span = contourSpan(points, c.starts, c.contour);
        ASSERT_EQ(span.has_value(), c.span.has_value()) << c.contour;
        if (span) {
            EXPECT_EQ(std::pair(span->first, span->last), *c.span);
        }
    }
    EXPECT_FALSE(contourSpan(PointArray(), ContourStarts{0}, 0));  // the one start of an empty list
}

TEST(DrawingRecords, TheFrameMeasuresTheDrawingArrays)
{
    registerServices();
    DrawingData& d = drawingData();
    d.clearDrawing();
    EXPECT_EQ(frame::PointCount(), -1);
    EXPECT_EQ(frame::LineCount(), -1);
    d.DrawingPointArray.resize(3);
    d.DrawingLineArray.resize(1);
    EXPECT_EQ(frame::PointCount(), 2);
    EXPECT_EQ(frame::LineCount(), 0);
    d.clearDrawing();
    EXPECT_EQ(frame::PointCount(), -1);
}

// Look-ups give what a walk from the first element gives: the first point at exactly a place
// (0 and -0 alike, NaN nowhere), the first one there with a designation, and designations
// taken whatever their letter case, a number and "н" with it being two designations.
TEST(DrawingRecords, ProgramPointsAreFoundByPlaceAndDesignation)
{
    ProgramPoints points;
    points.append(0, 0, QString());
    points.append(-0.0, 0, QStringLiteral("Н40"));
    points.append(0, 0, QStringLiteral("н7"));
    points.append(std::nan(""), 1, QStringLiteral("К1"));
    EXPECT_EQ(points.firstAt(0, -0.0), 0);
    EXPECT_EQ(points.firstDesignatedAt(0, 0), 1);
    EXPECT_EQ(points.firstAt(std::nan(""), 1), -1);
    EXPECT_EQ(points.firstAt(1, 1), -1);

    const std::pair<const char*, bool> taken[] = {
        {"н40", true}, {"Н40", true}, {"40", false}, {"н040", false}, {"н7", true}, {"Н7", true}, {"к1", true},
        {"К1 ", false}, {"", true}, {"н12345678", false}, {"н", false},
    };
    for (const auto& [designation, expected] : taken)
        EXPECT_EQ(points.designationTaken(QString::fromUtf8(designation)), expected) << designation;

    EXPECT_FALSE(points.appendIfFree(5, 5, QStringLiteral("н7")));
    EXPECT_TRUE(points.appendIfFree(5, 5, QStringLiteral("н12345678")));
    EXPECT_TRUE(points.designationTaken(QStringLiteral("Н12345678")));
    EXPECT_TRUE(points.appendIfFree(5, 5, QStringLiteral("0")));
    EXPECT_FALSE(points.appendIfFree(6, 6, QStringLiteral("0")));
    EXPECT_EQ(points.size(), 6);
    EXPECT_EQ(points.firstDesignatedAt(5, 5), 4);
}
