#pragma once
// The word-processor and spreadsheet table readers and the checks of their dialog.

#include "coordinate-import/import_points.h"
#include "platform/office_tables.h"

#include <QString>

#include <optional>

namespace kvx::coordinate_import {

// The columns and rows of the table dialog, kept for the run; every accepted dialog
// overwrites them.
struct TableImportSettings {
    int ColumnNumber[3] = {2, 3, 1}; // Word: X, Y and designation columns from 1; 0: no designation
    QString ColumnLetter[3] = {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}; // Excel
    int StartRow = 4;
    int EndRow = 100;
    bool ToTableEnd = true;
};

// What the table variants of the dialog hold when OK is pressed.
struct TableDialogInput {
    bool FromWord = true;
    QString Columns[3]; // Word: the numbers typed; Excel: the letters
    QString StartRow;
    QString EndRow;
    bool ToTableEnd = true; // "до конца таблицы" / "до пустой строки" selected
};

struct TableDialogCheck {
    QString message;              // the first check that failed; empty when all passed
    TableImportSettings settings; // the values to keep when all passed
};
// The checks of OK in their order; the settings take the dialog's values only when every
// check passes (the untouched fields stay as `previous` has them).
TableDialogCheck checkTableDialog(const TableDialogInput& input, const TableImportSettings& previous);

// The column of letters ("A" 1, "AA" 27); 0 for anything else.
int columnOfLetters(QStringView letters);

// A coordinate cell's value by the readers' one rule (readCoordinate): a number cell's number,
// a text cell's text. No value when the cell holds no coordinate.
std::optional<double> cellNumber(const platform::OfficeCell& cell);

struct TableReadResult {
    ImportPointList list;
    QString message; // shown (exclamation) before the points, when there are any, are handed on
};

// The first table of a document: rows from StartRow to the table's end or to EndRow (lowered
// to the table's row count in `settings`); a row without a coordinate in its X or Y cell gives
// no point and, when it holds anything, is counted among the skipped by its row number.
TableReadResult readWordTable(const platform::OfficeTableResult& document, TableImportSettings& settings);

// The first sheet: rows from StartRow to the first row whose Y and designation cells are both
// empty, or up to EndRow passing such rows over; a row without a coordinate in its X or Y cell
// gives no point and is counted among the skipped by its row number.
TableReadResult readExcelSheet(const platform::OfficeTable& sheet, const TableImportSettings& settings);

// Why a table file could not be read, for an information message; empty for Ok and, with a
// document, NoTable (the reader's own message says that).
QString tableFileFailure(platform::OfficeTableResult::Status status, bool fromWord);

} // namespace kvx::coordinate_import
