#include "document/style_cells.h"

#include "document/busy_flag.h"
#include "frame/style_vocabularies.h"

namespace kvx::document {
namespace {

// The grid keeps 0 as "the default colour", so black is written as 1.
quint32 gridColour(qint32 colour)
{
    return colour == 0 ? 1 : quint32(colour);
}

} // namespace

void PaintStyleCell(FlexGrid& grid, int row, int col)
{
    BusyScope busy;
    grid.setRow(row);
    grid.setCol(col);
    StyleCellFromText(grid, row, col);
}

void StyleCellFromText(FlexGrid& grid, int row, int col)
{
    if (!grid.contains(row, col))
        return;
    grid.setPicture(row, col, {});

    const QString header = grid.textMatrix(0, col);
    const QString text = grid.textMatrix(row, col);
    if (header == QStringLiteral("Цвет точки") || header == QStringLiteral("Цвет линии")) {
        const qint32 colour = frame::ColorFromName(text);
        grid.setBackColor(row, col, gridColour(colour));
        grid.setForeColor(row, col, gridColour(frame::ContrastColor(colour)));
        return;
    }
    const bool line = header == QStringLiteral("Тип линии");
    if (!line && header != QStringLiteral("Тип точки"))
        return;
    const qint16 n = frame::StyleImageIndex(text, line);
    if (n == -1)
        return;
    grid.setPicture(row, col, {int(line ? frame::StyleImageList::LineStyles : frame::StyleImageList::PointSymbols), n});
    grid.setPictureAlignment(row, col, PictureAlignRightCentre);
}

} // namespace kvx::document
