#pragma once
// Writing the styles restyled in the viewer back into the tables the points and lines came
// from. Only style cells are written, never coordinates or designations:
//
//   point row   5 symbol   6 symbol colour   7 line style   8 line colour   9 "Курсив"   10 "Подчеркивание"
//   line row    3 line style   4 line colour   5 "Длину подписать"
//
// A style cell shows its style (document::PaintStyleCell: its picture, or its colour with a
// contrasting text), a colour cell also the swatch of its colour name at its right edge, as
// the colour picker lists it; a flag cell gets "+" or the empty text.

#include "document/document.h"
#include "drawing/drawing_records.h"

namespace kvx::viewer {

// Writes the cells of every record with Changed set into its row of its table in copy
// `data.ViewerCopy`, with BusyFlag set so the grids' handlers stay quiet. A record whose table
// is not defined or not there, and a cell outside its grid, are passed over. True when a cell
// was written: the project then differs from its file.
bool WriteBackDrawingData(document::Document& doc, const drawing::DrawingData& data);

} // namespace kvx::viewer
