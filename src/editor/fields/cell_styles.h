#pragma once
// The style texts of the point and line tables: the three vocabularies of the style pickers
// (point symbols, line styles, colours), reading a colour out of a cell text, and painting a
// style cell from its text. A style cell holds a vocabulary name or a number: a colour value
// (red in the low byte), a line width in millimetres, a circle radius in metres. A point
// symbol text is read by frame::ParsePointSymbol.

#include "document/flex_grid.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvx::editor::fields {

// One entry of a style picker: the text shown and stored, and its picture in the picture list
// of the same number (0: none).
struct StyleEntry {
    QString text;
    int picture = 0;
};

// The image lists of the pickers and of the cell pictures.
inline constexpr int PointSymbolList = 1;
inline constexpr int LineStyleList = 2;
inline constexpr int ColourList = 3;

// "нет", the 17 symbols, "радиус...".
const std::vector<StyleEntry>& PointSymbolVocabulary();
// "нет", the 10 line styles, "другая...".
const std::vector<StyleEntry>& LineStyleVocabulary();
// The 7 colours from "черный", "палитра...".
const std::vector<StyleEntry>& ColourVocabulary();
// The vocabulary of picker 1, 2 or 3; empty for any other number.
const std::vector<StyleEntry>& styleVocabulary(int picker);

// The colour of a colour text and its contrasting text colour (frame/style_vocabularies.h).
quint32 ColorFromName(const QString& text);
quint32 ContrastColor(quint32 colour);

// Restyles a cell from its text by the heading of its column (row 0), as
// document::StyleCellFromText does: "Цвет точки" and "Цвет линии" take the named background
// colour (0 stored as 1) and the contrasting text colour; "Тип точки" and "Тип линии" the
// picture of the named symbol or line style, aligned right-centre, none for a name outside
// the list; any other column only loses its picture. The current cell does not move
// (document::PaintStyleCell moves it there).
void PaintStyleCell(document::FlexGrid& grid, int row, int col);

} // namespace kvx::editor::fields
