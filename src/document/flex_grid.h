#pragma once
// FlexGrid: the headless model of a table field. It keeps the rules the editor's grid code is
// written against:
//
// - Row 0 and column 0 are fixed and are real cells: row 0 holds the column captions, column 0
//   the row numbers 1, 2, 3 ... (written by NumberGridRows). Data rows are 1 .. rows() - 1 and
//   data columns 1 .. cols() - 1. A grid has at least the fixed row and the fixed column.
// - Setting rows() or cols() appends empty rows or columns at the end, or drops them there.
// - The current cell (row(), col()) and the opposite corner of the selection (rowSel(),
//   colSel()) may be any cell, fixed ones included. Setting row() or col() moves the current
//   cell and collapses the selection onto it; to select a block set row and col first, then
//   rowSel and colSel (SetGridSelection does it in that order).
// - Moving the current cell raises, synchronously and in this order: leaveCell (the old cell is
//   still current), enterCell (the new cell is current), rowColChange, and selChange when the
//   selected block changed. Setting rowSel or colSel raises only selChange. Setting a value
//   equal to the present one raises nothing. Handlers may change the grid again; the nested
//   events run inside the outer ones, as the editor's code expects.
// - removeItem() refuses to remove the fixed row and the last data row.
// - Every cell has a text, a picture with its alignment, a background and a text colour
//   (colour 0 is the grid's default). The cell* accessors work on the current cell, the others
//   on any cell without moving the current one.
// - An index outside the grid makes a setter return false and change nothing, and a getter
//   return an empty value; callers skip such a step and go on.
// - A cell never holds a control character but TAB, LF and CR: the text setters drop the
//   others and raise controlsDropped.
//
// Sizes are in twips. Views are told about changes through FlexGridObserver, and a grid that goes
// lets go of its observers and tells them (gridGone); an observer that goes leaves the grid.

#include "document/observer_list.h"

#include <QAnyStringView>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kvx::document {

// A picture of an image list: `index` in list `imageList` (1 point symbols, 2 line styles).
// Index 0 means no picture.
struct CellPicture {
    int imageList = 0;
    int index = 0;

    bool isNull() const { return index <= 0; }
    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

// Picture alignment of a cell: right edge, vertically centred.
inline constexpr int PictureAlignRightCentre = 7;

// What a view of the grid is told. All ranges are inclusive.
class FlexGridObserver : public ObserverLinks {
public:
    virtual ~FlexGridObserver() = default;
    // The grid is being destroyed and has let go of the observer already: it is not to be
    // read or written from here on.
    virtual void gridGone() {}
    virtual void cellsChanged(int /*firstRow*/, int /*firstCol*/, int /*lastRow*/, int /*lastCol*/) {}
    // A cell's text became another (after its cellsChanged); a text written as it was is not told.
    virtual void textChanged(int /*row*/, int /*col*/) {}
    virtual void rowsInserted(int /*first*/, int /*count*/) {}
    virtual void rowsRemoved(int /*first*/, int /*count*/) {}
    virtual void columnsChanged() {} // the column count changed
    virtual void sizesChanged() {}   // a column width or row height changed
    virtual void currentChanged() {} // the current cell or the selection changed
    virtual void redrawChanged(bool /*on*/) {}
    // The grid's own events, in the order the head of this file gives; every observer is told
    // currentChanged before enterCell.
    virtual void leaveCell() {}
    virtual void enterCell() {}
    virtual void rowColChange() {}
    virtual void selChange() {}
    // A text given to a cell held control characters, which the cell keeps without
    // (frame::isDroppedControl): how many, in the cell (row, col) that took the text.
    virtual void controlsDropped(int /*row*/, int /*col*/, int /*count*/) {}
};

class FlexGrid {
public:
    static constexpr int FixedRows = 1;
    static constexpr int FixedCols = 1;
    static constexpr int DefaultColumnWidth = 1000;
    static constexpr int DefaultRowHeight = 240;
    // The most rows a grid has, its fixed row included: one bound for every way rows enter a
    // table (the project reader, paste, the imports, row insertion), checked by each of them
    // before it changes anything (AllowGridRows). setRows and addItem refuse to pass it.
    static constexpr int MaxRows = 1'000'001;

    // Two rows and two columns (the fixed ones and one data cell), the current cell at (1, 1).
    FlexGrid();
    FlexGrid(int rows, int cols);

