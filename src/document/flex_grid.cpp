/*
 * Keeps a table as a vector of rows, with the texts of a row packed into one allocated block and
 * its styles in an array that rows may share. Setters check the index, compare with the present
 * value, change the storage and only then notify observers, so a handler reads the new state.
 * Handlers run synchronously and may change the grid again, which is why sizes are read anew after
 * an event and references into a row are dropped before one. Operations that shrink the grid go
 * through prepareShrink, the removal and finishShrink, in that order, so leaveCell is raised while
 * the old cell still exists.
 */
#include "document/flex_grid.h"

#include "frame/text_normalisation.h"
#include "platform/allocator.h"

#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kvx::document {

FlexGrid::RowTexts::~RowTexts()
{
    std::free(block_);
}

// A block starts with a word holding the text count and the Latin-1 flag, then one running end per
// text, counted in characters, then the characters. The last end, block_[count], is thus the total
// length. The texts "ab", "" and "c" have the ends 2, 2, 3 and take 4 * (1 + 3) + 3 = 19 bytes in
// Latin-1. A block has at least one text, since an empty row has none, so block_[count] is not the
// header word.
FlexGrid::RowTexts FlexGrid::RowTexts::copied() const
{
    RowTexts out;
    if (!block_)
        return out;
    const quint32 count = block_[0] & CountMask;
    const size_t bytes =
        sizeof(quint32) * (1 + size_t(count)) + (block_[0] & Latin1Flag ? 1 : 2) * size_t(block_[count]);
    out.block_ = static_cast<quint32*>(std::malloc(bytes));
    if (!out.block_)
        throw std::bad_alloc();
    std::memcpy(out.block_, block_, bytes);
    return out;
}

namespace {

// Whether characters hold a CR or an LF: looked at in runs of a fixed length, each run without
// a branch per character and in units of the characters' width, as the compiler makes a run
// a few vector steps.
template <typename Unit>
bool unitsHoldLineBreak(const Unit* units, size_t count)
{
    constexpr size_t Run = 64;
    const auto breakAt = [units](size_t k) {
        return Unit(Unit(units[k] == Unit('\n')) | Unit(units[k] == Unit('\r')));
    };
    size_t at = 0;
    for (; at + Run <= count; at += Run) {
        Unit found = 0;
        for (size_t k = 0; k < Run; ++k)
            found |= breakAt(at + k);
        if (found)
            return true;
    }
    // What is left is shorter than a run: of 150 characters two runs take 128 and this loop the
    // last 22.
    Unit found = 0;
    for (; at < count; ++at)
        found |= breakAt(at);
    return found != 0;
}

} // namespace

bool FlexGrid::RowTexts::holdsLineBreak() const
{
    if (!block_)
        return false;
    const quint32 count = block_[0] & CountMask;
    const size_t chars = block_[count];
    const void* const data = block_ + 1 + count;
    if (block_[0] & Latin1Flag)
        return unitsHoldLineBreak(static_cast<const unsigned char*>(data), chars);
    return unitsHoldLineBreak(static_cast<const char16_t*>(data), chars);
}

// A text is empty exactly when its end equals the end before it, so the characters are not needed:
// the ends 2, 2, 3 give two filled cells. Without a block size() is 0 and the clamped range is
// empty, which returns before block_ is used.
int FlexGrid::RowTexts::filled(int first, int last) const
{
    first = std::max(first, 0);
    last = std::min(last, size() - 1);
    if (last < first)
        return 0;
    const quint32* ends = block_ + 1;
    int n = 0;
    for (int i = first; i <= last; ++i)
        n += int(ends[i] != (i == 0 ? 0 : ends[i - 1]));
    return n;
}

FlexGrid::RowTexts::Chars FlexGrid::RowTexts::at(int i) const
{
    if (i < 0 || i >= size())
        return {};
    const quint32 count = block_[0] & CountMask;
    const quint32* ends = block_ + 1;
    const quint32 start = i == 0 ? 0 : ends[i - 1];
    const bool latin1 = block_[0] & Latin1Flag;
    // The ends count characters, not bytes, so the offset is doubled in a UTF-16 row.
    const char* chars = reinterpret_cast<const char*>(ends + count) + (latin1 ? start : 2 * size_t(start));
    return {chars, qsizetype(ends[i] - start), latin1};
}

