#include "editor/pages/fixed_cells_view.h"

#include "document/flex_grid.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace kvx::editor::pages {

using document::FlexGrid;

namespace {

// What the fixed sections keep of a viewport: their extent, less what leaves room for one
// section more.
int keptExtent(int fixed, int viewport, int reserve)
{
    return std::clamp(viewport - reserve, 0, fixed);
}

// The sum of the first `fixed` sections of a header that has more.
int fixedSections(const QHeaderView& header, int fixed)
{
    if (header.count() <= fixed)
        return 0;
    int extent = 0;
    for (int i = 0; i < fixed; ++i)
        extent += header.sectionSize(i);
    return extent;
}

// The sections a viewport of that extent shows, first and last.
std::pair<int, int> shownSections(const QHeaderView& header, int extent)
{
    const int first = std::max(0, header.logicalIndexAt(0));
    const int last = header.logicalIndexAt(extent - 1);
    return {first, last < 0 ? header.count() - 1 : last};
}

} // namespace

FixedCellsView::FixedCellsView(QWidget* parent) : QTableView(parent)
{
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
}

int FixedCellsView::fixedHeight() const
{
    return keptExtent(fixedSections(*verticalHeader(), FlexGrid::FixedRows), viewport()->height(),
                      verticalHeader()->defaultSectionSize());
}

int FixedCellsView::fixedWidth() const
{
    return keptExtent(fixedSections(*horizontalHeader(), FlexGrid::FixedCols), viewport()->width(),
                      horizontalHeader()->defaultSectionSize());
}

QModelIndex FixedCellsView::indexAt(const QPoint& point) const
{
    QPoint p = point;
    if (p.y() < fixedHeight())
        p.ry() -= verticalOffset();
    if (p.x() < fixedWidth())
        p.rx() -= horizontalOffset();
    return QTableView::indexAt(p);
}

QRect FixedCellsView::visualRect(const QModelIndex& index) const
{
    QRect r = QTableView::visualRect(index);
    if (r.isNull())
        return r;
    if (index.row() < FlexGrid::FixedRows && fixedHeight() > 0)
        r.translate(0, verticalOffset());
    if (index.column() < FlexGrid::FixedCols && fixedWidth() > 0)
        r.translate(horizontalOffset(), 0);
    return r;
}

void FixedCellsView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QScrollBar* down = verticalScrollBar();
    QScrollBar* across = horizontalScrollBar();
    const int top = down->value();
    const int left = across->value();
    int toTop = top;
    int toLeft = left;
    {
        // Worked out quietly, so that the view moves once.
        const QSignalBlocker quietDown(down);
        const QSignalBlocker quietAcross(across);
        QTableView::scrollTo(index, hint);
        toTop = down->value();
        toLeft = across->value();
        down->setValue(top);
        across->setValue(left);
    }
    // A fixed cell is in view wherever the others stand; another comes out from under them.
    if (index.isValid() && fixedHeight() > 0)
        toTop = index.row() < FlexGrid::FixedRows
                    ? top
                    : std::min(toTop, verticalHeader()->sectionPosition(index.row()) - fixedHeight());
    if (index.isValid() && fixedWidth() > 0)
        toLeft = index.column() < FlexGrid::FixedCols
                     ? left
                     : std::min(toLeft, horizontalHeader()->sectionPosition(index.column()) - fixedWidth());
    down->setValue(toTop);
    across->setValue(toLeft);
}

void FixedCellsView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!model())
        return;
    const int height = verticalOffset() > 0 ? fixedHeight() : 0;
    const int width = horizontalOffset() > 0 ? fixedWidth() : 0;
    const QRect rows(0, 0, viewport()->width(), height);
    const QRect cols(0, 0, width, viewport()->height());
    if (!event->region().intersects(rows) && !event->region().intersects(cols))
        return;
    QPainter painter(viewport());
    paintFixedCells(painter, height, width);
}

