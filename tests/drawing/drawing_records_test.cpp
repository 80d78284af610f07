#include "drawing/drawing_records.h"

#include "frame/array_bounds.h"

#include <QHash>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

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
        {{0, 3}, 0, std::pair{0, 2}}, {{0, 3}, 1, std::pair{3, 4}},
        {{0, 3}, 2, std::nullopt},    {{0, 3}, -1, std::nullopt},
        {{0}, 0, std::pair{0, 4}},    {{0, 7}, 1, std::nullopt}, // a start beyond the array
        {{3, 1}, 0, std::nullopt},                               // out of order
        {{-2, 1}, 0, std::nullopt},   {{0, 2}, 1, std::pair{2, 4}},
    };
    for (const Case& c : cases) {
        const auto span = contourSpan(points, c.starts, c.contour);
        ASSERT_EQ(span.has_value(), c.span.has_value()) << c.contour;
        if (span) {
            EXPECT_EQ(std::pair(span->first, span->last), *c.span);
        }
    }
    EXPECT_FALSE(contourSpan(PointArray(), ContourStarts{0}, 0)); // the one start of an empty list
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
        {"н40", true}, {"Н40", true},  {"40", false}, {"н040", false},      {"н7", true}, {"Н7", true},
        {"к1", true},  {"К1 ", false}, {"", true},    {"н12345678", false}, {"н", false},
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

// The place table finds what a hash of places finds, through many growths: the value kept
// first at a place, 0 and -0 one place, a NaN never kept.
TEST(DrawingRecords, PlaceTableKeepsTheFirstValueAtEachPlace)
{
    PlaceTable<int> table;
    QHash<std::pair<double, double>, int> model;
    std::mt19937 random(54);
    for (int i = 0; i < 5000; ++i) {
        const double x = double(random() % 40) * 0.5, y = double(random() % 25) - 12.0;
        if (auto [value, added] = table.insert(x, y); added)
            *value = i;
        model.insert({x + 0.0, y + 0.0}, model.value({x + 0.0, y + 0.0}, i));
    }
    EXPECT_EQ(table.insert(std::nan(""), 1).first, nullptr);
    EXPECT_EQ(table.size(), size_t(model.size()));
    for (double x = -1; x <= 21; x += 0.5)
        for (double y = -13; y <= 13; ++y) {
            const int* found = table.find(x, y);
            EXPECT_EQ(found ? *found : -1, model.value({x, y}, -1)) << x << " " << y;
        }
    ASSERT_NE(table.find(-0.0, 0.0), nullptr);
    EXPECT_EQ(*table.find(-0.0, 0.0), model.value({0.0, 0.0}));
    EXPECT_EQ(table.find(std::nan(""), 1), nullptr);
    EXPECT_EQ(PlaceTable<int>().find(0, 0), nullptr);
}