// Builds a new block in two passes: the first adds up the length and finds whether one byte per
// character is enough, the second copies. An exception leaves the old block in place, as block_ is
// replaced last.
void FlexGrid::RowTexts::assign(const Chars* texts, int count)
{
    // Empty texts at the end are not stored. This keeps size() - 1 the last column with a text,
    // which lastTextColumn relies on.
    while (count > 0 && texts[count - 1].size == 0)
        --count;
    size_t chars = 0;
    bool latin1 = true;
    for (int i = 0; i < count; ++i) {
        chars += size_t(texts[i].size);
        // UTF-16 input is examined too, so a row that has lost its last character above 0xFF goes
        // back to one byte per character here.
        if (latin1 && !texts[i].latin1) {
            const auto* c = static_cast<const char16_t*>(texts[i].data);
            latin1 = std::all_of(c, c + texts[i].size, [](char16_t u) { return u < 0x100; });
        }
    }
    quint32* block = nullptr;
    if (count > 0) {
        if (chars > CountMask)
            throw std::bad_alloc();
        const size_t bytes = sizeof(quint32) * (1 + size_t(count)) + (latin1 ? 1 : 2) * chars;
        block = static_cast<quint32*>(std::malloc(bytes));
        if (!block)
            throw std::bad_alloc();
        // The texts may lie in the old block: it is freed only once they are copied.
        block[0] = quint32(count) | (latin1 ? Latin1Flag : 0);
        char* out = reinterpret_cast<char*>(block + 1 + count);
        quint32 end = 0;
        for (int i = 0; i < count; ++i) {
            const Chars& t = texts[i];
            if (latin1 && t.latin1) {
                std::memcpy(out + end, t.data, size_t(t.size));
            } else if (latin1) {
                const auto* c = static_cast<const char16_t*>(t.data);
                std::transform(c, c + t.size, out + end, [](char16_t u) { return char(u); });
            } else if (t.latin1) {
                const auto* c = static_cast<const unsigned char*>(t.data);
                std::transform(c, c + t.size, reinterpret_cast<char16_t*>(out) + end,
                               [](unsigned char u) { return char16_t(u); });
            } else if (t.size > 0) {
                // An empty text may come with a null data pointer, which memcpy must not be given
                // even for zero bytes.
                std::memcpy(reinterpret_cast<char16_t*>(out) + end, t.data, 2 * size_t(t.size));
            }
            end += quint32(t.size);
            block[1 + i] = end;
        }
    }
    // With no text left to store, block is null here and the row is back to having no allocation.
    std::free(block_);
    block_ = block;
}

