#pragma once
// The list of files packed into the ZIP package with the electronic document: Calculate on
// `XMLДопФайлы` (the plan's package) or `XMLДопФайлыАкт` (the act's) gathers every file the
// project already names and lists each once.
//
// Rows of `XMLДопФайлы`: column 1 a file or folder path, column 2 the document it goes with
// (PlanAttachment or "заявлению"); the act's table has column 1 only. The packing
// reads them as they stand.
//
// The gathering functions below take one stored text each (a cell, a record) and give the
// names it holds, in order, not yet completed with the raster folder; the fill completes
// them (completePackageFileName) and drops the ones already listed.

#include "calculation/calculation.h"

#include <QString>
#include <QStringList>

namespace kvx::calculation {

// The column-2 text of a plan's file (code 1 of the classifier dZIPFile); a statement's file
// reads xmlexport::StatementFileKind. The statement's files are listed too when the package
// setting is on (xmlexport::packageWithStatement).
inline const QString PlanAttachment = QStringLiteral("техническому плану");

// A bare name (no "\" and no "/") becomes <programFolder>/Растры/<name>; a name with a
// folder part, a Windows one included, stays as it is.
QString completePackageFileName(const QString& name, const QString& programFolder);

// A cell of file names: split at "|", each piece trimmed, empty pieces dropped.
QStringList packageCellNames(const QString& cell);
// The files of a stored record of the plan: the Name of every AppliedFile and AppliedFilePDF.
// With `positionRecords`, a position record (document element PositionInObject) gives the
// plans of its single position when its XMLTextNode reads true ("да", "1", "-1", "true",
// "истина", any case), those of every level when it reads anything else, and nothing
// without one. "<ENTER>" stands for a line break; a text that is not XML gives nothing.
QStringList fragmentFileNames(const QString& fragment, bool positionRecords);
// The files of the statement record (Requests_GZK_Realty or StatementGKN): AppliedFile's
// name (or Name), Image's Name, the text of a ReqОбраз that holds text alone, then
// Doc4:AppliedFile's Name.
QStringList statementFileNames(const QString& record);
// The files of one of the act's document records: the Name of Doc1:AppliedFile and
// Doc7:AppliedFile; "<ENTER>" is dropped.
QStringList actDocumentFileNames(const QString& record);

// The computation: asks before a table that holds something other than "" and "-" is
// filled (Отмена changes nothing), then lists the plan's files and the statement's, or the
// act's, and numbers the rows.
Outcome fillPackageFiles(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);

} // namespace kvx::calculation