    FlexGrid(const FlexGrid&) = delete;
    FlexGrid& operator=(const FlexGrid&) = delete;
    ~FlexGrid();

    // A grid of the same cells (texts, styles, heights), columns, widths, current cell,
    // selection and redraw, without events or observers: tables built alike copy the first,
    // their rows sharing its styles until one of them changes.
    std::unique_ptr<FlexGrid> copy() const;

    int rows() const { return int(rows_.size()); }
    int cols() const { return cols_; }
    bool setRows(int rows); // at least 1, at most MaxRows
    bool setCols(int cols); // at least 1

    bool contains(int row, int col) const { return row >= 0 && row < rows() && col >= 0 && col < cols_; }

    QString textMatrix(int row, int col) const;
    // The same text without a copy (Latin-1 or UTF-16), for loops over many cells; it is
    // valid until the row changes.
    QAnyStringView textView(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString& text) { return setTextMatrix(row, col, QStringView(text)); }
    bool setTextMatrix(int row, int col, QStringView text);
    // setTextMatrix of several cells of one row, each column at most once: the row's texts are
    // made once, then each cell that changed is told, in the order given.
    void setRowTexts(int row, const std::vector<std::pair<int, QStringView>>& cells);
    // The texts of rows 1 .. from.rows() - 1 of `from` become those of this grid's rows of the
    // same numbers, moved, not copied, column 0 included: the grid grows to from's row count when
    // it has fewer, rows beyond it keep theirs, texts past this grid's columns are dropped. The
    // rows keep their styles and heights, new rows take the default ones; `from` keeps its rows,
    // emptied. For a reader that made a table apart.
    void takeRowTexts(FlexGrid& from);
    // Whether a text of the row holds a CR or an LF, the row's texts read in one pass.
    bool textsHoldLineBreak(int row) const { return contains(row, 0) && rows_[size_t(row)].cells.holdsLineBreak(); }
    // How many cells of the row from column `first` to `last` hold a text, told without reading one.
    int filledCells(int row, int first, int last) const
    {
        return contains(row, 0) ? rows_[size_t(row)].cells.filled(first, last) : 0;
    }
    // The row's last column holding a text, -1 when none does or the row is outside the grid.
    int lastTextColumn(int row) const { return contains(row, 0) ? rows_[size_t(row)].cells.size() - 1 : -1; }
    // The cell at the running index row * cols() + col.
    QString textArray(int index) const;
    bool setTextArray(int index, const QString& text);

    // Inserts a row at `index` (at the end when -1), its cells filled from `text` split at TAB.
    // The current cell keeps its row number. False when the grid has MaxRows rows already.
    bool addItem(const QString& text = QString(), int index = -1);
    // Removes a data row. False for the fixed row, an index outside the grid, and the last
    // remaining data row (the grid keeps at least one).
    bool removeItem(int index);

    // Current cell and selection.
    int row() const { return row_; }
    int col() const { return col_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    bool setRow(int row);
    bool setCol(int col);
    bool setRowSel(int row);
    bool setColSel(int col);
    // The data rows of a column, as a click on its caption selects them: the current cell
    // moves to the first data row with the block already in place when enterCell is raised,
    // and the cell is entered whenever the block changes, even when the current cell stays.
    bool selectColumn(int col);

    // The selected block with its corners ordered.
    struct Block {
        int top, left, bottom, right;
        int height() const { return bottom - top + 1; }
        int width() const { return right - left + 1; }
        bool isSingleCell() const { return top == bottom && left == right; }
        friend bool operator==(const Block&, const Block&) = default;
    };
    Block selection() const;

    // The current cell.
    QString text() const { return textMatrix(row_, col_); }
    bool setText(const QString& text) { return setTextMatrix(row_, col_, text); }
    CellPicture cellPicture() const { return picture(row_, col_); }
    bool setCellPicture(const CellPicture& p) { return setPicture(row_, col_, p); }
    int cellPictureAlignment() const { return pictureAlignment(row_, col_); }
    bool setCellPictureAlignment(int a) { return setPictureAlignment(row_, col_, a); }
    quint32 cellBackColor() const { return backColor(row_, col_); }
    bool setCellBackColor(quint32 c) { return setBackColor(row_, col_, c); }
    quint32 cellForeColor() const { return foreColor(row_, col_); }
    bool setCellForeColor(quint32 c) { return setForeColor(row_, col_, c); }

    // Any cell.
    CellPicture picture(int row, int col) const;
    bool setPicture(int row, int col, const CellPicture& p);
    int pictureAlignment(int row, int col) const;
    bool setPictureAlignment(int row, int col, int alignment);
    quint32 backColor(int row, int col) const;
    bool setBackColor(int row, int col, quint32 colour);
    quint32 foreColor(int row, int col) const;
    bool setForeColor(int row, int col, quint32 colour);
    // Several of a cell's style values at once, as the setters of those named in `fields` would
    // set them one after another, the cell told once.
    struct StyleChange {
        enum Field : unsigned { Picture = 1, PictureAlignment = 2, BackColor = 4, ForeColor = 8 };
        unsigned fields = 0;
        CellPicture picture;
        int pictureAlignment = 0;
        quint32 backColor = 0;
        quint32 foreColor = 0;
    };
    bool changeStyle(int row, int col, const StyleChange& change);
    // Whether every cell of the row has the default style.
    bool hasDefaultStyles(int row) const { return contains(row, 0) && !rows_[size_t(row)].styles; }
    // The row's cells take the styles of row `from`'s cells, as setting each would, the row told
    // once. A long table of few looks (an import's style columns) keeps one copy of a look
    // for all the rows that have it, until one of them is changed.
    bool copyRowStyles(int row, int from);

    int colWidth(int col) const; // -1 outside the grid
    bool setColWidth(int col, int twips);
    int rowHeight(int row) const; // -1 outside the grid
    bool setRowHeight(int row, int twips);

    // Views do not repaint while redraw is off.
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);

