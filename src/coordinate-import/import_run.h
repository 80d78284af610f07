#pragma once
// The coordinate import as functions of the document: which point tables take an import and
// with which columns, the target checks, the reader an extension chooses, and the
// post-processing that orders, numbers, styles and writes a point list into the table. The
// window's part (the dialogs, the file choice) is coordinate-import/widgets' import command.
//
// Nothing is written before the last step, so a refused, cancelled or failed run leaves the
// table, the modified mark and the caption as they were.

#include "coordinate-import/import_points.h"
#include "document/document.h"
#include "drawing/coordinate_copy.h"
#include "drawing/insertion_options.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kvx::coordinate_import {

// The grid columns a target table has for each role; 0: none. The radius and the point
// type share a column.
struct ImportTableColumns {
    int name = 0;
    int x = 0;
    int y = 0;
    int contour = 0;
    int note = 0;
    int radius = 0;
    int pointType = 0;
    int pointColour = 0;
    int lineType = 0;
    int lineColour = 0;
};

struct ImportTargetTable {
    QString fieldId;
    ImportTableColumns columns;
};

// The tables that take an import, in the order they are searched: for schema version 6
// МСвКоор, МсвХарГраниц, ПУТочки, ЧУТочки and ИДГеоОснова; for the others ЧУТочки alone.
std::vector<ImportTargetTable> importTargetTables(int schemaVersionCode);

struct ImportTarget {
    int code = document::NoElement; // the table field's element code
    QString fieldId;
    int tableIndex = -1; // in importTargetTables
    ImportTableColumns columns;
    QString sectionKey;          // of the selected tab
    bool drawingSection = false; // the section draws its points
};

// What the window tells about where the user stands.
struct ImportFocus {
    QString sectionKey;     // of the selected tab
    int sectionCopy = 1;    // its copy
    QString controlName;    // the focused control's name ("CmU2", "FG" ...)
    int controlCode = -1;   // the focused field's element code, -1 for none
    int editedGridCode = 0; // the table whose cell was entered last
};

struct TargetCheck {
    std::optional<ImportTarget> target;
    QString refusal;           // the message when there is no target
    bool refusalStatus = true; // the refusal also sets "Импорт не выполнен."
};
// The checks before the file is asked for, in their order.
TargetCheck findImportTarget(document::Document& doc, const ImportFocus& focus);

// The file dialog's filters (Qt form), numbered from 1 as "iImpExt" stores them; 9 is the
// 2ТА5 layout.
QStringList importFileFilters();
inline constexpr int Ta5FilterIndex = 9;

enum class ImportReader { None, Mif, Dxf, Tob, Ta5, Text, Csv, Wfz, Doc, Xls };
// The lower-cased last four characters of the path.
QString importExtension(const QString& path);
// The reader of an extension; a ".txt" under filter 9 (from 1) is a 2ТА5 file.
ImportReader readerFor(const QString& extension, int chosenFilterIndex);

// What the post-processing is given besides the list.
struct ImportRun {
    ImportRun(drawing::InsertionOptions& o, const QString& ext) : options(o), extension(ext) {}

    drawing::InsertionOptions& options;
    QString extension;
    // The chosen styles: null when the styles dialog was not shown or not confirmed.
    const drawing::ImportedGeometryStyle* styles = nullptr;
    bool mifAutoNumberContours = false;
    // The table's rounding to its columns' formats (the field editor's), of its data rows
    // firstRow .. lastRow; none when empty.
    std::function<void(int code, int firstRow, int lastRow)> roundRows;
    // The same rounding of one cell of the target table (true: changed into `out`): given, the
    // rows the write adds are rounded as they are written, and roundRows is left the others.
    std::function<bool(int col, QStringView text, QString& out)> roundCell;
    // Told after each step before the table is written; may stop the run there.
    ImportProgress progress;
    // Told as the table is written, rounded and numbered, in steps of stepRows rows (done of
    // total, the last time total): the write goes on to its end whatever the caller does, and
    // nothing but the write may change the table meanwhile.
    std::function<void(qint64 done, qint64 total)> writing = [](qint64, qint64) {};
    // A window turning between steps sets WriteStepRows; 0 writes the table in one step, the
    // fastest for a caller without one.
    int stepRows = 0;
};
inline constexpr int WriteStepRows = 5000;

// Numbers, orders, styles and writes the list into the target's table, numbers its rows and
// marks the project modified; the number of points imported. 0: the list was empty and
// nothing changed. -1: the table cannot hold that many rows; the user was told, the table is
// as it was. ImportCancelled: the progress was cancelled before the table was written. The
// write uses the list up: its points are let go as their rows are written, so a long list is
// not held beside its rows.
inline constexpr int ImportCancelled = -2;
int writeImportedPoints(document::Document& doc, const ImportTarget& target, ImportPointList& list,
                        const ImportRun& run);
// The rows the target's table would have once the list was written (the write's own count,
// drawing::PointGridRowCount, on the contours the write takes), so that a list the table cannot
// hold is refused before the user is asked anything about it.
int importRowCount(document::Document& doc, const ImportTarget& target, ImportPointList& list,
                   const drawing::InsertionOptions& options, const QString& extension, bool mifAutoNumberContours);

// The project's designated points as the figure readers' pool (ProgramPointArray gathered
// from the tables first).
drawing::PointArray programPointPool(document::Document& doc, const QString& sectionKey);

// The texts of the run.
inline const QString NotImportedStatus = QStringLiteral("Импорт не выполнен.");
inline const QString NotImportedFormatStatus = QStringLiteral("Импорт не был выполнен.");
inline const QString UnsupportedFormatText = QStringLiteral("Импорт из файла такого формата не предусмотрен.");
inline const QString NoPointsStatus = QStringLiteral("Нет ни одной точки для импорта.");
inline const QString ImportedStatus = QStringLiteral("Импортировано точек: ");
inline const QString FileNotFoundText = QStringLiteral("Файл не был найден.");
inline const QString ChooseFileStatus = QStringLiteral("Выберите файл для импорта.");
inline const QString ImportingDataStatus = QStringLiteral("Идет импорт данных.");
inline const QString ImportingCoordinatesStatus = QStringLiteral("Идет импорт координат...");
// "Не удалось прочитать файл " + name + "."
QString unreadableFileText(const QString& path);

// More points than a plan of premises plausibly holds: the run asks before it writes them
// (a drawing of a whole district picked by mistake), naming the count.
inline constexpr int PlausiblePlanPoints = 10000;
QString manyPointsQuestion(int count);

} // namespace kvx::coordinate_import
