#pragma once
// The readers of plain-text coordinate files: the LEICA TC307 total station (".tob"), the
// 2ТА5 total station (".txt" under its own filter), delimited text as the text dialog
// describes it, and CSV with a Tab or ";" between its fields. Each gives the points in the
// order of the file's lines, without contours; the run splits them by coincident points.
//
// Lines may end in CR LF, LF or CR. Coordinates are read with a decimal comma or point
// (frame::numberFromText): no separator these files use is a comma.

#include "coordinate-import/import_points.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace kvx::coordinate_import {

// The text dialog's choices for one dialog mode, kept in the settings ("User": "sImT" + m,
// "bImTp0" + m, "bImTp1" + m, "bImTp2" + m, "iImT" + k + m).
struct TextImportSettings {
    QChar TextSeparator = u' ';
    bool TextNamesColumnOn = true;  // designations from a column; else 1, 2, 3 ...
    bool TextTrimLeading = true;    // leading spaces dropped before a line is split
    bool TextCollapseSpaces = true; // runs of spaces become one before a line is split
    int TextColumn[3] = {1, 2, 3};  // designation, X, Y; fields from 1, 0 none

    // Mode 0 is the coordinate import's; the others start with a Tab.
    static TextImportSettings load(int mode);
    void save(int mode) const;
};

// ".tob": designation, X and Y in the first three fields between spaces.
ImportPointList readLeicaTob(QByteArrayView bytes, const ImportProgress& progress = {});
// The 2ТА5 layout: designation, X and Y in fields 3 to 5 between spaces.
ImportPointList read2TA5(QByteArrayView bytes, const ImportProgress& progress = {});
// Delimited text by the dialog's choices.
// `progress` is told the lines read and may stop the reading (the list is then cancelled).
ImportPointList readDelimitedText(QByteArrayView bytes, const TextImportSettings& settings,
                                  const ImportProgress& progress = {});

struct CsvResult {
    ImportPointList list;
    QString refusal; // the file has neither a Tab nor ";"
};
// CSV: X and Y in the first two fields; no designation.
CsvResult readCsv(QByteArrayView bytes, const ImportProgress& progress = {});

inline const QString CsvNoSeparatorText = QStringLiteral(
    "Неверный формат файла: нет символа-разделителя. Должен быть либо символ ; (точка с запятой), либо символ Tab.");

} // namespace kvx::coordinate_import