    void addObserver(FlexGridObserver* o);
    void removeObserver(FlexGridObserver* o);

private:
    struct CellStyle {
        CellPicture picture;
        int pictureAlignment = 0;
        quint32 backColor = 0;
        quint32 foreColor = 0;
        friend bool operator==(const CellStyle&, const CellStyle&) = default;
    };
    // The texts of a row as far as its last non-empty one, in one block: the count, the end of
    // each text, then the characters of all of them, one byte each while every character of the
    // row is Latin-1. A cell costs a few bytes beside its characters, and an empty row nothing.
    class RowTexts {
    public:
        // A text to store: UTF-16 or Latin-1 characters.
        struct Chars {
            const void* data = nullptr;
            qsizetype size = 0;
            bool latin1 = false;
        };
        RowTexts() = default;
        RowTexts(RowTexts&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
        RowTexts& operator=(RowTexts&& o) noexcept
        {
            std::swap(block_, o.block_);
            return *this;
        }
        ~RowTexts();
        RowTexts copied() const;
        bool holdsLineBreak() const;
        int filled(int first, int last) const; // the texts not empty among them

        int size() const { return block_ ? int(block_[0] & CountMask) : 0; }
        Chars at(int i) const; // empty outside
        QAnyStringView view(int i) const;
        void set(int i, QStringView text);
        void truncate(int count);
        // Replaces the texts with these, as far as the last non-empty one.
        void assign(const Chars* texts, int count);

    private:
        static constexpr quint32 Latin1Flag = 1u << 31;
        static constexpr quint32 CountMask = Latin1Flag - 1;
        quint32* block_ = nullptr;
    };
    struct RowData {
        RowTexts cells;
        // Null while every cell of the row has the default style; shared by rows given the same
        // styles by copyRowStyles, copied before one of them changes.
        std::shared_ptr<CellStyle[]> styles;
        int height = DefaultRowHeight;
    };

    struct CopyOf {};
    FlexGrid(const FlexGrid& from, CopyOf);
    const CellStyle* styleAt(int row, int col) const;
    CellStyle* mutableStyle(int row, int col);
    template <typename T>
    bool setStyle(int row, int col, T CellStyle::*member, const T& value);
    RowData makeRow() const;
    void moveCurrent(int row, int col);
    void moveCurrent(int row, int col, int rowSel, int colSel, bool enterOnNewBlock);
    // Moves the current cell and the selection into a grid of `rows` x `cols` before it
    // shrinks to that size: leaveCell is raised while the old cell still exists.
    void prepareShrink(int rows, int cols, bool* moved);
    void finishShrink(bool moved, const Block& before);
    void raise(void (FlexGridObserver::*event)());
    void raiseDropped(int row, int col, int count);
    template <typename F>
    void notify(F f);

    std::vector<RowData> rows_;
    int cols_ = 0;
    std::vector<int> colWidths_;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    bool redraw_ = true;
    ObserverList<FlexGridObserver> observers_;
};

} // namespace kvx::document
