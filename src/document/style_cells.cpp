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
    if (grid.contains(row, col))
        ApplyStyleLook(grid, row, col, StyleLookOf(grid.textMatrix(0, col), grid.textMatrix(row, col)));
}

StyleLook StyleLookOf(const QString& header, const QString& text)
{
    StyleLook look;
    if (header == QStringLiteral("Цвет точки") || header == QStringLiteral("Цвет линии")) {
        const qint32 colour = frame::ColorFromName(text);
        look.kind = StyleLook::Kind::Colour;
        look.back = gridColour(colour);
        look.fore = gridColour(frame::ContrastColor(colour));
        return look;
    }
    const bool line = header == QStringLiteral("Тип линии");
    if (!line && header != QStringLiteral("Тип точки"))
        return look;
    look.kind = StyleLook::Kind::Picture;
    const qint16 n = frame::StyleImageIndex(text, line);
    if (n != -1)
        look.picture = {int(line ? frame::StyleImageList::LineStyles : frame::StyleImageList::PointSymbols), n};
    return look;
}

void ApplyStyleLook(FlexGrid& grid, int row, int col, const StyleLook& look)
{
    if (!grid.contains(row, col))
        return;
    // The cell loses its picture unless it gets one.
    grid.setPicture(row, col, look.picture);
    if (!look.picture.isNull())
        grid.setPictureAlignment(row, col, PictureAlignRightCentre);
    if (look.kind == StyleLook::Kind::Colour) {
        grid.setBackColor(row, col, look.back);
        grid.setForeColor(row, col, look.fore);
    }
}

} // namespace kvx::document
