#pragma once
// The computations of the dispatch table, one function per row group, and the helpers they
// share. Each returns how the command ends.

#include "calculation/calculation.h"

#include <utility>

namespace kvx::calculation {

using Computation = Outcome (*)(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);

// Self-regulating organisation of the act and of the plan.
Outcome copySelfRegulatingOrganisation(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// Path of the address classifier database.
// The places the database is looked for, in order: the shared data folders (XDG), the
// documents folder, each with "Сорвин ФИАС/kladr.mdb", then "kladr.mdb" in the program folder.
QStringList kladrCandidates();
Outcome findKladrPath(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// Total sheets of the act.
Outcome countActSheets(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// The cause-of-works and template menus.
Outcome showFieldMenu(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// The explanation of the act's sheet count.
Outcome explainActSheets(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);

// The act's two document lists, filled from each other.
Outcome mergeActLists(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// The object lists of the source data and the characteristics.
Outcome mergeObjectLists(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// Plan-file tables numbered from their position tables.
Outcome numberPlanFiles(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);

// The declaration copy of the target filled from a characteristics copy.
Outcome fillDeclaration(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// The declaration fields and the fields they are filled from, entry by entry, for a version.
std::pair<QStringList, QStringList> declarationFillPairs(int schemaVersionCode);
// The premises' number between the title and the characteristics; the act's object fields;
// the act's engineer fields.
Outcome copyPremisesNumber(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
Outcome copyActObject(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
Outcome copyActEngineer(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);

// Hand-overs to later subsystems.
Outcome handOverDrawingScale(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
Outcome handOverConnectionLines(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);

// The coordinate-system table from the coordinate systems of the location copies.
Outcome listCoordinateSystems(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// A point table filled from another point table chosen in the coordinate copy dialog, or the
// selected undesignated points numbered.
Outcome copyPointTable(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// The plan's document list and appendix list, each filled from the other.
Outcome copyDocumentLists(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// The method and accuracy tables from the coordinate tables of the location copies.
Outcome fillAccuracyTable(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);
// The parts' location text from the parts table.
Outcome composePartsLocation(document::Document& doc, const CalculationTarget& t, CalculationContext& ctx);

// Shared steps.
// "Расчет не выполнен." and "Сначала выберите показатель для расчета.".
void noFieldFailure(CalculationContext& ctx);
void hideCellEditors();
// "Рассчитать / заполнить" said not to be available yet for the field.
void reportComputationNotAvailable(const document::Document& doc, const CalculationTarget& t);
// The grid of a field of the same copy as the target (-1 row: none).
document::FlexGrid* gridOf(document::Document& doc, int fieldRow, int copyBase);
// Puts `value` into column 1 of the last row, adding a row when the last one holds data.
void appendToFirstColumn(document::FlexGrid& grid, const QString& value);
// The end of a list filled by appending: rows written are a change; a changed project gets
// the table numbered again; "Готово." in the status bar.
Outcome finishAppendedList(document::Document& doc, document::FlexGrid& target, bool appended, CalculationContext& ctx);
// Asks `text` before a filled table is overwritten; false when the user cancelled. Yes empties
// the table (a change).
bool clearOrKeep(document::Document& doc, document::FlexGrid& target, const QString& text, CalculationContext& ctx);
// The question of the tables that do not name themselves.
inline const QString SelectedTableFillText = QStringLiteral(
    "Выбранная таблица не пуста. Очистить таблицу? - \"Да\", добавить новые строки - \"Нет\", отменить расчет - "
    "\"Отмена\".");

} // namespace kvx::calculation
