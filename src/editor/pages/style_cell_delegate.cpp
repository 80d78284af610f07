#include "editor/pages/style_cell_delegate.h"

#include "editor/pages/flex_grid_model.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace kvx::editor::pages {

QRect StyleCellDelegate::pictureRect(const QRect& cell, const QSize& picture, int gridAlignment)
{
    const Qt::Alignment a = pictureAlignment(gridAlignment);
    QRect r = QStyle::alignedRect(Qt::LeftToRight, a, picture, cell);
    r.moveLeft(std::max(r.left(), cell.left()));
    r.moveTop(std::max(r.top(), cell.top()));
    return r;
}

void StyleCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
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
