/*
 * Presents a FlexGrid to Qt views as a table model. Views pull cells through data(), while the
 * grid pushes its changes through the observer methods, which turn them into model signals. The
 * grid has already changed when it tells, so rows_ and cols_ hold the counts the views still
 * believe in and are replaced only between a begin and an end call. During the begin call of a row
 * change, gridRow() translates the old row numbers for data().
 */
#include "editor/pages/flex_grid_model.h"

#include "frame/style_pictures.h"

#include <QApplication>
#include <QPalette>

namespace kvx::editor::pages {

// Takes the bytes from the low end: 0xFF8000 gives red 0, green 128, blue 255. A 0 would come out
// as black here, so data() tests for the default colour before it calls this.
QColor colourFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

Qt::Alignment pictureAlignment(int a)
{
    if (a < 0 || a > 8)
        a = 0;
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The quotient picks the column side and the remainder the height: 5 gives 5 / 3 = 1, centre,
    // and 5 % 3 = 2, bottom.
    return horizontal[a / 3] | vertical[a % 3];
}

FlexGridModel::FlexGridModel(document::FlexGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid), rows_(grid.rows()), cols_(grid.cols())
{
    grid_->addObserver(this);
}

FlexGridModel::~FlexGridModel() = default;

void FlexGridModel::gridGone()
{
    beginResetModel();
    // grid_ has to point at a live grid even now, since grid() hands out a reference. The counts
    // go to 0 although the blank grid has one cell, so views see an empty table.
    blank_ = std::make_unique<document::FlexGrid>(1, 1);
    grid_ = blank_.get();
    rows_ = 0;
    cols_ = 0;
    endResetModel();
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

int FlexGridModel::gridRow(int row) const
{
    const Announced& a = announced_;
    // Rows above the announced ones have the same number before and after the change.
    if (a.first < 0 || row < a.first)
        return row;
    // With 2 rows inserted at 3, the model's old row 3 is the grid's row 5 by now.
    if (a.count > 0)
        return row + a.count;
    // With 2 rows removed from 3 on, count is -2: the model's rows 3 and 4 have no grid row left
    // and give -1, and its row 5 is the grid's row 3.
    return row < a.first - a.count ? -1 : row + a.count;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const int r = gridRow(index.row());
    const int c = index.column();
    if (!grid_->contains(r, c))
        return {};
    const bool fixed = r < document::FlexGrid::FixedRows || c < document::FlexGrid::FixedCols;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QString t = grid_->textMatrix(r, c);
        return role == Qt::ToolTipRole && t.isEmpty() ? QVariant() : QVariant(t);
    }
    case Qt::BackgroundRole:
        if (fixed)
            return QApplication::palette().button();
        // A stored 0 gives an empty value, which leaves the colour to the view.
        if (const quint32 b = grid_->backColor(r, c))
            return colourFromBgr(b);
        return {};
    case Qt::ForegroundRole:
        if (fixed)
            return QApplication::palette().color(fixedGrey_ ? QPalette::Disabled : QPalette::Active,
                                                 QPalette::ButtonText);
        if (const quint32 f = grid_->foreColor(r, c))
            return colourFromBgr(f);
        return {};
    case Qt::DecorationRole: {
        const document::CellPicture p = grid_->picture(r, c);
        if (p.isNull() || p.imageList < 1 || p.imageList > 3)
            return {};
        const QPixmap pm = frame::StylePicture(frame::StyleImageList(p.imageList), p.index);
        return pm.isNull() ? QVariant() : QVariant(pm);
    }
    case PictureAlignmentRole: return grid_->pictureAlignment(r, c);
    case Qt::TextAlignmentRole:
        // Tested before anything about the column, so the corner cell is centred like the rest of
        // row 0.
        if (r == 0)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::setFixedTextGrey(bool grey)
{
    if (fixedGrey_ == grey)
        return;
    fixedGrey_ = grey;
    // Without cells, index(0, 0) is invalid and there is nothing to repaint. Row 0 and column 0
    // are announced apart, as one range would take in the whole table.
    if (rows_ > 0 && cols_ > 0) {
        emit dataChanged(index(0, 0), index(0, cols_ - 1), {Qt::ForegroundRole});
        emit dataChanged(index(0, 0), index(rows_ - 1, 0), {Qt::ForegroundRole});
    }
}

void FlexGridModel::cellsChanged(int firstRow, int firstCol, int lastRow, int lastCol)
{
    // While redraw is off the cells are shown once, when it is turned on again.
    if (!grid_->redraw() || firstRow >= rows_ || firstCol >= cols_)
        return;
    // The last row and column are cut to the cached counts, since index() gives an invalid index
    // beyond them.
    emit dataChanged(index(firstRow, firstCol), index(std::min(lastRow, rows_ - 1), std::min(lastCol, cols_ - 1)));
}

// The grid tells after it changed: the cached counts, and the rows shown as they were, make the
// model change between the begin and end calls as views expect.
void FlexGridModel::rowsInserted(int first, int count)
{
    // Set before the begin call, because views may read cells while it runs and the grid holds the
    // new rows already.
    announced_ = {first, count};
    beginInsertRows({}, first, first + count - 1);
    announced_ = {};
    rows_ = grid_->rows();
    endInsertRows();
}

void FlexGridModel::rowsRemoved(int first, int count)
{
    announced_ = {first, -count};
    beginRemoveRows({}, first, first + count - 1);
    // Cleared before the end call: from there on the model's rows and the grid's are numbered
    // alike again.
    announced_ = {};
    rows_ = grid_->rows();
    endRemoveRows();
}

void FlexGridModel::columnsChanged()
{
    beginResetModel();
    rows_ = grid_->rows();
    cols_ = grid_->cols();
    endResetModel();
    // Sent after the reset, so that a receiver finds the new columns in the model.
    emit columnSizesChanged();
}

void FlexGridModel::sizesChanged()
{
    emit columnSizesChanged();
}

void FlexGridModel::currentChanged()
{
    emit currentCellChanged();
}

void FlexGridModel::redrawChanged(bool on)
{
    // Makes up for the changes cellsChanged() dropped while redraw was off, with one signal for
    // the whole table.
    if (on && rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

} // namespace kvx::editor::pages
