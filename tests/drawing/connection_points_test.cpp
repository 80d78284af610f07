// The labels a connection line names its ends by.
#include "drawing/connection_points.h"

#include <gtest/gtest.h>

using namespace kvx;

TEST(ConnectionPoints, LabelsOfTheRowsWithCoordinates)
{
    // Number, contour, designation, X, Y.
    const QList<QStringList> rows = {
        {"1", "1", "н1", "10", "20"},    {"2", "", "н2", "10", "20"}, // no contour: "| н2"
        {"3", " 2 ", "", "10", "20"},                                 // no designation: the row
        {"4", "2", "-", "10", "20"},                                  // a dash is no designation
        {"5", "--", "н5 ", "10", "20"},                               // nor is a contour of dashes
        {"6", "1", "н6", "-", "20"},                                  // no X: not listed
        {"7", "1", "н7", "10", ""},                                   // no Y
        {"8", "1", "н8", " - - ", "20"},
    };
    document::FlexGrid g(int(rows.size()) + 1, 5);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 5; ++c)
            g.setTextMatrix(r + 1, c, rows[r][c]);
    EXPECT_EQ(drawing::ConnectionPointLabels(g), (QStringList{"1 | н1", "| н2", "Строка 3", "Строка 4", "| н5"}));
    EXPECT_EQ(drawing::PointLabel(g, 6), "1 | н6"); // the label itself does not look at X and Y
}
