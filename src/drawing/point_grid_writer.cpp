#include "drawing/point_grid_writer.h"

#include "document/busy_flag.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "document/style_cells.h"
#include "frame/numbers.h"
#include "platform/allocator.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace kvx::drawing {

using document::FlexGrid;

namespace {

constexpr int CoordinateChars = 48;

// The significant digits of a number written in fixed notation.
int significantDigits(const char* first, const char* last)
{
    int n = 0;
    bool leading = true;
    for (const char* c = first; c < last; ++c) {
        if (*c < '0' || *c > '9')
            continue;
        leading = leading && *c == '0';
        if (!leading)
            ++n;
    }
    return n;
}

// The characters written as the tables show them (a decimal comma); their count.
int fromAscii(const char* first, const char* last, char16_t* out)
{
    int length = 0;
    for (const char* c = first; c < last && length < CoordinateChars; ++c)
        out[length++] = *c == '.' ? u',' : char16_t(*c);
    return length;
}

// The value with the fewest decimals (up to 8) that reads back as exactly it, written into
// `text`; -1 when no decimal of at most 15 digits does.
int fewDecimals(double value, char16_t* text)
{
    char out[frame::NearestDecimalChars];
    for (int k = 0; k <= 8; ++k)
        if (const int n = frame::writeNearestDecimal(value, k, out); n >= 0)
            return fromAscii(out, out + n, text);
    return -1;
}

// coordinateText written into `text`; -1 for a value outside the range written so, which
// frame::formatNumber writes.
int coordinateChars(double value, char16_t* text)
{
    // Within this range frame::formatNumber writes no exponent. There a decimal of at most 15
    // significant digits that reads back as exactly the value is its rounding to 15 digits,
    // as the coordinates read from a file are; only other values are rounded.
    const double magnitude = std::fabs(value);
    if (value == 0) {
        text[0] = u'0';
        return 1;
    }
    if (!(magnitude >= 1e-4 && magnitude < 1e14))
        return -1;
    if (const int n = fewDecimals(value, text); n >= 0)
        return n;
    char digits[48];
    auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (significantDigits(digits, written.ptr) > 15)
        written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    return fromAscii(digits, written.ptr, text);
}

} // namespace

QString coordinateText(double value)
{
    char16_t text[CoordinateChars];
    const int n = coordinateChars(value, text);
    if (n < 0)
        return frame::formatNumber(value).replace(u'.', u',');
    return QString(reinterpret_cast<const QChar*>(text), n);
}

namespace {

// The row that receives the next record, and how many rows the grid has by then.
class RowCursor {
public:
    // Never into the caption row, even when it holds the current cell.
    RowCursor(const FlexGrid& grid, bool gridEmpty, bool fromCurrentRow)
        : row_(std::max(grid.row(), FlexGrid::FixedRows) - 1), count_(grid.rows()), empty_(gridEmpty),
          fromCurrentRow_(fromCurrentRow)
    {}

    int row() const { return row_; }
    int count() const { return count_; }

    void take()
    {
        if (fromCurrentRow_) {
            ++row_;
            if (row_ >= count_ - 1)
                count_ = row_ + 1;
            return;
        }
        if (!empty_)
            ++count_;
        empty_ = false;
        row_ = count_ - 1;
    }

    // The empty row before a contour: passed over, or added at the end.
    void separate()
    {
        if (fromCurrentRow_)
            ++row_;
        else
            ++count_;
    }

private:
    int row_;
    int count_;
    bool empty_;
    bool fromCurrentRow_;
};

// Where the cells go: nowhere while the rows are counted, into the grid when they are written.
// A row's texts are kept until the next row begins and then written at once: cell by cell, a
// row's block of texts would be made again for every cell.
class CellSink {
public:
    explicit CellSink(FlexGrid* grid, const NewRowPasses* newRows = nullptr)
        : grid_(grid), newRows_(newRows), firstNewRow_(grid ? grid->rows() : 0)
    {}

