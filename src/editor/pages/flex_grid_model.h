#pragma once
// The table model a grid view shows a FlexGrid through. Row 0 and column 0 are real cells,
// styled as fixed (the button face, the fixed cells' text colour); the other cells show their
// own background and text colours, and their picture (a style picture painted by the program)
// with its alignment. The model follows every change of the grid.
//
// The pages drop their views before the document drops its values; a model whose grid goes
// all the same turns empty, and its grid() is from then on a blank grid of its own.

#include "document/flex_grid.h"

#include <QAbstractTableModel>
#include <QColor>

#include <memory>

namespace kvx::editor::pages {

// A colour as the grids keep it (red in the low byte); 0 is the default colour.
QColor colourFromBgr(quint32 bgr);

// The data role that gives a cell's picture alignment (0 ... 8 as the grids number it: left,
// centre and right, each top, centre and bottom), read together with Qt::DecorationRole.
inline constexpr int PictureAlignmentRole = Qt::UserRole + 1;
// The Qt alignment of a grid picture alignment; left and top for a number outside 0 ... 8.
Qt::Alignment pictureAlignment(int gridAlignment);

class FlexGridModel : public QAbstractTableModel, private document::FlexGridObserver {
    Q_OBJECT
public:
    explicit FlexGridModel(document::FlexGrid& grid, QObject* parent = nullptr);
    ~FlexGridModel() override;

    document::FlexGrid& grid() const { return *grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text of the fixed cells: the button text colour, or the shadow colour (grey) while
    // the section copy is not added.
    void setFixedTextGrey(bool grey);
    bool fixedTextGrey() const { return fixedGrey_; }

signals:
    void columnSizesChanged();
    void currentCellChanged();

private:
    void cellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) override;
    void rowsInserted(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void columnsChanged() override;
    void sizesChanged() override;
    void currentChanged() override;
    void redrawChanged(bool on) override;
    void gridGone() override;

    // The grid's row that the model's row `row` shows: the same but while the model announces
    // rows the grid has inserted or removed already; -1 for a row being removed.
    int gridRow(int row) const;

    document::FlexGrid* grid_;
    std::unique_ptr<document::FlexGrid> blank_; // once the grid is gone
    // The rows being announced: `count` rows from `first` on, inserted (count > 0) or removed
    // (count < 0); first -1 outside an announcement.
    struct Announced {
        int first = -1;
        int count = 0;
    } announced_;
    int rows_ = 0;
    int cols_ = 0;
    bool fixedGrey_ = false;
};

} // namespace kvx::editor::pages
