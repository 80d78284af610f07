#pragma once
// The view of a grid whose fixed rows (the captions) stay at the top and whose fixed columns
// (the row numbers) stay at the left while its other cells scroll under them. The fixed cells
// are painted over the scrolled ones, and the view answers for them where they are seen: a
// point on them is theirs (indexAt), their rectangle is where they stand (visualRect), and a
// cell scrolled into view comes out from under them.
//
// The view scrolls by pixels: by rows, a row scrolled to the top would go under the captions.

#include <QTableView>

namespace kvx::editor::pages {

class FixedCellsView : public QTableView {
    Q_OBJECT
public:
    explicit FixedCellsView(QWidget* parent = nullptr);

    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // How much of the viewport the fixed rows and columns keep: their height and width, less
    // what leaves one data row or column beside them in a small view; 0 with no data cells.
    int fixedHeight() const;
    int fixedWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void paintFixedCells(QPainter& painter, int height, int width);
};

} // namespace kvx::editor::pages