    bool writes() const { return grid_; }
    // A text that stays as it is until the grid is written (a point's), and one made for the cell.
    void put(int row, int col, QStringView text)
    {
        if (!grid_)
            return;
        begin(row, col);
        pending_.emplace_back(col, text);
    }
    void put(int row, int col, QString&& text)
    {
        if (!grid_)
            return;
        begin(row, col);
        QString& kept = keep();
        kept = std::move(text);
        pending_.emplace_back(col, QStringView(kept));
    }
    // A coordinate, written into one of the sink's own texts: a long list is written without
    // a text allocated for every coordinate.
    void putCoordinate(int row, int col, double value)
    {
        if (!grid_)
            return;
        char16_t chars[CoordinateChars];
        const int n = coordinateChars(value, chars);
        if (n < 0)
            return put(row, col, coordinateText(value));
        begin(row, col);
        QString& kept = keep();
        kept.resize(n);
        std::copy(chars, chars + n, reinterpret_cast<char16_t*>(kept.data()));
        pending_.emplace_back(col, QStringView(kept));
    }
    bool isEmpty(int row, int col) const { return !grid_ || text(row, col).isEmpty(); }
    // A list holds few distinct styles: each text's look is taken once per column, and a cell
    // whose text is its column's last one styled takes that look without a look-up.
    void style(int row, int col)
    {
        if (!grid_ || !grid_->contains(row, col))
            return;
        const QStringView* kept = row == row_ ? pending(col) : nullptr;
        const QString fromGrid = kept ? QString() : grid_->textMatrix(row, col);
        const QStringView text = kept ? *kept : QStringView(fromGrid);
        if (size_t(col) >= lastLooks_.size())
            lastLooks_.resize(size_t(col) + 1);
        LastLook& last = lastLooks_[size_t(col)];
        if (!last.known || last.text != text) {
            const QString t = text.toString();
            auto it = looks_.constFind({col, t});
            if (it == looks_.constEnd())
                it = looks_.insert({col, t}, document::StyleLookOf(grid_->textMatrix(0, col), t));
            last = LastLook{t, document::StyleChangeOf(*it), true};
        }
        if (row != row_) {
            grid_->changeStyle(row, col, last.change); // as ApplyStyleLook gives the look
            lastStyled_ = {row, col};
            return;
        }
        pendingStyles_.emplace_back(col, last.change);
    }
    // The pending row written into the grid.
    void flush()
    {
        if (grid_ && row_ >= firstNewRow_ && newRows_)
            finishNewRow();
        if (!pending_.empty())
            grid_->setRowTexts(row_, pending_);
        pending_.clear();
        kept_ = 0;
        flushStyles();
    }
    // The last styled cell becomes the current one.
    void finish()
    {
        flush();
        if (grid_ && lastStyled_)
            document::PaintStyleCell(*grid_, lastStyled_->first, lastStyled_->second);
    }

private:
    const QStringView* pending(int col) const
    {
        for (const auto& [c, text] : pending_)
            if (c == col)
                return &text;
        return nullptr;
    }
    QString text(int row, int col) const
    {
        const QStringView* kept = row == row_ ? pending(col) : nullptr;
        return kept ? kept->toString() : grid_->textMatrix(row, col);
    }
    // A row the grid did not have gets its texts and its number as the table's passes would
    // make them.
    void finishNewRow()
    {
        if (newRows_->cellText)
            for (auto& [col, text] : pending_) {
                if (col < 1)
                    continue;
                QString& out = keep();
                if (newRows_->cellText(col, text, out))
                    text = out;
                else
                    --kept_;
            }
        if (!newRows_->numbered || row_ < 1)
            return;
        char digits[12];
        const int n = int(std::to_chars(digits, digits + sizeof digits, row_).ptr - digits);
        std::copy(digits, digits + n, number_);
        const QStringView number(number_, n);
        for (auto& [col, text] : pending_)
            if (col == 0) {
                text = number;
                return;
            }
        pending_.emplace_back(0, number);
    }
    // The row's styles: a row that had none and takes the looks the last such row took shares
    // that row's styles.
    void flushStyles()
    {
        if (pendingStyles_.empty())
            return;
        const bool fresh = grid_->hasDefaultStyles(row_);
        if (fresh && lookRow_ >= 0 && sameChanges(pendingStyles_, lookChanges_)) {
            grid_->copyRowStyles(row_, lookRow_);
        } else {
            for (const auto& [col, change] : pendingStyles_)
                grid_->changeStyle(row_, col, change); // as ApplyStyleLook gives the look
            if (fresh) {
                lookRow_ = row_;
                lookChanges_ = pendingStyles_;
            } else if (row_ == lookRow_) {
                lookRow_ = -1;
            }
        }
        lastStyled_ = {row_, pendingStyles_.back().first};
        pendingStyles_.clear();
    }
    using StyleChanges = std::vector<std::pair<int, FlexGrid::StyleChange>>;
    static bool sameChanges(const StyleChanges& a, const StyleChanges& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            const FlexGrid::StyleChange &p = x.second, &q = y.second;
            return x.first == y.first && p.fields == q.fields && p.picture == q.picture
                   && p.pictureAlignment == q.pictureAlignment && p.backColor == q.backColor
                   && p.foreColor == q.foreColor;
        });
    }
    // A new row, or a cell of this one given again, writes the pending row first.
    void begin(int row, int col)
    {
        if (row != row_ || pending(col))
            flush();
        row_ = row;
    }
    // A text of the sink's for a pending cell; its room is used again for the next row's.
    QString& keep()
    {
        if (kept_ == made_.size())
            made_.emplace_back();
        return made_[kept_++];
    }

    FlexGrid* grid_;
    const NewRowPasses* newRows_;
    int firstNewRow_;
    char16_t number_[12];
    StyleChanges pendingStyles_; // of the pending row
    StyleChanges lookChanges_;   // those lookRow_ took when it had no styles
    int lookRow_ = -1;
    int row_ = -1;
    std::vector<std::pair<int, QStringView>> pending_;
    std::vector<QString> made_; // the texts made for the pending cells, the first kept_ in use
    size_t kept_ = 0;
    std::optional<std::pair<int, int>> lastStyled_;
    QHash<std::pair<int, QString>, document::StyleLook> looks_;
    struct LastLook {
        QString text;
        FlexGrid::StyleChange change;
        bool known = false;
    };
    std::vector<LastLook> lastLooks_; // by column
};

