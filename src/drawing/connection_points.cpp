/*
 * Finds the point table that goes with a line table and builds the labels by which a line row
 * names its ends. The grid from connectionPointTable, once tested for nullptr, can be passed to
 * ConnectionPointLabels, which has PointLabel name each row with both coordinates.
 */
#include "drawing/connection_points.h"

#include "definitions/definition_store.h"
#include "document/element_codes.h"
#include "frame/text_normalisation.h"

namespace kvx::drawing {

document::FlexGrid* connectionPointTable(document::Document& doc, int lineTableCode)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const QString lineTable = d.FieldId.value(document::fieldRowOf(lineTableCode));
    QString pointTable;
    if (lineTable == u"ЧУЛинии")
        pointTable = QStringLiteral("ЧУТочки");
    else if (lineTable == u"ПУЛинии" && d.SchemaVersionCode == 6)
        pointTable = QStringLiteral("ПУТочки");
    const int pointRow = pointTable.isEmpty() ? -1 : d.НомерЗакладки(pointTable);
    if (pointRow < 0)
        return nullptr;
    // The integer division drops the row part of the code and keeps the start of its copy. If
    // RowsPerCopy were 1000, code 2015 and point row 12 would give 2012.
    return doc.Элемент((lineTableCode / document::RowsPerCopy) * document::RowsPerCopy + pointRow, 0).grid();
}

QString PointLabel(const document::FlexGrid& points, int row)
{
    const QString designation = frame::CleanCellText(points.textMatrix(row, 2), true);
    if (designation.isEmpty())
        return QStringLiteral("Строка ") + frame::CleanCellText(points.textMatrix(row, 0), true);
    // Without a contour the joined text begins with a blank, which this second cleaning removes.
    return frame::CleanCellText(
        frame::CleanCellText(points.textMatrix(row, 1), true) + QStringLiteral(" | ") + designation, false);
}

QStringList ConnectionPointLabels(const document::FlexGrid& points)
{
    QStringList labels;
    for (int r = 1; r < points.rows(); ++r)
        if (!frame::CleanCellText(points.textMatrix(r, 3), true).isEmpty()
            && !frame::CleanCellText(points.textMatrix(r, 4), true).isEmpty())
            labels.append(PointLabel(points, r));
    return labels;
}

} // namespace kvx::drawing
