#include "document/flex_grid.h"

#include <QStringList>

#include <algorithm>

namespace kvx::document {

FlexGrid::FlexGrid() : FlexGrid(2, 2) {}

FlexGrid::FlexGrid(int rows, int cols)
{
    cols_ = std::max(cols, 1);
    colWidths_.assign(size_t(cols_), DefaultColumnWidth);
    rows_.reserve(size_t(std::max(rows, 1)));
    for (int r = 0; r < std::max(rows, 1); ++r)
        rows_.push_back(makeRow());
    row_ = rowSel_ = std::min(1, this->rows() - 1);
    col_ = colSel_ = std::min(1, cols_ - 1);
}

FlexGrid::RowData FlexGrid::makeRow() const
{
    return {};  // its texts are made as far as the last one written
}

template <typename F> void FlexGrid::notify(F f)
{
    if (observers_.empty())
        return;
    // An observer may remove itself while it is told.
    const std::vector<FlexGridObserver*> copy = observers_;
    for (FlexGridObserver* o : copy)
        f(o);
}

void FlexGrid::raise(const std::function<void()>& handler)
{
    if (!handler)
        return;
    // A handler may replace the grid's handlers while it runs.
    const std::function<void()> call = handler;
    call();
}

void FlexGrid::addObserver(FlexGridObserver* o)
{
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void FlexGrid::removeObserver(FlexGridObserver* o)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

QString FlexGrid::textMatrix(int row, int col) const
{
    if (!contains(row, col))
        return {};
    const std::vector<QString>& cells = rows_[size_t(row)].cells;
    return size_t(col) < cells.size() ? cells[size_t(col)] : QString();
}

bool FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!contains(row, col))
        return false;
    std::vector<QString>& cells = rows_[size_t(row)].cells;
    if (size_t(col) >= cells.size()) {
        if (text.isEmpty())
            return true;
        // A row keeps texts only as far as its last one: a wide table whose rows fill a few
        // columns (a point table read from a file) costs those columns, not all of them.
        cells.resize(size_t(col) + 1);
    }
    QString& cell = cells[size_t(col)];
    if (cell == text)
        return true;
    cell = text;
    notify([&](FlexGridObserver* o) { o->cellsChanged(row, col, row, col); });
    return true;
}

QString FlexGrid::textArray(int index) const
{
    if (index < 0)
        return {};
    return textMatrix(index / cols_, index % cols_);
}

bool FlexGrid::setTextArray(int index, const QString& text)
{
    if (index < 0)
        return false;
    return setTextMatrix(index / cols_, index % cols_, text);
}

bool FlexGrid::setRows(int rows)
{
    if (rows < 1 || rows > MaxRows)
        return false;
    const int old = this->rows();
    if (rows > old) {
        // Readers grow a grid a row at a time: grow the storage geometrically.
        if (rows_.capacity() < size_t(rows))
            rows_.reserve(std::max(size_t(rows), rows_.capacity() * 2));
        for (int r = old; r < rows; ++r)
            rows_.push_back(makeRow());
        notify([&](FlexGridObserver* o) { o->rowsInserted(old, rows - old); });
    } else if (rows < old) {
        const Block before = selection();
        bool moved = false;
        prepareShrink(rows, cols_, &moved);
        const int now = this->rows();  // a leaveCell handler may have changed it
        if (rows < now) {
            rows_.resize(size_t(rows));
            notify([&](FlexGridObserver* o) { o->rowsRemoved(rows, now - rows); });
        }
        finishShrink(moved, before);
    }
    return true;
}

bool FlexGrid::setCols(int cols)
{
    if (cols < 1)
        return false;
    if (cols == cols_)
        return true;
    const Block before = selection();
    bool moved = false;
    if (cols < cols_)
        prepareShrink(rows(), cols, &moved);
    cols_ = cols;
    colWidths_.resize(size_t(cols), DefaultColumnWidth);
    for (RowData& r : rows_) {
        if (r.cells.size() > size_t(cols))
            r.cells.resize(size_t(cols));
        if (!r.styles.empty())
            r.styles.resize(size_t(cols));
    }
    notify([](FlexGridObserver* o) { o->columnsChanged(); });
    finishShrink(moved, before);
    return true;
}