// Per point: whether an empty row goes before it, and the first point of the contour it ends
// (-1 when it ends none).
struct ContourMarks {
    std::vector<char> separatorBefore;
    std::vector<int> closes;
};

ContourMarks contourMarks(int pointCount, const ContourStarts& starts)
{
    ContourMarks m{std::vector<char>(size_t(pointCount), 0), std::vector<int>(size_t(pointCount), -1)};
    const auto inList = [&](int i) { return i >= 0 && i < pointCount; };
    for (size_t k = 1; k < starts.size(); ++k) {
        if (inList(starts[k]))
            m.separatorBefore[size_t(starts[k])] = 1;
        const int end = starts[k] - 1;
        if (inList(end) && m.closes[size_t(end)] < 0 && inList(starts[k - 1]))
            m.closes[size_t(end)] = starts[k - 1];
    }
    if (pointCount > 0 && m.closes.back() < 0 && !starts.empty() && inList(starts.back()))
        m.closes.back() = starts.back();
    return m;
}

// The list's points by their index.
struct InOrder {
    const PointArray& points;
    const PointRecord& operator[](int i) const { return points[size_t(i)]; }
};

// Points first .. last - 1 of the list.
template <typename Points>
void writePoints(RowCursor& rows, CellSink& sink, const Points& points, const ContourMarks& marks,
                 const PointGridColumns& c, bool emptyRowAfterContour, bool useSourceText, int first, int last)
{
    const auto put = [&](int col, auto&& text) { sink.put(rows.row(), col, std::forward<decltype(text)>(text)); };
    const auto record = [&](int i, bool closing) {
        const PointRecord& p = points[i];
        rows.take();
        if (c.contour >= 1) {
            put(c.contour, p.ContourDesignation);
        } else if (!closing && !p.ContourDesignation.isEmpty()) {
            if (i == 0) {
                put(1, p.ContourDesignation);
                rows.take();
            } else if (p.ContourDesignation != points[i - 1].ContourDesignation) {
                put(0, p.ContourDesignation);
                put(1, p.ContourDesignation);
                rows.take();
            }
        }
        put(c.name, p.Designation);
        if (useSourceText) {
            put(c.x, p.XText);
            put(c.y, p.YText);
        } else {
            sink.putCoordinate(rows.row(), c.x, p.X);
            sink.putCoordinate(rows.row(), c.y, p.Y);
        }
        if (c.extra1 >= 1)
            put(c.extra1, p.ExtraText1);
        if (c.extra2 >= 1)
            put(c.extra2, p.ExtraText2);
        if (c.precision >= 1)
            put(c.precision, p.PrecisionText);
        if (c.symbol >= 1) {
            // A second text written into the symbol's column wins.
            if (c.symbol != c.extra2 || sink.isEmpty(rows.row(), c.symbol))
                put(c.symbol, p.Symbol);
            sink.style(rows.row(), c.symbol);
        }
        for (const auto& [col, text] :
             {std::pair{c.lineStyle, &p.LineStyle}, std::pair{c.symbolColour, &p.SymbolColour},
              std::pair{c.lineColour, &p.LineColour}}) {
            if (col >= 1) {
                put(col, *text);
                sink.style(rows.row(), col);
            }
        }
        if (c.underline >= 1)
            put(c.underline, p.LabelUnderline ? QStringLiteral("+") : QString());
        if (c.italic >= 1)
            put(c.italic, p.LabelItalic ? QStringLiteral("+") : QString());
    };

    for (int i = first; i < last; ++i) {
        if (emptyRowAfterContour && marks.separatorBefore[size_t(i)])
            rows.separate();
        record(i, false);
        const int s = marks.closes[size_t(i)];
        if (s >= 0 && (points[i].X != points[s].X || points[i].Y != points[s].Y) && !points[s].KeepContourOrder)
            record(s, true);
    }
}

} // namespace

