#include "editor/pages/style_cell_delegate.h"

#include "editor/pages/flex_grid_model.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>

#include <cmath>

namespace kvx::editor::pages {

QRect StyleCellDelegate::pictureRect(const QRect& cell, const QSize& picture, int gridAlignment)
{
    const Qt::Alignment a = pictureAlignment(gridAlignment);
    QRect r = QStyle::alignedRect(Qt::LeftToRight, a, picture, cell);
    r.moveLeft(std::max(r.left(), cell.left()));
    r.moveTop(std::max(r.top(), cell.top()));
    return r;
}

namespace {

// The text margins of a view item, as the style leaves them on either side.
QSize textMargins(const QWidget* view)
{
    const QStyle* style = view ? view->style() : QApplication::style();
    return {style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1,
            style->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, view) + 1};
}

// Lays out `layout` in lines `width` wide; their height.
qreal layOutLines(QTextLayout& layout, qreal width)
{
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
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
    const QSize margins = textMargins(&view);
    const int gridLine = view.showGrid() ? 1 : 0;
    QTextLayout layout(text, view.font());
    const qreal height = layOutLines(layout, std::max(1, columnWidth - gridLine - 2 * margins.width()));
    return int(std::ceil(height)) + 2 * margins.height() + gridLine;
}

// A caption: the cell as the style paints it without its text, then the text in lines.
void StyleCellDelegate::paintCaption(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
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
    qreal top = box.top();
    if (opt.displayAlignment & Qt::AlignVCenter)
        top += (box.height() - height) / 2;
    else if (opt.displayAlignment & Qt::AlignBottom)
        top += box.height() - height;
    // A caption taller than the part of its cell in view keeps its first lines.
    top = std::max(top, qreal(box.top()));
    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(
        opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const Qt::Alignment h = QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        qreal left = box.left();
        if (h & Qt::AlignHCenter)
            left += (box.width() - line.naturalTextWidth()) / 2;
        else if (h & Qt::AlignRight)
            left += box.width() - line.naturalTextWidth();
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
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.icon = QIcon();
    opt.decorationSize = QSize();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);

    const QPixmap pm = decoration.value<QPixmap>();
    const QRect cell = option.rect.adjusted(1, 0, -1, 0);
    painter->drawPixmap(pictureRect(cell, pm.size(), index.data(PictureAlignmentRole).toInt()), pm);
}

} // namespace kvx::editor::pages