// Takes one of three ways: a non-empty text inside the row is replaced in the block, a non-empty
// text past its end is appended by growing the block, and the rest is rebuilt through assign. The
// column must not be negative; the callers check it with contains.
void FlexGrid::RowTexts::set(int i, QStringView text)
{
    const int n = size();
    // Lists the whole row with the one text exchanged and rebuilds it. Columns between the old end
    // and col come back empty from at(), and the old block lives until assign has copied from it.
    auto setAnywhere = [this](int col, QStringView put) {
        const int count = std::max(size(), col + 1);
        QVarLengthArray<Chars, 32> texts(count);
        for (int k = 0; k < count; ++k)
            texts[k] = k == col ? Chars{put.utf16(), put.size(), false} : at(k);
        assign(texts.data(), count);
    };
    const char* from = reinterpret_cast<const char*>(text.utf16());
    // Tells whether the new text is a view into this row's own block. Moving or reallocating the
    // block would then change the characters before they are copied, so such a text goes through
    // setAnywhere.
    const auto inBlock = [&](size_t bytes) {
        return block_ && from >= reinterpret_cast<const char*>(block_)
               && from < reinterpret_cast<const char*>(block_) + bytes;
    };
    if (i < n && !text.isEmpty()) {
        // A text replaced inside the row (a numbering writes its column row by row): the
        // characters after it move, in the same block.
        const bool latin1 = block_[0] & Latin1Flag;
        const size_t unit = latin1 ? 1 : 2;
        quint32* ends = block_ + 1;
        const quint32 total = ends[n - 1];
        // A character above 0xFF does not fit a one-byte row, which then has to be rebuilt as
        // UTF-16. The other way round nothing is narrowed here: a UTF-16 row stays UTF-16 when
        // replaced in place.
        if ((latin1 && !std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; }))
            || inBlock(sizeof(quint32) * (1 + size_t(n)) + unit * total))
            return setAnywhere(i, text);
        const quint32 start = i == 0 ? 0 : ends[i - 1];
        const quint32 oldSize = ends[i] - start;
        // With "ab", "cd", "e" (ends 2, 4, 5), setting column 1 to "xyz" gives start 2, oldSize 2
        // and newTotal 5 - 2 + 3 = 6. The "e" moves from offset 4 to 5 and the ends become 2, 5,
        // 6.
        const size_t newTotal = size_t(total) - oldSize + size_t(text.size());
        if (newTotal > CountMask)
            throw std::bad_alloc();
        const size_t head = sizeof(quint32) * (1 + size_t(n));
        // Growing has to come before the move, as the tail lands past the old end. Shrinking has
        // to come after it, or the tail would be cut off.
        if (newTotal > total) {
            auto* block = static_cast<quint32*>(std::realloc(block_, head + unit * newTotal));
            if (!block)
                throw std::bad_alloc();
            block_ = block;
        }
        char* chars = reinterpret_cast<char*>(block_) + head;
        std::memmove(chars + unit * (start + size_t(text.size())), chars + unit * (size_t(start) + oldSize),
                     unit * (size_t(total) - start - oldSize));
        // A shrink that fails is no error: the larger block stays valid, and its size is worked
        // out from the ends, not from the allocation.
        if (newTotal < total)
            if (auto* block = static_cast<quint32*>(std::realloc(block_, head + unit * newTotal)))
                block_ = block;
        chars = reinterpret_cast<char*>(block_) + head;
        if (latin1)
            std::transform(text.begin(), text.end(), chars + start, [](QChar c) { return char(c.unicode()); });
        else
            std::memcpy(reinterpret_cast<char16_t*>(chars) + start, text.utf16(), 2 * size_t(text.size()));
        ends = block_ + 1;
        for (int k = i; k < n; ++k)
            ends[k] = quint32(ends[k] - oldSize + quint32(text.size()));
        return;
    }
    // Clearing a cell may leave empty texts at the end of the row, which only assign strips, so an
    // empty text does not take the direct ways.
    if (i < n || text.isEmpty())
        return setAnywhere(i, text);
    // A text after the row's last one, as readers write a row: the block grows in place.
    const bool textLatin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    // The first text of a row chooses its width. Later a Latin-1 text fits either kind, while a
    // wider text in a Latin-1 row needs the rebuild.
    const bool latin1 = block_ ? bool(block_[0] & Latin1Flag) : textLatin1;
    if (latin1 && !textLatin1)
        return setAnywhere(i, text);
    const size_t unit = latin1 ? 1 : 2;
    const quint32 oldChars = n > 0 ? block_[n] : 0;
    const size_t oldBytes = block_ ? sizeof(quint32) * (1 + size_t(n)) + unit * oldChars : 0;
    if (inBlock(oldBytes))
        return setAnywhere(i, text); // a text of this row: copied before the block moves
    const size_t chars = size_t(oldChars) + size_t(text.size());
    if (chars > CountMask)
        throw std::bad_alloc();
    const int count = i + 1;
    auto* block = static_cast<quint32*>(std::realloc(block_, sizeof(quint32) * (1 + size_t(count)) + unit * chars));
    if (!block)
        throw std::bad_alloc();
    block_ = block;
    char* out = reinterpret_cast<char*>(block + 1 + count);
    // The longer list of ends takes the place where the old characters lie, so they move up before
    // any new end is written. For a Latin-1 row of "ab" alone, setting column 3 to "c" moves them
    // from byte 8 to byte 20, and the ends become 2, 2, 2, 3.
    std::memmove(out, block + 1 + n, unit * oldChars);
    // The columns skipped between the old last text and this one are empty, so each repeats the
    // old total as its end.
    for (int k = n; k < i; ++k)
        block[1 + k] = oldChars;
    block[1 + i] = quint32(chars);
    block[0] = quint32(count) | (latin1 ? Latin1Flag : 0);
    if (latin1)
        std::transform(text.begin(), text.end(), out + oldChars, [](QChar c) { return char(c.unicode()); });
    else
        std::memcpy(reinterpret_cast<char16_t*>(out) + oldChars, text.utf16(), 2 * size_t(text.size()));
}