// The fixed cells over the scrolled ones, as the table paints a cell: the fixed rows' cells
// first, then the fixed columns' and the corner they share.
void FixedCellsView::paintFixedCells(QPainter& painter, int height, int width)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QPen gridPen(QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))), 1,
                       gridStyle());
    const bool focus = (hasFocus() || viewport()->hasFocus()) && currentIndex().isValid();
    const int fixedRows = std::min(FlexGrid::FixedRows, model()->rowCount(rootIndex()));
    const int fixedCols = std::min(FlexGrid::FixedCols, model()->columnCount(rootIndex()));
    // Fixed cells cut short by a small view are painted in the part that shows, within their
    // grid lines.
    const int gridLine = showGrid() ? 1 : 0;
    const bool shortRows = height > 0 && height < fixedSections(*verticalHeader(), FlexGrid::FixedRows);
    const bool shortCols = width > 0 && width < fixedSections(*horizontalHeader(), FlexGrid::FixedCols);
    const auto paintCell = [&](int r, int c) {
        const QModelIndex index = model()->index(r, c, rootIndex());
        QStyleOptionViewItem opt = option;
        opt.rect = visualRect(index);
        if (shortRows && r < fixedRows)
            opt.rect.setBottom(std::min(opt.rect.bottom(), height - 1 - gridLine));
        if (shortCols && c < fixedCols)
            opt.rect.setRight(std::min(opt.rect.right(), width - 1 - gridLine));
        if (opt.rect.width() <= 0 || opt.rect.height() <= 0)
            return;
        if (selectionModel() && selectionModel()->isSelected(index))
            opt.state |= QStyle::State_Selected;
        if (opt.state & QStyle::State_Enabled) {
            const bool enabled = index.flags() & Qt::ItemIsEnabled;
            if (!enabled)
                opt.state &= ~QStyle::State_Enabled;
            opt.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && index == currentIndex())
            opt.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
        itemDelegateForIndex(index)->paint(&painter, opt, index);
        if (showGrid()) {
            const QRect& cell = opt.rect;
            painter.save();
            painter.setPen(gridPen);
            painter.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
            painter.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
            painter.restore();
        }
    };
    if (height > 0) {
        const auto [first, last] = shownSections(*horizontalHeader(), viewport()->width());
        painter.save();
        painter.setClipRect(QRect(0, 0, viewport()->width(), height));
        for (int r = 0; r < fixedRows; ++r) {
            for (int c = 0; c < fixedCols; ++c)
                paintCell(r, c);
            for (int c = std::max(first, fixedCols); c <= last; ++c)
                paintCell(r, c);
        }
        painter.restore();
    }
    if (width > 0) {
        const auto [first, last] = shownSections(*verticalHeader(), viewport()->height());
        painter.save();
        painter.setClipRect(QRect(0, 0, width, viewport()->height()));
        for (int c = 0; c < fixedCols; ++c)
            for (int r = std::max(first, fixedRows); r <= last; ++r)
                paintCell(r, c);
        if (height > 0)
            painter.setClipRect(QRect(0, 0, width, height));
        for (int r = 0; r < fixedRows; ++r)
            for (int c = 0; c < fixedCols; ++c)
                paintCell(r, c);
        painter.restore();
    }
}

void FixedCellsView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The move took the fixed cells along: they are painted again where they stay and where
    // they were taken.
    if (const int height = fixedHeight(); dy != 0 && height > 0)
        viewport()->update(0, 0, viewport()->width(), height + std::abs(dy));
    if (const int width = fixedWidth(); dx != 0 && width > 0)
        viewport()->update(0, 0, width + std::abs(dx), viewport()->height());
}

void FixedCellsView::updateGeometries()
{
    QTableView::updateGeometries();
    // By pixels the view would step a pixel or two through a long table: a step is a line.
    const int line = verticalHeader()->defaultSectionSize();
    verticalScrollBar()->setSingleStep(line);
    horizontalScrollBar()->setSingleStep(line);
}

} // namespace kvx::editor::pages