bool FlexGrid::addItem(const QString& text, int index)
{
    if (index == -1)
        index = rows();
    if (index < FixedRows || index > rows() || rows() >= MaxRows)
        return false;
    RowData r = makeRow();
    if (!text.isEmpty()) {
        const QStringList parts = text.split(u'\t');
        r.cells.resize(size_t(std::min<qsizetype>(cols_, parts.size())));
        for (int c = 0; c < cols_ && c < parts.size(); ++c)
            r.cells[size_t(c)] = parts[c];
    }
    rows_.insert(rows_.begin() + index, std::move(r));
    notify([&](FlexGridObserver* o) { o->rowsInserted(index, 1); });
    return true;
}

bool FlexGrid::removeItem(int index)
{
    if (index < FixedRows || index >= rows() || rows() - FixedRows <= 1)
        return false;
    const Block before = selection();
    bool moved = false;
    prepareShrink(rows() - 1, cols_, &moved);
    if (index >= rows())  // a leaveCell handler removed rows meanwhile
        return false;
    rows_.erase(rows_.begin() + index);
    notify([&](FlexGridObserver* o) { o->rowsRemoved(index, 1); });
    finishShrink(moved, before);
    return true;
}

void FlexGrid::prepareShrink(int rows, int cols, bool* moved)
{
    const int r = std::min(row_, rows - 1);
    const int c = std::min(col_, cols - 1);
    *moved = r != row_ || c != col_;
    if (*moved)
        raise(events_.leaveCell);
}

void FlexGrid::finishShrink(bool moved, const Block& before)
{
    row_ = std::min(row_, rows() - 1);
    col_ = std::min(col_, cols_ - 1);
    rowSel_ = std::min(rowSel_, rows() - 1);
    colSel_ = std::min(colSel_, cols_ - 1);
    const Block after = selection();
    if (moved || after != before)
        notify([](FlexGridObserver* o) { o->currentChanged(); });
    if (moved) {
        raise(events_.enterCell);
        raise(events_.rowColChange);
    }
    if (after != before)
        raise(events_.selChange);
}

FlexGrid::Block FlexGrid::selection() const
{
    return {std::min(row_, rowSel_), std::min(col_, colSel_), std::max(row_, rowSel_), std::max(col_, colSel_)};
}

void FlexGrid::moveCurrent(int row, int col)
{
    moveCurrent(row, col, row, col, false);
}

void FlexGrid::moveCurrent(int row, int col, int rowSel, int colSel, bool enterOnNewBlock)
{
    const Block before = selection();
    const bool moved = row != row_ || col != col_
        || (enterOnNewBlock && Block{row, col, rowSel, colSel} != Block{row_, col_, rowSel_, colSel_});
    if (moved)
        raise(events_.leaveCell);
    // A leaveCell handler may have shrunk the grid.
    row_ = std::clamp(row, 0, rows() - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
    rowSel_ = std::clamp(rowSel, 0, rows() - 1);
    colSel_ = std::clamp(colSel, 0, cols_ - 1);
    const Block after = selection();
    if (moved || after != before)
        notify([](FlexGridObserver* o) { o->currentChanged(); });
    if (moved) {
        raise(events_.enterCell);
        raise(events_.rowColChange);
    }
    if (after != before)
        raise(events_.selChange);
}

bool FlexGrid::setRow(int row)
{
    if (row < 0 || row >= rows())
        return false;
    moveCurrent(row, col_);
    return true;
}

bool FlexGrid::setCol(int col)
{
    if (col < 0 || col >= cols_)
        return false;
    moveCurrent(row_, col);
    return true;
}

bool FlexGrid::selectColumn(int col)
{
    if (col < FixedCols || col >= cols_ || rows() <= FixedRows)
        return false;
    moveCurrent(FixedRows, col, rows() - 1, col, true);
    return true;
}

bool FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= rows())
        return false;
    if (row != rowSel_) {
        rowSel_ = row;
        notify([](FlexGridObserver* o) { o->currentChanged(); });
        raise(events_.selChange);
    }
    return true;
}

