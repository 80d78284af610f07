#pragma once
// Paints the cells of a grid view as the grids show them: the text, and the cell's picture
// where its picture alignment puts it (a style cell's symbol at its right edge, centred), not
// in the view's usual icon place left of the text.

#include <QStyledItemDelegate>

namespace kvx::editor::pages {

class StyleCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the picture of the given size stands in a cell's rectangle at a grid picture
    // alignment (0 ... 8); it never leaves the rectangle's top left.
    static QRect pictureRect(const QRect& cell, const QSize& picture, int gridAlignment);
};

} // namespace kvx::editor::pages
