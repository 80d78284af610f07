#pragma once
// The points a connection line may join: the rows of the point table beside a line table
// ("ЧУТочки" beside "ЧУЛинии", and in version 6 "ПУТочки" beside "ПУЛинии") that have both
// coordinates, each named by the label a line row stores for its end. The collecting of the
// drawing finds the points again by these labels.

#include "document/document.h"
#include "document/flex_grid.h"

#include <QString>
#include <QStringList>

namespace kvx::drawing {

// The point table of the same section copy as the line table `lineTableCode`; nullptr for a
// field that is no line table or a grid that does not exist.
document::FlexGrid* connectionPointTable(document::Document& doc, int lineTableCode);

// A row's label: the contour, " | " and the designation ("1 | н1", "| н1" without a contour);
// "Строка " and the row number when the row has no designation. Cells are cleaned first (a
// text of dashes is empty), the joined label once more keeping its dashes.
QString PointLabel(const document::FlexGrid& points, int row);

// The labels of the rows 1 ... whose X and Y (columns 3 and 4) are neither empty nor dashes,
// in grid order.
QStringList ConnectionPointLabels(const document::FlexGrid& points);

} // namespace kvx::drawing
