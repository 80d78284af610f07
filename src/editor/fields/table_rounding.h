#pragma once
// Rounding of a table field: every numeric cell of a column with a number format takes the
// form the format prescribes, and a cell of dashes becomes a single "-".
//
// Number formats (the column's item 6):
//   empty   the column is not rounded;
//   "-2"    running numbers: never rounded and never rewritten;
//   "-1"    the value is kept, a decimal comma becomes a point;
//   "0..."  a run of n zeros: n decimals, halves away from zero, a point.

#include "document/flex_grid.h"

#include <QString>
#include <QStringList>

namespace kvx::document {
class Document;
}

namespace kvx::editor::fields {

// The text a cell of a column with number format `format` is rounded to (the dash rule
// aside). Texts that are empty, "-", or start with no number other than 0 keep their digits;
// their commas still become points in the formats that round.
QString roundedCellText(const QString& text, const QString& format);

// The text a cell of a column with number format `format` (never empty) is rounded to: the
// main editor's formats above, or another editor's rule.
using CellRoundingRule = QString (*)(const QString& text, const QString& format);

// Whether a text of dashes and blanks (at least one dash, trailing line breaks ignored)
// should become the single "-".
bool isDashCell(const QString& text);

// Rounds the table field `code` of `doc`: the first pass by the formats of its columns, the
// second over every data cell by the dash rule. Rows 0 and column 0 are never touched, a
// column without a format is left to the dash rule, a cell is written only when its text
// changes, and the grid does not redraw meanwhile. A code that is no table does nothing.
void округлениеТаблиц(document::Document& doc, int code, CellRoundingRule rule = roundedCellText);
// The same on a grid whose columns start at `firstColumnRow` of the active column table.
void roundTable(document::FlexGrid& grid, const document::Document& doc, int firstColumnRow,
                CellRoundingRule rule = roundedCellText);
// The rounding of the table field's data rows firstRow .. lastRow alone: a long table rounded
// in steps ends as one rounded at once.
void roundTableRows(document::Document& doc, int code, int firstRow, int lastRow,
                    CellRoundingRule rule = roundedCellText);

// The rounding of single cells of a table field, as roundTableRows would round them in a row
// that holds nothing else: for a long table whose new rows are rounded as they are written.
class CellRounding {
public:
    CellRounding(const document::Document& doc, int code, CellRoundingRule rule = roundedCellText);
    // The text of column `col` rounded, into `out`; false when it stays as it is.
    bool round(int col, QStringView text, QString& out) const;

private:
    QStringList formats_; // by column from 1; empty: not rounded
    CellRoundingRule rule_;
};

} // namespace kvx::editor::fields
