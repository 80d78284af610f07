/*
 * Checks that the bound functions give the index of the last element, or -1 for anything without
 * elements: empty lists, null pointers and values that hold no list. The point and line counts are
 * reached through functions handed to setDrawingListBounds, which are global and so are reset by
 * the test that sets them.
 */
#include "frame/array_bounds.h"
#include "frame/stored_text.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

using namespace kvx::frame;

namespace {
struct Point {
    double x = 0, y = 0;
};
} // namespace

TEST(ArrayBounds, LastIndexOrMinusOne)
{
    QStringList list;
    EXPECT_EQ(SafeUBoundVar(list), -1);
    list << "a";
    EXPECT_EQ(SafeUBoundVar(list), 0);
    list << "b"
         << "c";
    EXPECT_EQ(SafeUBoundVar(list), 2);
    list.clear();
    EXPECT_EQ(SafeUBoundVar(list), -1);

    std::vector<Point> points(5);
    EXPECT_EQ(SafeUBoundRef(points), 4);
    EXPECT_EQ(SafeUBound(points), SafeUBoundRef(points));
    // A null pointer counts as an empty list and is not dereferenced.
    const std::vector<Point>* none = nullptr;
    EXPECT_EQ(SafeUBoundRef(none), -1);
    EXPECT_EQ(UBoundVariant(&points), 4);
    EXPECT_EQ(UBoundVariant2(QList<int>{}), -1);

    // An empty line splits into no fields, so a reader testing the bound sees no record.
    EXPECT_EQ(SafeUBoundVar(SplitQuotedStrings(QString())), -1);
}

TEST(ArrayBounds, GeneralValuesThatHoldNoList)
{
    EXPECT_EQ(SafeUBoundVar(QVariant()), -1);
    // Text is not a list, even with a comma in it: it is not split.
    EXPECT_EQ(SafeUBoundVar(QVariant(QStringLiteral("a,b"))), -1);
    EXPECT_EQ(SafeUBoundVar(QStringLiteral("abc")), -1);
    EXPECT_EQ(SafeUBoundVar(QVariant(42)), -1);
    EXPECT_EQ(SafeUBoundVar(QVariant(QStringList{"a", "b"})), 1);
    EXPECT_EQ(SafeUBoundVar(QVariant(QVariantList{1, 2, 3})), 2);
    EXPECT_EQ(SafeUBoundVar(QVariant(QVariantList{})), -1);
}

TEST(ArrayBounds, DrawingListsMeasuredThroughTheirLayer)
{
    setDrawingListBounds({});
    EXPECT_EQ(PointCount(), -1);
    EXPECT_EQ(LineCount(), -1);

    std::vector<Point> drawingPoints(3);
    std::vector<int> drawingLines;
    // The functions capture the lists by reference, so later changes of size show without setting
    // them again.
    setDrawingListBounds({[&] { return SafeUBoundRef(drawingPoints); }, [&] { return SafeUBoundRef2(drawingLines); }});
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(LineCount(), -1);
    drawingLines.resize(1);
    drawingPoints.clear();
    EXPECT_EQ(PointCount(), -1);
    EXPECT_EQ(LineCount(), 0);
    // The captured lists die with this test, so the functions must not outlive it.
    setDrawingListBounds({});
}
