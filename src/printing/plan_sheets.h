#pragma once
// A printed plan larger than its frame goes on sheets of the frame's size, laid in rows and
// columns over the drawing; each sheet takes the part of the drawing inside its frame, so that
// the sheets side by side make the whole. Lines and outlines are cut at a sheet's edge (a line's
// arrow kept only on an end that was not cut), a filled shape is clipped with its fill, a circle
// crossing an edge is cut as a ring of chords; a symbol or a label stays whole on the one sheet
// that holds its point, a label's box moved inside that sheet's frame where it would leave it
// (to the other side of its point, else against the edge it crossed). At the drawing's outer edges a sheet reaches a millimetre past its
// frame, so that a double line along such an edge keeps its outer line.
//
//     const SheetGrid grid{W, H, columns, rows};
//     std::vector<std::vector<OfficeShape>> sheets = grid.split(shapes, placements);

#include "drawing/rect_clipping.h"
#include "printing/office_drawing.h"

#include <vector>

namespace kvx::printing {

// How a shape goes onto the sheets: a line, an outline or a filled shape cut at their edges
// (`cut`), else whole on the sheet that holds `anchor`; a text always by its anchor.
struct SheetPlacement {
    bool cut = false;
    OfficePoint anchor;
};

struct SheetGrid {
    double width = 0; // of a sheet, page units
    double height = 0;
    int columns = 1;
    int rows = 1;

    int count() const { return columns * rows; }
    // The sheet (row × columns + column) that holds the page point; one beyond the drawing's
    // edge goes to the sheet at that edge.
    int sheetOf(OfficePoint p) const;
    // The sheet's part of the page, a millimetre wider at the drawing's outer edges.
    drawing::ClipRect area(int sheet) const;
    // The sheet's frame on the page.
    drawing::ClipRect frame(int sheet) const;
    // Every sheet's shapes in drawing order; `placements` stands beside `shapes`.
    std::vector<std::vector<OfficeShape>> split(const std::vector<OfficeShape>& shapes,
                                                const std::vector<SheetPlacement>& placements) const;
};

// A text's box that leaves `frame` moved inside it: mirrored to the other side of `anchor` (its
// point) across the edge it crosses, and where that does not serve, laid against that edge.
void keepTextInside(OfficeShape& text, OfficePoint anchor, const drawing::ClipRect& frame);

// The parts of a line, polygon, polyline, ellipse or rectangle inside `area`, appended to `out`:
// the shape itself when it lies wholly inside.
void appendShapeInside(const OfficeShape& shape, const drawing::ClipRect& area, std::vector<OfficeShape>& out);

} // namespace kvx::printing
