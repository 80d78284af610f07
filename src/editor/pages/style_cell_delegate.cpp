/*
 * Measures and paints the cells of a grid view, breaking captions into lines and placing cell
 * pictures by the grid's own alignment. paint() picks the route: a caption goes to paintCaption(),
 * another cell without a pixmap goes to the base delegate, and a cell with one is drawn by the
 * style before the pixmap goes on top. Measuring and caption painting share textMargins() and
 * layOutLines(), so a row sized here fits the lines drawn later; change margins or wrapping in
 * those helpers. captionRow() combines the measures per column, and captionRowExtra() turns its
 * height back into twips.
 */
#include "editor/pages/style_cell_delegate.h"

#include "editor/pages/flex_grid_model.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>

#include <cmath>

namespace kvx::editor::pages {

// QStyle::alignedRect starts a picture larger than the cell before the cell's corner when it is
// centred or aligned right or bottom, so the corner is clamped afterwards. A picture 30 wide,
// aligned right in a cell 20 wide at left 0, would start at -10; it starts at 0 and runs over on
// the right. The fixed LeftToRight keeps a right-to-left view from mirroring the alignment.
QRect StyleCellDelegate::pictureRect(const QRect& cell, const QSize& picture, int gridAlignment)
{
    const Qt::Alignment a = pictureAlignment(gridAlignment);
    QRect r = QStyle::alignedRect(Qt::LeftToRight, a, picture, cell);
    // Moving keeps the picture's size; setLeft or setTop would resize the rectangle instead.
    r.moveLeft(std::max(r.left(), cell.left()));
    r.moveTop(std::max(r.top(), cell.top()));
    return r;
}

namespace {

// The text margins of a view item, as the style leaves them on either side.
QSize textMargins(const QWidget* view)
{
    const QStyle* style = view ? view->style() : QApplication::style();
    // The margin of one side only: callers take it twice, once for each edge.
    return {style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1,
            style->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, view) + 1};
}

// Lays out `layout` in lines `width` wide, broken between words only; their height.
qreal layOutLines(QTextLayout& layout, qreal width)
{
    // A single word wider than the line is not broken but runs over it, which is why captionRow()
    // widens a column to its longest word before it wraps.
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the height is read, since setting it is what fills the
        // line with text.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

int StyleCellDelegate::wrappedTextHeight(const QTableView& view, const QString& text, int columnWidth)
{
    return wrappedTextHeight(view.font(), &view, view.showGrid(), text, columnWidth);
}

int StyleCellDelegate::wrappedTextHeight(const QFont& font, const QWidget* styleOf, bool gridLines, const QString& text,
                                         int columnWidth)
{
    const QSize margins = textMargins(styleOf);
    const int gridLine = gridLines ? 1 : 0;
    QTextLayout layout(text, font);
    // The text gets what the grid line and both margins leave: a column of 100 with a grid line
    // and margins of 3 leaves 93. A column narrower than that still gets one pixel, so the layout
    // never sees a zero or negative width.
    const qreal height = layOutLines(layout, std::max(1, columnWidth - gridLine - 2 * margins.width()));
    return int(std::ceil(height)) + 2 * margins.height() + gridLine;
}

int StyleCellDelegate::widestWordWidth(const QTableView& view, const QString& text)
{
    return widestWordWidth(view.font(), &view, view.showGrid(), text);
}

// Takes the widest run between white space and adds back what wrappedTextHeight() subtracts. A
// word of 40 with margins of 3 and a grid line gives 40 + 1 + 1 + 6 = 48, and a column of 48
// leaves 41 for the text.
int StyleCellDelegate::widestWordWidth(const QFont& font, const QWidget* styleOf, bool gridLines, const QString& text)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // Without words there is no padding either, so a blank caption does not widen its column.
    if (widest == 0)
        return 0;
    // One pixel more than the word: a line's width is a real number, the advance rounded.
    return widest + 1 + (gridLines ? 1 : 0) + 2 * textMargins(styleOf).width();
}

StyleCellDelegate::CaptionRow StyleCellDelegate::captionRow(const document::FlexGrid& grid, const QFont& font,
                                                            const QWidget* styleOf, bool gridLines,
                                                            double twipsPerPixel, int lineHeight)
{
    CaptionRow row;
    row.height = lineHeight;
    // A grid with fewer rows than the fixed ones is not asked for caption texts; its columns keep
    // their stored widths.
    const bool captions = grid.rows() >= document::FlexGrid::FixedRows;
    for (int c = 0; c < grid.cols(); ++c) {
        int width = std::max(0, int(std::lround(grid.colWidth(c) / twipsPerPixel)));
        const QString caption = captions ? grid.textMatrix(0, c) : QString();
        // A column of zero width is a hidden one and must stay at zero, whatever its caption. For
        // the others the widening comes first, because the wrapped height depends on the final
        // width.
        if (width > 0 && !caption.isEmpty()) {
            width = std::max(width, widestWordWidth(font, styleOf, gridLines, caption));
            row.height = std::max(row.height, wrappedTextHeight(font, styleOf, gridLines, caption, width));
        }
        // Hidden columns are appended too, so an index into widths is the column number.
        row.widths.append(width);
    }
    return row;
}

// At 15 twips per pixel a line is 21 pixels. A caption row of 40 then needs (40 + 21 + 4) * 15 =
// 975 twips; a table of 2 lines has 630 and grows by 345, one of 4 lines has 1260 and grows by 0.
int StyleCellDelegate::captionRowExtra(const document::FlexGrid& grid, const QFont& font, double twipsPerPixel,
                                       int lines)
{
    const int line = gridLineHeight(twipsPerPixel);
    const int height = captionRow(grid, font, nullptr, true, twipsPerPixel, line).height;
    // The caption row, one line of cells under it and the view's frame.
    constexpr int Frame = 4;
    const int needed = int(std::lround((height + line + Frame) * twipsPerPixel));
    return std::max(0, needed - lines * 315);
}

int StyleCellDelegate::gridLineHeight(double twipsPerPixel)
{
    // The floor of one pixel keeps a line visible at coarse scales; twipsPerPixel is a divisor and
    // must not be zero.
    return std::max(1, int(std::lround(315 / twipsPerPixel)));
}

// A caption: the cell as the style paints it without its text, then the text in lines.
void StyleCellDelegate::paintCaption(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // With the text gone the style still paints background, selection and focus, and the caption
    // is not drawn twice.
    opt.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    if (text.isEmpty())
        return;
    const QSize margins = textMargins(w);
    const QRect box = opt.rect.adjusted(margins.width(), margins.height(), -margins.width(), -margins.height());
    QTextLayout layout(text, opt.font);
    const qreal height = layOutLines(layout, std::max(1, box.width()));
    // Centring or bottom alignment gives a negative offset when the text is taller than the box:
    // 50 in a box of 20 centres at -15, which the clamp below brings back to the top.
    qreal top = box.top();
    if (opt.displayAlignment & Qt::AlignVCenter)
        top += (box.height() - height) / 2;
    else if (opt.displayAlignment & Qt::AlignBottom)
        top += box.height() - height;
    // A caption taller than the part of its cell in view keeps its first lines.
    top = std::max(top, qreal(box.top()));
    painter->save();
    // Lines that do not fit would otherwise run into the neighbouring cells. Intersecting keeps
    // the clip the view has already set.
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(
        opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Swaps left and right for a right-to-left cell, so the tests in the loop can use plain sides.
    const Qt::Alignment h = QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        qreal left = box.left();
        if (h & Qt::AlignHCenter)
            left += (box.width() - line.naturalTextWidth()) / 2;
        else if (h & Qt::AlignRight)
            left += box.width() - line.naturalTextWidth();
        // The same top serves every line, because each one carries its own vertical position from
        // layOutLines().
        line.draw(painter, QPointF(left, top));
    }
    painter->restore();
}

void StyleCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (index.row() < document::FlexGrid::FixedRows && !decoration.canConvert<QPixmap>()) {
        paintCaption(painter, option, index);
        return;
    }
    if (!decoration.canConvert<QPixmap>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text and background without the picture, then the picture in its place.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // All three decoration settings are cleared, so the style neither draws the icon nor keeps
    // room for it beside the text.
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.icon = QIcon();
    opt.decorationSize = QSize();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);

    const QPixmap pm = decoration.value<QPixmap>();
    const QRect cell = option.rect.adjusted(1, 0, -1, 0);
    // Drawn last, or the cell's background would cover it. A model without a value for the role
    // gives 0, which is then the alignment used.
    painter->drawPixmap(pictureRect(cell, pm.size(), index.data(PictureAlignmentRole).toInt()), pm);
}

} // namespace kvx::editor::pages