// The result may be shorter than count, because assign also strips the empty texts now at the end:
// "a", "", "c" cut to 2 leaves only "a".
void FlexGrid::RowTexts::truncate(int count)
{
    if (count >= size())
        return;
    QVarLengthArray<Chars, 32> texts(count);
    for (int k = 0; k < count; ++k)
        texts[k] = at(k);
    assign(texts.data(), count);
}

QAnyStringView FlexGrid::RowTexts::view(int i) const
{
    const Chars c = at(i);
    if (c.latin1)
        return QLatin1StringView(static_cast<const char*>(c.data), c.size);
    return QStringView(static_cast<const char16_t*>(c.data), c.size);
}

FlexGrid::FlexGrid() : FlexGrid(2, 2) {}

FlexGrid::FlexGrid(int rows, int cols)
{
    cols_ = std::max(cols, 1);
    colWidths_.assign(size_t(cols_), DefaultColumnWidth);
    rows_.reserve(size_t(std::max(rows, 1)));
    for (int r = 0; r < std::max(rows, 1); ++r)
        rows_.push_back(makeRow());
    // The first data cell is current where there is one; a grid with only the fixed row or column
    // starts at 0 in that direction.
    row_ = rowSel_ = std::min(1, this->rows() - 1);
    col_ = colSel_ = std::min(1, cols_ - 1);
}

FlexGrid::FlexGrid(const FlexGrid& from, CopyOf)
    : cols_(from.cols_), colWidths_(from.colWidths_), row_(from.row_), col_(from.col_), rowSel_(from.rowSel_),
      colSel_(from.colSel_), redraw_(from.redraw_)
{
    rows_.reserve(from.rows_.size());
    // The texts are duplicated but the styles pointer is shared by both grids. Its use count then
    // makes mutableStyle copy the array before either grid writes to it.
    for (const RowData& r : from.rows_)
        rows_.push_back({r.cells.copied(), r.styles, r.height});
}

FlexGrid::~FlexGrid()
{
    observers_.release([](FlexGridObserver* o) { o->gridGone(); });
}

std::unique_ptr<FlexGrid> FlexGrid::copy() const
{
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FlexGrid>(new FlexGrid(*this, CopyOf{}));
}

FlexGrid::RowData FlexGrid::makeRow() const
{
    return {}; // its texts are made as far as the last one written
}

template <typename F>
void FlexGrid::notify(F f)
{
    observers_.notify(f);
}

void FlexGrid::raise(void (FlexGridObserver::*event)())
{
    notify([event](FlexGridObserver* o) { (o->*event)(); });
}

void FlexGrid::raiseDropped(int row, int col, int count)
{
    if (count > 0)
        notify([&](FlexGridObserver* o) { o->controlsDropped(row, col, count); });
}

void FlexGrid::addObserver(FlexGridObserver* o)
{
    observers_.add(o);
}

void FlexGrid::removeObserver(FlexGridObserver* o)
{
    observers_.remove(o);
}

QString FlexGrid::textMatrix(int row, int col) const
{
    const QAnyStringView text = textView(row, col);
    return text.isEmpty() ? QString() : text.toString();
}

