#pragma once
// The column widths of table fields, for both editors. A table keeps its columns' widths as
// percentages of the grid's width in the column definitions (ColumnWidthPercent), so that every
// copy of a table and every window size shows the same proportions; the row-number column
// takes a tenth of the grid. Widths are twips, set as whole twips with halves to even.
//
//     GridWidths widths;                       // the grids' Width, by element code
//     widths.setBuildWidth(pageWidth);
//     setColumnWidths(doc, code, pageWidth);   // a new grid's columns from the percentages
//     ApplyColumnWidths(doc, widths, -1, reset, false, keepsColumnWidths(doc), previous, first);

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::document {

class Document;

// A column of `percent` in a grid `gridWidth` wide.
int columnWidth(double percent, double gridWidth);
// The row-number column: a tenth of the grid.
int rowNumberColumnWidth(double gridWidth);
// The percentage a column `width` wide takes of a grid `gridWidth` wide, whole (halves to even).
int columnPercent(double width, double gridWidth);

// The width each table field's grid was laid out at, by element code: the grid's Width. A grid
// not laid out since its table was built counts as the width the tables were built for.
class GridWidths {
public:
    double width(int code) const { return widths_.value(code, build_); }
    std::optional<double> laidOut(int code) const;
    void setWidth(int code, double width) { widths_.insert(code, width); }
    double buildWidth() const { return build_; }
    void setBuildWidth(double width) { build_ = width; }
    void clear() { widths_.clear(); }

private:
    QHash<int, double> widths_;
    double build_ = 0;
};

// The settings box "МПШиринаГраф" of a document (copy 1): ticked, the user's column widths are
// kept. A document without the box keeps them, as the box does by default.
bool keepsColumnWidths(Document& doc);

// The columns of the grid of table field `code` from the percentages of its definitions: each
// shown column (width not -1) in a grid `gridWidth` wide, and the row-number column.
void setColumnWidths(Document& doc, int code, double gridWidth);

// Which earlier copies a new copy's tables take their widths from: the nearest added one, or
// the same but looking at copy 1 only when the new copy is copy 2 (the nested-record editor).
enum class EarlierCopies { All, CopyOneOnlyForCopyTwo };

// A new copy `copy` of `section` takes the column shares of the nearest earlier added copy
// (the percentages are written into the definitions, so later copies keep them), then its
// grids get their widths in a grid `gridWidth` wide.
void InheritColumnWidths(Document& doc, const GridWidths& widths, int section, int copy, double gridWidth,
                         EarlierCopies earlier);

// A tab as the width routines read it: its section key and its caption (with the copy number).
struct TabRef {
    QString tag;
    QString caption;
};

// The Width of the grid of the first table field, in field order, with a tab of an added copy
// (the first such tab); -1 when there is none. `sectionOf` gives the section of a tab's key.
double FirstGridWidth(Document& doc, const GridWidths& widths, const QList<TabRef>& tabs,
                      const std::function<int(const QString&)>& sectionOf);

// The column widths of every grid of the document. `gridWidth` -1 gives no width. With
// `keepSetting` false, `reset` is set (in the caller's variable too). With reset, every
// percentage goes back to its definition (unless `keepCurrent`) and the columns follow the
// percentages. Without: a grid width given becomes every grid's Width (0 does nothing); with
// none, after a resize (previousGridWidth above 0) that changed the first grid's width, each
// column keeps the share of the grid it had. Column 0 is a tenth of each grid rewritten.
void ApplyColumnWidths(Document& doc, GridWidths& widths, double gridWidth, bool& reset, bool keepCurrent,
                       bool keepSetting, double previousGridWidth, const std::function<double()>& firstGridWidth);

// ---- The grid-settings files of both editors --------------------------------------------------
// Lines of quoted fields, no header:
//     "Размер","<field id>","<size>"
//     "<section key>","<table id>","<column id>","<width percent>"

// The lines of a document's grid settings: the sizes that differ from the built-in ones first,
// in field-row order, then the widths measured in the grid of each table's first added copy
// (copy 1 when none is added) that are below 100 and more than 3 away from the built-in width.
// Columns without a grid column (built-in width -1) are never written; a grid `gridWidth`
// (twips by element code) cannot measure gives none.
QStringList gridSettingsLines(Document& doc, const std::function<std::optional<int>(int code)>& gridWidth);

// Sets ColumnWidthPercent of the store's columns from the width lines among `lines` (size lines
// and lines of fewer than four fields passed over). With `matchSectionKey` a line reaches only
// a table whose field's section key equals its first field, letter case ignored. Tables or
// columns not found (the table id compared exactly along the walk), columns without a grid
// column, and widths that are no number or lie outside 0 to 100 change nothing.
void applyColumnWidthLines(definitions::DefinitionStore& store, const QStringList& lines, bool matchSectionKey);

} // namespace kvx::document
