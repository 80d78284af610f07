/*
 * Turns the frame's constant style tables into QString lists for the style pickers and passes
 * colour and cell styling calls on to the frame and document code. A list is built on the first
 * call that asks for it and then kept, so the returned references stay valid and callers share one
 * copy. styleVocabulary picks one of the three lists by picker number.
 */
#include "editor/fields/cell_styles.h"

#include "document/style_cells.h"
#include "frame/style_vocabularies.h"

namespace kvx::editor::fields {

namespace {

template <typename Items>
std::vector<StyleEntry> entriesOf(const Items& items)
{
    std::vector<StyleEntry> out;
    for (const auto& item : items)
        out.push_back({QString::fromUtf16(item.text), item.picture});
    return out;
}

} // namespace

const std::vector<StyleEntry>& PointSymbolVocabulary()
{
    static const std::vector<StyleEntry> v = entriesOf(frame::PointSymbolVocabulary);
    return v;
}

const std::vector<StyleEntry>& LineStyleVocabulary()
{
    static const std::vector<StyleEntry> v = entriesOf(frame::LineStyleVocabulary);
    return v;
}

const std::vector<StyleEntry>& ColourVocabulary()
{
    static const std::vector<StyleEntry> v = [] {
        std::vector<StyleEntry> out;
        for (const frame::ColourItem& c : frame::ColourVocabulary)
            out.push_back({QString::fromUtf16(c.text), c.swatch});
        return out;
    }();
    return v;
}

const std::vector<StyleEntry>& styleVocabulary(int picker)
{
    // Static because a reference is returned: a plain local vector would be destroyed before the
    // caller could read it.
    static const std::vector<StyleEntry> none;
    switch (picker) {
    case PointSymbolList: return PointSymbolVocabulary();
    case LineStyleList: return LineStyleVocabulary();
    case ColourList: return ColourVocabulary();
    default: return none;
    }
}

quint32 ColorFromName(const QString& text)
{
    return quint32(frame::ColorFromName(text));
}

quint32 ContrastColor(quint32 colour)
{
    return quint32(frame::ContrastColor(qint32(colour)));
}

void PaintStyleCell(document::FlexGrid& grid, int row, int col)
{
    document::StyleCellFromText(grid, row, col);
}

} // namespace kvx::editor::fields
