#pragma once
// The check a table cell's or field's text passes before it goes into the electronic
// document: cut to its maximum length, the zone cadastral number's format, and numbers in
// the document's form.

#include "definitions/definition_store.h"

#include <QString>

namespace kvx::xmldoc {

// The text to write for `value` (already trimmed). `index` is the column's row in the
// column table for a table cell, else the field's row in the field table; `row` is the grid
// row the findings name. "" and "-" come back as they are. A text longer than the maximum
// length is cut. By the number format:
//   empty    no number handling;
//   "-1"     a number keeps its digits: a decimal comma becomes a point, blanks between
//            digits go;
//   "-2"     running numbers: never rounded, never rewritten;
//   zeros    as many decimals as zeros, ties to the even digit on the decimal text, a point.
// A text that is no number in a column with a number format other than "-2" is written as
// entered and recorded as an error; only the point-number columns keep the number within
// a designation («н5» gives «5»). A wrong zone cadastral number is recorded and written as
// entered. Findings go to the XML-export protocol and quote frame::CurrentSectionCaption.
QString CheckCellValue(qint32 index, const QString& value, bool isTableCell, qint32 row,
                       const definitions::DefinitionStore& defs = definitions::definitions());

// The reading half of CheckCellValue: a value as the document holds it, in the form the pages
// show. A number of a column or field with a number format (other than "-2") gets its decimal
// comma back. `fault` receives why the value does not fit, empty when it does: longer than the
// maximum length (the value is cut to it, as the page would), or no number where the format
// wants one (the value stays as it is).
QString PageCellValue(qint32 index, const QString& value, bool isTableCell, QString* fault,
                      const definitions::DefinitionStore& defs = definitions::definitions());

} // namespace kvx::xmldoc