std::optional<PointGridColumns> PointTableGridColumns(const QString& tableId, int schemaVersionCode)
{
    if (tableId == u"ЧУТочки" || (schemaVersionCode == 6 && tableId == u"ПУТочки"))
        return PointGridColumns{.name = 2,
                                .x = 3,
                                .y = 4,
                                .contour = 1,
                                .extra1 = 11,
                                .symbol = 5,
                                .lineStyle = 7,
                                .symbolColour = 6,
                                .lineColour = 8,
                                .underline = 10,
                                .italic = 9};
    if (schemaVersionCode == 6 && (tableId == u"МСвКоор" || tableId == u"МсвХарГраниц"))
        return PointGridColumns{.name = 1, .x = 2, .y = 3, .precision = 4};
    return std::nullopt;
}

namespace {

// The counting pass: the records walked into no grid, as the write walks them.
int countRows(const FlexGrid& grid, bool gridEmpty, const PointArray& points, const ContourMarks& marks,
              const PointGridColumns& columns, bool fromCurrentRow, bool emptyRowAfterContour, bool useSourceText)
{
    RowCursor counting(grid, gridEmpty, fromCurrentRow);
    CellSink nowhere(nullptr);
    writePoints(counting, nowhere, InOrder{points}, marks, columns, emptyRowAfterContour, useSourceText, 0,
                int(points.size()));
    return counting.count();
}

} // namespace

int PointGridRowCount(const FlexGrid& grid, const PointArray& points, const ContourStarts& starts,
                      const PointGridColumns& columns, bool fromCurrentRow, bool emptyRowAfterContour)
{
    if (points.empty())
        return grid.rows();
    return countRows(grid, document::IsGridBlank(grid), points, contourMarks(int(points.size()), starts), columns,
                     fromCurrentRow, emptyRowAfterContour, false);
}

