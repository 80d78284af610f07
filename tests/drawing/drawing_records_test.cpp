#include "drawing/drawing_records.h"

#include "frame/array_bounds.h"

#include <gtest/gtest.h>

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
