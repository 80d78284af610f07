/*
 * Works out from a column caption and a cell's text how the cell should look, and writes that look
 * to the grid. Computing a look touches no grid, so one result can serve many cells.
 * StyleCellFromText chains the steps for a single cell, and PaintStyleCell does the same after
 * making the cell current.
 */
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
    // Stands before the cell is selected, so that the scope covers the two moves as well as the
    // restyling.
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
        // The contrast is computed from the colour as read, not from the 1 that replaces black.
        look.fore = gridColour(frame::ContrastColor(colour));
        return look;
    }
    const bool line = header == QStringLiteral("Тип линии");
    if (!line && header != QStringLiteral("Тип точки"))
        return look;
    look.kind = StyleLook::Kind::Picture;
    const qint16 n = frame::StyleImageIndex(text, line);
    // With -1 the picture stays null, and the change then clears whatever picture the cell had.
    if (n != -1)
        look.picture = {int(line ? frame::StyleImageList::LineStyles : frame::StyleImageList::PointSymbols), n};
    return look;
}

FlexGrid::StyleChange StyleChangeOf(const StyleLook& look)
{
    // The cell loses its picture unless it gets one.
    FlexGrid::StyleChange change;
    change.fields = FlexGrid::StyleChange::Picture;
    change.picture = look.picture;
    if (!look.picture.isNull()) {
        change.fields |= FlexGrid::StyleChange::PictureAlignment;
        change.pictureAlignment = PictureAlignRightCentre;
    }
    // Colours enter the mask only for a colour look; other cells keep theirs.
    if (look.kind == StyleLook::Kind::Colour) {
        change.fields |= FlexGrid::StyleChange::BackColor | FlexGrid::StyleChange::ForeColor;
        change.backColor = look.back;
        change.foreColor = look.fore;
    }
    return change;
}

void ApplyStyleLook(FlexGrid& grid, int row, int col, const StyleLook& look)
{
    grid.changeStyle(row, col, StyleChangeOf(look));
}

} // namespace kvx::document
