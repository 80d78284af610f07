#pragma once
// Paints the cells of a grid view as the grids show them: the text, and the cell's picture
// where its picture alignment puts it (a style cell's symbol at its right edge, centred), not
// in the view's usual icon place left of the text. The caption row wraps its text, so a
// caption longer than its column stays readable in a taller row; its lines break between words.

#include <QList>
#include <QStyledItemDelegate>

class QTableView;

namespace kvx::document {
class FlexGrid;
}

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
    // boundaries only.
    static int wrappedTextHeight(const QTableView& view, const QString& text, int columnWidth);
    // The width of a column of `view` that holds the text's widest word on one line; 0 for a
    // text without words.
    static int widestWordWidth(const QTableView& view, const QString& text);
    // The same in a font, with the margins of `styleOf`'s style (the application's when null).
    static int wrappedTextHeight(const QFont& font, const QWidget* styleOf, bool gridLines, const QString& text,
                                 int columnWidth);
    static int widestWordWidth(const QFont& font, const QWidget* styleOf, bool gridLines, const QString& text);

    // A grid's caption row as its view shows it: each column at its stored width, a shown
    // column widened to its caption's longest word, and the row as tall as the tallest caption
    // wrapped in its column, at least `lineHeight`.
    struct CaptionRow {
        QList<int> widths;
        int height = 0;
    };
    static CaptionRow captionRow(const document::FlexGrid& grid, const QFont& font, const QWidget* styleOf,
                                 bool gridLines, double twipsPerPixel, int lineHeight);
    // The twips a table of `lines` lines of 315 twips grows by so that its caption row shows
    // whole with a line of cells under it; 0 when it holds them.
    static int captionRowExtra(const document::FlexGrid& grid, const QFont& font, double twipsPerPixel, int lines);
    // A grid line of 315 twips in pixels.
    static int gridLineHeight(double twipsPerPixel);

private:
    void paintCaption(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace kvx::editor::pages