bool FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= cols_)
        return false;
    if (col != colSel_) {
        colSel_ = col;
        notify([](FlexGridObserver* o) { o->currentChanged(); });
        raise(events_.selChange);
    }
    return true;
}

const FlexGrid::CellStyle* FlexGrid::styleAt(int row, int col) const
{
    if (!contains(row, col))
        return nullptr;
    const RowData& r = rows_[size_t(row)];
    if (r.styles.empty())
        return nullptr;
    return &r.styles[size_t(col)];
}

FlexGrid::CellStyle* FlexGrid::mutableStyle(int row, int col)
{
    if (!contains(row, col))
        return nullptr;
    RowData& r = rows_[size_t(row)];
    if (r.styles.empty())
        r.styles.resize(size_t(cols_));
    return &r.styles[size_t(col)];
}

CellPicture FlexGrid::picture(int row, int col) const
{
    const CellStyle* s = styleAt(row, col);
    return s ? s->picture : CellPicture{};
}

int FlexGrid::pictureAlignment(int row, int col) const
{
    const CellStyle* s = styleAt(row, col);
    return s ? s->pictureAlignment : 0;
}

quint32 FlexGrid::backColor(int row, int col) const
{
    const CellStyle* s = styleAt(row, col);
    return s ? s->backColor : 0;
}

quint32 FlexGrid::foreColor(int row, int col) const
{
    const CellStyle* s = styleAt(row, col);
    return s ? s->foreColor : 0;
}

template <typename T> bool FlexGrid::setStyle(int row, int col, T CellStyle::*member, const T& value)
{
    if (!contains(row, col))
        return false;
    const CellStyle* s = styleAt(row, col);
    if ((s ? s->*member : T{}) == value)
        return true;  // setting the default on an unstyled row allocates nothing
    mutableStyle(row, col)->*member = value;
    notify([&](FlexGridObserver* o) { o->cellsChanged(row, col, row, col); });
    return true;
}

bool FlexGrid::setPicture(int row, int col, const CellPicture& p) { return setStyle(row, col, &CellStyle::picture, p); }
bool FlexGrid::setPictureAlignment(int row, int col, int a) { return setStyle(row, col, &CellStyle::pictureAlignment, a); }
bool FlexGrid::setBackColor(int row, int col, quint32 c) { return setStyle(row, col, &CellStyle::backColor, c); }
bool FlexGrid::setForeColor(int row, int col, quint32 c) { return setStyle(row, col, &CellStyle::foreColor, c); }

int FlexGrid::colWidth(int col) const
{
    if (col < 0 || col >= cols_)
        return -1;
    return colWidths_[size_t(col)];
}

bool FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols_ || twips < 0)
        return false;
    if (colWidths_[size_t(col)] != twips) {
        colWidths_[size_t(col)] = twips;
        notify([](FlexGridObserver* o) { o->sizesChanged(); });
    }
    return true;
}

int FlexGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rows())
        return -1;
    return rows_[size_t(row)].height;
}

bool FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows() || twips < 0)
        return false;
    if (rows_[size_t(row)].height != twips) {
        rows_[size_t(row)].height = twips;
        notify([](FlexGridObserver* o) { o->sizesChanged(); });
    }
    return true;
}

void FlexGrid::setRedraw(bool on)
{
    if (redraw_ == on)
        return;
    redraw_ = on;
    notify([on](FlexGridObserver* o) { o->redrawChanged(on); });
}

} // namespace kvx::document
