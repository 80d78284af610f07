/*
 * Carries styles changed in the viewer back to the document's grids. Each changed record names its
 * table and row; writeRow finds the grid in the viewed copy, writes the cells listed for it and
 * reports whether any was written. Points and lines share this path and differ only in their
 * columns.
 */
#include "viewer/drawing_write_back.h"

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/style_cells.h"
#include "frame/style_vocabularies.h"

namespace kvx::viewer {

namespace {

// One cell to write: its column, its new text and how it is dressed afterwards.
struct Cell {
    int column;
    QString text;
    bool styled;         // shows its style
    bool swatch = false; // a colour, whose picture beside its text is its swatch
};

// The grid of a record's table in the viewed copy; nullptr when there is none.
document::FlexGrid* tableOf(document::Document& doc, const QString& tableId, int copy)
{
    // -1 means the table has no definition. A copy below 1 is read as the first.
    const int row = doc.definitions().НомерЗакладки(tableId);
    if (row == -1)
        return nullptr;
    return doc.Элемент(document::elementCode(copy < 1 ? 1 : copy, row)).grid();
}

QString flag(bool on)
{
    return on ? QStringLiteral("+") : QString();
}

bool writeRow(document::Document& doc, const QString& tableId, int copy, int row, std::initializer_list<Cell> cells)
{
    document::FlexGrid* grid = tableOf(doc, tableId, copy);
    if (!grid || row < 1)
        return false;
    // Held until the function returns, so it covers the moves of the current cell as well as the
    // writes.
    document::BusyScope busy;
    bool wrote = false;
    for (const Cell& c : cells) {
        if (!grid->contains(row, c.column))
            continue;
        // setText takes no position and writes to the current cell, so row and column must be set
        // first.
        grid->setRow(row);
        grid->setCol(c.column);
        grid->setText(c.text);
        // Painted after the text is set, because the look follows from the cell's text.
        if (c.styled)
            document::PaintStyleCell(*grid, row, c.column);
        // The index stays 0 for a cell without a swatch, and only an index above 0 sets a picture.
        if (const int swatch = c.swatch ? frame::ColourSwatchIndex(c.text) : 0; swatch > 0) {
            grid->setPicture(row, c.column, {int(frame::StyleImageList::Colours), swatch});
            grid->setPictureAlignment(row, c.column, document::PictureAlignRightCentre);
        }
        wrote = true;
    }
    return wrote;
}

} // namespace

bool WriteBackDrawingData(document::Document& doc, const drawing::DrawingData& data)
{
    bool wrote = false;
    for (const drawing::PointRecord& p : data.DrawingPointArray) {
        if (!p.Changed)
            continue;
        // `|=` calls writeRow for each changed record; a short-circuiting `||` would skip the rest
        // after the first success.
        wrote |= writeRow(doc, p.SourceTable, data.ViewerCopy, p.SourceRow,
                          {{5, p.Symbol, true},
                           {6, p.SymbolColour, true, true},
                           {7, p.LineStyle, true},
                           {8, p.LineColour, true, true},
                           {9, flag(p.LabelItalic), false},
                           {10, flag(p.LabelUnderline), false}});
    }
    for (const drawing::LineRecord& l : data.DrawingLineArray) {
        if (!l.Changed)
            continue;
        wrote |= writeRow(doc, l.SourceTable, data.ViewerCopy, l.SourceRow,
                          {{3, l.LineStyle, true}, {4, l.LineColour, true, true}, {5, flag(l.LabelLength), false}});
    }
    return wrote;
}

} // namespace kvx::viewer
