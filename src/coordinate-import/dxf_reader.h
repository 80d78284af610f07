#pragma once
// The reader of the ENTITIES section of a text DXF drawing: lines, points, circles,
// lightweight and old-style polylines, each a contour of its own.

#include "coordinate-import/import_points.h"

#include <QByteArrayView>
#include <QString>

namespace kvx::coordinate_import {

struct DxfResult {
    ImportPointList list;
    QString refusal; // a message for the user when the file cannot be read at all
};

// Group codes are read as whole numbers whatever their padding; the closed flag is bit 1 of
// the polyline's own group 70. A drawing saved in binary form is refused, and so is a file that
// ends before the EOF group that closes its sections (cut short, perhaps inside a number).
DxfResult readDxf(QByteArrayView bytes, const ReadContext& context);
// The refusal of a file cut short after `line` lines.
QString truncatedDxfText(int line);
// The refusal of a file that holds nothing but blanks.
inline const QString EmptyDxfText = QStringLiteral("Файл DXF пуст: в нем нет ни одной точки для импорта.");

} // namespace kvx::coordinate_import