QAnyStringView FlexGrid::textView(int row, int col) const
{
    if (!contains(row, col))
        return {};
    return rows_[size_t(row)].cells.view(col);
}

bool FlexGrid::setTextMatrix(int row, int col, QStringView text)
{
    if (!contains(row, col))
        return false;
    // A row keeps texts only as far as its last one: a wide table whose rows fill a few
    // columns (a point table read from a file) costs those columns, not all of them.
    RowTexts& cells = rows_[size_t(row)].cells;
    // A column past the row's last text reads as empty, so writing an empty text there also ends
    // here, without an event or an allocation.
    if (cells.view(col) == text)
        return true; // no control character either: the cell holds none
    if (frame::holdsDroppedControl(text)) [[unlikely]] {
        QString kept = text.toString();
        const int dropped = frame::dropControlCharacters(kept);
        // The cleaned text has nothing more to drop, so this goes one level deep. The cell's
        // change is told before controlsDropped; if the cleaned text is what the cell holds
        // already, controlsDropped is the only event.
        setTextMatrix(row, col, QStringView(kept));
        raiseDropped(row, col, dropped);
        return true;
    }
    cells.set(col, text);
    // A handler may add or remove rows and so move the storage, hence the reference cells is not
    // used from here on.
    notify([&](FlexGridObserver* o) {
        o->cellsChanged(row, col, row, col);
        o->textChanged(row, col);
    });
    return true;
}

void FlexGrid::takeRowTexts(FlexGrid& from)
{
    const int last = from.rows() - 1;
    if (last < 1)
        return;
    if (rows() < last + 1)
        setRows(last + 1);
    QVarLengthArray<int, 32> changed;
    for (int r = 1; r <= last; ++r) {
        // Texts of another grid came in through its own setters, so they are not searched for
        // control characters again.
        RowTexts taken = std::move(from.rows_[size_t(r)].cells);
        if (taken.size() > cols_)
            taken.truncate(cols_);
        RowTexts& cells = rows_[size_t(r)].cells;
        changed.clear();
        // The differing columns are found before the swap, while both versions are at hand, and
        // told after it, when the row already reads as new. Without observers the comparison is
        // saved.
        if (!observers_.empty())
            for (int c = 0, n = std::max(cells.size(), taken.size()); c < n; ++c)
                if (cells.view(c) != taken.view(c))
                    changed.append(c);
        std::swap(cells, taken);
        for (int c : changed)
            notify([&](FlexGridObserver* o) {
                o->cellsChanged(r, c, r, c);
                o->textChanged(r, c);
            });
    }
}

void FlexGrid::setRowTexts(int row, const std::vector<std::pair<int, QStringView>>& cells)
{
    if (row < 0 || row >= rows())
        return;
    if (std::any_of(cells.begin(), cells.end(), [](const auto& c) { return frame::holdsDroppedControl(c.second); }))
        [[unlikely]] {
        // The texts set without their control characters, each cell that had some told after.
        std::vector<QString> kept(cells.size());
        // The views in clean point into the strings of kept, which must live until the nested call
        // has copied them.
        std::vector<std::pair<int, QStringView>> clean = cells;
        std::vector<std::pair<int, int>> dropped;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!frame::holdsDroppedControl(cells[i].second))
                continue;
            kept[i] = cells[i].second.toString();
            dropped.emplace_back(cells[i].first, frame::dropControlCharacters(kept[i]));
            clean[i].second = kept[i];
        }
        setRowTexts(row, clean);
        // The nested call ran handlers that may have shrunk the grid, and it skipped columns
        // outside it, so each cell is checked again before it is told.
        for (const auto& [col, count] : dropped)
            if (contains(row, col))
                raiseDropped(row, col, count);
        return;
    }
    RowTexts& texts = rows_[size_t(row)].cells;
    int count = texts.size();
    // Only a non-empty text can lengthen the row; an empty one past the end would be stripped by
    // assign anyway.
    for (const auto& [col, text] : cells)
        if (contains(row, col) && !text.isEmpty())
            count = std::max(count, col + 1);
    // A row without texts yet (a table being filled) has nothing to read or compare.
    const bool blank = texts.size() == 0;
    QVarLengthArray<RowTexts::Chars, 32> all(count);
    if (!blank)
        for (int k = 0; k < count; ++k)
            all[k] = texts.at(k);
    QVarLengthArray<int, 32> changed;
    for (const auto& [col, text] : cells) {
        // A column at or past count can only be given an empty text, which equals what the row has
        // there. It is skipped here, and that keeps all[col] in range.
        if (!contains(row, col) || (blank ? text.isEmpty() : texts.view(col) == text))
            continue;
        all[col] = {text.utf16(), text.size(), false};
        changed.append(col);
    }
    if (changed.isEmpty())
        return;
    // The entries of unchanged columns still point into the row's old block, which assign frees
    // only after copying them.
    texts.assign(all.data(), count);
    for (const int col : changed)
        notify([&](FlexGridObserver* o) {
            o->cellsChanged(row, col, row, col);
            o->textChanged(row, col);
        });
}