namespace {

// The points of a list let go as their rows are written. The list is turned round, so the
// points written leave it at its end, beyond which nothing is read again and its pages go back
// to the system. The first point of a contour still being written (its closing row) is kept
// aside until then, and the point before the next one stays (the next one compares its contour
// with it).
class ReleasedPoints {
public:
    ReleasedPoints(PointArray& points, const ContourMarks& marks)
        : points_(points), count_(int(points.size())), lastUse_(points.size(), -1)
    {
        for (int i = 0; i < int(marks.closes.size()); ++i)
            if (const int s = marks.closes[size_t(i)]; s >= 0)
                lastUse_[size_t(s)] = std::max(lastUse_[size_t(s)], i);
        std::reverse(points_.begin(), points_.end());
    }
    const PointRecord& operator[](int i) const
    {
        return i >= released_ ? points_[size_t(count_ - 1 - i)] : kept_.at(i);
    }
    // The points before next - 1 go.
    void upTo(int next)
    {
        PointRecord* const end = points_.data() + points_.size();
        for (; released_ < next - 1; ++released_) {
            if (lastUse_[size_t(released_)] >= next)
                kept_.emplace(released_, std::move(points_.back()));
            points_.pop_back();
        }
        std::erase_if(kept_, [&](const auto& k) { return lastUse_[size_t(k.first)] < next; });
        platform::discardPages(points_.data() + points_.size(), end);
    }

private:
    PointArray& points_;
    const int count_;
    std::vector<int> lastUse_; // the last point whose row reads this one again, -1 none
    std::map<int, PointRecord> kept_;
    int released_ = 0; // the points before it have left the list
};

// The write itself: all points at once when `released` is null, else in steps with the points
// let go as their rows are written.
bool writeToGrid(FlexGrid& grid, const PointArray& points, PointArray* released, const ContourStarts& starts,
                 const PointGridColumns& columns, bool fromCurrentRow, bool emptyRowAfterContour, bool useSourceText,
                 const PointsWritten& written, int chunk, const NewRowPasses* newRows = nullptr)
{
    if (points.empty())
        return true;
    const document::BusyScope busy;
    const ContourMarks marks = contourMarks(int(points.size()), starts);

    // The rows are counted first, so the grid grows in one step.
    const bool gridEmpty = document::IsGridBlank(grid);
    const int rowCount =
        countRows(grid, gridEmpty, points, marks, columns, fromCurrentRow, emptyRowAfterContour, useSourceText);
    if (!document::AllowGridRows(rowCount))
        return false;

    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    RowCursor rows(grid, gridEmpty, fromCurrentRow);
    CellSink cells(&grid, newRows);
    if (rowCount > grid.rows())
        grid.setRows(rowCount);
    const int count = int(points.size());
    // The rows made, a write in steps tells the caller before the list is turned round and
    // the first step written.
    if (chunk < count)
        written(0, count);
    // Written in one step, the list goes at the end as a whole: turning it round would only cost.
    std::optional<ReleasedPoints> release;
    if (released && chunk < count)
        release.emplace(*released, marks);
    for (int first = 0; first < count; first += std::max(chunk, 1)) {
        const int last = std::min(count, first + std::max(chunk, 1));
        if (release)
            writePoints(rows, cells, *release, marks, columns, emptyRowAfterContour, useSourceText, first, last);
        else
            writePoints(rows, cells, InOrder{points}, marks, columns, emptyRowAfterContour, useSourceText, first, last);
        if (last == count)
            break;
        // The pending row holds texts of the points: it is written before they go.
        cells.flush();
        if (release)
            release->upTo(last);
        written(last, count);
    }
    cells.finish();
    release.reset();
    if (released)
        *released = {};
    written(count, count);
    grid.setRedraw(redraw);
    return true;
}

} // namespace

bool WritePointsToGrid(FlexGrid& grid, const PointArray& points, const ContourStarts& starts,
                       const PointGridColumns& columns, bool fromCurrentRow, bool emptyRowAfterContour,
                       bool useSourceText)
{
    return writeToGrid(
        grid, points, nullptr, starts, columns, fromCurrentRow, emptyRowAfterContour, useSourceText, [](int, int) {},
        int(points.size()));
}

bool WritePointsToGrid(FlexGrid& grid, PointArray&& points, const ContourStarts& starts,
                       const PointGridColumns& columns, bool fromCurrentRow, bool emptyRowAfterContour,
                       bool useSourceText, const PointsWritten& written, int chunk, const NewRowPasses& newRows)
{
    return writeToGrid(grid, points, &points, starts, columns, fromCurrentRow, emptyRowAfterContour, useSourceText,
                       written, chunk, &newRows);
}

} // namespace kvx::drawing
