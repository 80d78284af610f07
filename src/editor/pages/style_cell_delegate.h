#pragma once
// Paints the cells of a grid view as the grids show them: the text, and the cell's picture
// where its picture alignment puts it (a style cell's symbol at its right edge, centred), not
// in the view's usual icon place left of the text. The caption row wraps its text, so a
// caption longer than its column stays readable in a taller row.

#include <QStyledItemDelegate>

class QTableView;

namespace kvx::editor::pages {

class StyleCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the picture of the given size stands in a cell's rectangle at a grid picture
    // alignment (0 ... 8); it never leaves the rectangle's top left.
    static QRect pictureRect(const QRect& cell, const QSize& picture, int gridAlignment);

    // The height of a row that holds a caption wrapped in a column `columnWidth` pixels wide of
    // `view` (the cell within its grid lines), laid out as the captions are painted: at word
    // boundaries, a word longer than the line anywhere.
    static int wrappedTextHeight(const QTableView& view, const QString& text, int columnWidth);

private:
    void paintCaption(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace kvx::editor::pages