QString FlexGrid::textArray(int index) const
{
    if (index < 0)
        return {};
    // With 4 columns, index 9 is row 2, column 1. An index past the last row is left to
    // textMatrix, which answers with an empty text.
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
        if (rows_.capacity() < size_t(rows)) {
            // Doubling keeps the cost of adding single rows low: with room for 100 rows, asking
            // for 101 reserves 200.
            rows_.reserve(std::max(size_t(rows), rows_.capacity() * 2));
            platform::preferLargePages(rows_.data() + old, rows_.data() + rows_.capacity());
        }
        for (int r = old; r < rows; ++r)
            rows_.push_back(makeRow());
        notify([&](FlexGridObserver* o) { o->rowsInserted(old, rows - old); });
    } else if (rows < old) {
        const Block before = selection();
        bool moved = false;
        prepareShrink(rows, cols_, &moved);
        const int now = this->rows(); // a leaveCell handler may have changed it
        // When a leaveCell handler has already cut the grid to this size or below, nothing is
        // removed and no rowsRemoved is raised, but finishShrink still has to bring the current
        // cell inside.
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
    // Read only after prepareShrink, since a leaveCell handler may have changed the column count
    // and with it the length of the style arrays.
    const int old = cols_; // every styled row has this many styles
    cols_ = cols;
    colWidths_.resize(size_t(cols), DefaultColumnWidth);
    for (RowData& r : rows_) {
        r.cells.truncate(cols);
        if (r.styles) {
            // The old array may belong to other rows or to a copied grid, so it is not altered.
            // Each styled row gets its own array, which ends the sharing, and columns added start
            // with the default style.
            auto styles = std::make_shared<CellStyle[]>(size_t(cols));
            std::copy_n(r.styles.get(), std::min(cols, old), styles.get());
            r.styles = std::move(styles);
        }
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
    QString cellsText = text; // shared, copied only when it loses characters
    qsizetype first = -1;
    const int dropped = frame::dropControlCharacters(cellsText, &first);
    RowData r = makeRow();
    if (!cellsText.isEmpty()) {
        const QList<QStringView> parts = QStringView(cellsText).split(u'\t');
        QVarLengthArray<RowTexts::Chars, 32> texts;
        // Parts beyond the last column are dropped, and columns without a part stay empty.
        for (qsizetype c = 0; c < cols_ && c < parts.size(); ++c)
            texts.append({parts[c].utf16(), parts[c].size(), false});
        r.cells.assign(texts.data(), int(texts.size()));
    }
    rows_.insert(rows_.begin() + index, std::move(r));
    notify([&](FlexGridObserver* o) { o->rowsInserted(index, 1); });
    // All the dropped characters are told in one event, for the cell of the first. The position
    // counts in the text as given: for "ab", a TAB, "c" and a dropped character it is 4, with one
    // TAB before it, so column 1.
    if (dropped > 0) {
        // TABs stay, so the first one dropped stood in the cell of the TABs before it.
        const int col = int(QStringView(text).first(first).count(u'\t'));
        if (col < cols_)
            raiseDropped(index, col, dropped);
    }
    return true;
}

bool FlexGrid::removeItem(int index)
{
    if (index < FixedRows || index >= rows() || rows() - FixedRows <= 1)
        return false;
    const Block before = selection();
    bool moved = false;
    // The current cell keeps its row number while the rows below the removed one move up, so it
    // moves only if it was in the last row. Of 5 rows, a current row 4 becomes 3, while a current
    // row 2 stays and no leaveCell is raised.
    prepareShrink(rows() - 1, cols_, &moved);
    if (index >= rows()) // a leaveCell handler removed rows meanwhile
        return false;
    rows_.erase(rows_.begin() + index);
    notify([&](FlexGridObserver* o) { o->rowsRemoved(index, 1); });
    finishShrink(moved, before);
    return true;
}

// Only finds out whether the current cell will fall outside the new size and raises leaveCell if
// so. The members row_ and col_ keep their values until finishShrink, which needs the same moved
// flag and the selection from before the call.
void FlexGrid::prepareShrink(int rows, int cols, bool* moved)
{
    const int r = std::min(row_, rows - 1);
    const int c = std::min(col_, cols - 1);
    *moved = r != row_ || c != col_;
    if (*moved)
        raise(&FlexGridObserver::leaveCell);
}

void FlexGrid::finishShrink(bool moved, const Block& before)
{
    // Clamped to the size the grid has now, not to the one asked for, because handlers may have
    // changed it since. The selection's far corner can be cut while the current cell stays; then
    // only currentChanged and selChange are raised.
    row_ = std::min(row_, rows() - 1);
    col_ = std::min(col_, cols_ - 1);
    rowSel_ = std::min(rowSel_, rows() - 1);
    colSel_ = std::min(colSel_, cols_ - 1);
    const Block after = selection();
    if (moved || after != before)
        notify([](FlexGridObserver* o) { o->currentChanged(); });
    if (moved) {
        raise(&FlexGridObserver::enterCell);
        raise(&FlexGridObserver::rowColChange);
    }
    if (after != before)
        raise(&FlexGridObserver::selChange);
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
    // Block serves here as four plain values, its corners not ordered, so an exchange of the
    // current cell and the opposite corner counts as new. With the current cell at (1, 2) alone,
    // selectColumn(2) in a grid of several data rows enters the cell again because rowSel differs.
    const bool moved = row != row_ || col != col_
                       || (enterOnNewBlock && Block{row, col, rowSel, colSel} != Block{row_, col_, rowSel_, colSel_});
    if (moved)
        raise(&FlexGridObserver::leaveCell);
    // A leaveCell handler may have shrunk the grid.
    row_ = std::clamp(row, 0, rows() - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
    rowSel_ = std::clamp(rowSel, 0, rows() - 1);
    colSel_ = std::clamp(colSel, 0, cols_ - 1);
    // Taken before the events below, so a handler that moves the cell again does not alter whether
    // this move raises selChange.
    const Block after = selection();
    if (moved || after != before)
        notify([](FlexGridObserver* o) { o->currentChanged(); });
    if (moved) {
        raise(&FlexGridObserver::enterCell);
        raise(&FlexGridObserver::rowColChange);
    }
    if (after != before)
        raise(&FlexGridObserver::selChange);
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
    // The current row stays, so a different rowSel is bound to give a different block, and
    // selChange needs no comparison of blocks.
    if (row != rowSel_) {
        rowSel_ = row;
        notify([](FlexGridObserver* o) { o->currentChanged(); });
        raise(&FlexGridObserver::selChange);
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
        raise(&FlexGridObserver::selChange);
    }
    return true;
}

// Null means either a cell outside the grid or a row without styles; the getters answer both with
// the default value.
const FlexGrid::CellStyle* FlexGrid::styleAt(int row, int col) const
{
    if (!contains(row, col))
        return nullptr;
    const RowData& r = rows_[size_t(row)];
    if (!r.styles)
        return nullptr;
    return &r.styles[size_t(col)];
}

// Gives a style that may be written without touching other rows: a row without styles gets an
// array of defaults, a shared array is copied first, and one held by this row alone is used as it
// is. Callers compare before they call, since the call itself may allocate.
FlexGrid::CellStyle* FlexGrid::mutableStyle(int row, int col)
{
    if (!contains(row, col))
        return nullptr;
    RowData& r = rows_[size_t(row)];
    if (!r.styles) {
        r.styles = std::make_shared<CellStyle[]>(size_t(cols_));
    } else if (r.styles.use_count() > 1) {
        auto own = std::make_shared<CellStyle[]>(size_t(cols_));
        std::copy_n(r.styles.get(), cols_, own.get());
        r.styles = std::move(own);
    }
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

template <typename T>
bool FlexGrid::setStyle(int row, int col, T CellStyle::*member, const T& value)
{
    if (!contains(row, col))
        return false;
    const CellStyle* s = styleAt(row, col);
    // An unstyled row is compared with T{}, which is right as long as the members of CellStyle
    // default to the same values as T{}.
    if ((s ? s->*member : T{}) == value)
        return true; // setting the default on an unstyled row allocates nothing
    mutableStyle(row, col)->*member = value;
    notify([&](FlexGridObserver* o) { o->cellsChanged(row, col, row, col); });
    return true;
}

bool FlexGrid::setPicture(int row, int col, const CellPicture& p)
{
    return setStyle(row, col, &CellStyle::picture, p);
}
bool FlexGrid::setPictureAlignment(int row, int col, int a)
{
    return setStyle(row, col, &CellStyle::pictureAlignment, a);
}
bool FlexGrid::setBackColor(int row, int col, quint32 c)
{
    return setStyle(row, col, &CellStyle::backColor, c);
}
bool FlexGrid::setForeColor(int row, int col, quint32 c)
{
    return setStyle(row, col, &CellStyle::foreColor, c);
}

bool FlexGrid::changeStyle(int row, int col, const StyleChange& change)
{
    if (!contains(row, col))
        return false;
    const CellStyle* s = styleAt(row, col);
    const CellStyle before = s ? *s : CellStyle{};
    CellStyle now = before;
    // Values not named in fields are ignored: fields of 5 takes the picture and the background
    // colour and leaves the alignment and text colour as they were.
    if (change.fields & StyleChange::Picture)
        now.picture = change.picture;
    if (change.fields & StyleChange::PictureAlignment)
        now.pictureAlignment = change.pictureAlignment;
    if (change.fields & StyleChange::BackColor)
        now.backColor = change.backColor;
    if (change.fields & StyleChange::ForeColor)
        now.foreColor = change.foreColor;
    if (now == before)
        return true; // the default on an unstyled row allocates nothing
    *mutableStyle(row, col) = now;
    notify([&](FlexGridObserver* o) { o->cellsChanged(row, col, row, col); });
    return true;
}

bool FlexGrid::copyRowStyles(int row, int from)
{
    if (!contains(row, 0) || !contains(from, 0))
        return false;
    RowData& r = rows_[size_t(row)];
    const std::shared_ptr<CellStyle[]>& look = rows_[size_t(from)].styles;
    // Compares the arrays' addresses, not their contents, so two rows with equal but separate
    // styles are still joined and told. A source row without styles puts this one back to the
    // defaults.
    if (r.styles == look)
        return true;
    r.styles = look;
    notify([&](FlexGridObserver* o) { o->cellsChanged(row, 0, row, cols_ - 1); });
    return true;
}

int FlexGrid::colWidth(int col) const
{
    // The answer is -1 and not 0 because 0 is a width that setColWidth accepts.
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
    // Only keeps and passes on the flag. The other setters do not look at it, so changes are told
    // while redraw is off as well, and holding back the painting is left to the views.
    redraw_ = on;
    notify([on](FlexGridObserver* o) { o->redrawChanged(on); });
}

} // namespace kvx::document
