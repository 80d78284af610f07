/*
 * Binds a nested window's commands and calls to its record. addRecordCommands enters handlers
 * under their command keys, and the functions after it look up the cell editing or field actions
 * joined to the record at each call. When there are none they do nothing or return an empty
 * result, except saveColumnLists, which still makes its call. Because nothing is cached, a handler
 * stays usable after the editing is destroyed.
 */
#include "nested-editor/editing/widgets/record_commands.h"

#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "frame/commands.h"
#include "frame/list_files.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/editing/widgets/calculate_focus.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/editing/widgets/section_commands.h"
#include "settings/cell_lists.h"

namespace kvx::nested_editor::editing {

using editor::fields::CellEditing;
using editor::fields::FieldActions;

void addRecordCommands(frame::CommandTable& table, NestedRecord& record)
{
    // The handlers copy this pointer, so the record must stay alive at its address while one of
    // them can run.
    NestedRecord* r = &record;
    table.add(
        QStringLiteral("Paste"), [r] { Вставить(*r, true); }, r);
    table.add(
        QStringLiteral("keyCopyXML"), [r] { CopyFrom(*r, true); }, r);
    table.add(
        QStringLiteral("RAdd"), [r] { ДобавитьРаздел(*r, QString(), false); }, r);
    table.add(
        QStringLiteral("RDel"), [r] { DeleteSection(*r); }, r);
    table.add(
        QStringLiteral("Calculate"), [r] { calculateFocused(*r); }, r);
    table.add(
        QStringLiteral("RowDel"), [r] { DeleteGridRows(*r, false); }, r);
    table.add(
        QStringLiteral("RowAdd"), [r] { InsertGridRows(*r); }, r);
    table.add(
        QStringLiteral("keySim"), [r] { RememberCaret(*r); }, r);
}

void CopyFieldToClipboard(NestedRecord& record)
{
    if (CellEditing* cells = joinedCellEditing(record))
        cells->CopySelectionToClipboard();
}

bool Вставить(NestedRecord& record, bool insertItself)
{
    CellEditing* cells = joinedCellEditing(record);
    // False also when no editing is joined, so a caller cannot tell that from a paste that
    // returned false.
    return cells && cells->Вставить(insertItself);
}

void InsertGridRows(NestedRecord& record)
{
    if (CellEditing* cells = joinedCellEditing(record))
        cells->ВставитьСтроку();
}

document::RowDeletion DeleteGridRows(NestedRecord& record, bool clearFirst)
{
    CellEditing* cells = joinedCellEditing(record);
    // Without an editing the caller gets a default RowDeletion, and no row is touched.
    return cells ? cells->deleteRows(clearFirst) : document::RowDeletion{};
}

void RememberCaret(NestedRecord& record)
{
    if (CellEditing* cells = joinedCellEditing(record))
        cells->ShowSymbolPicker();
}

void CopyFrom(NestedRecord& record, bool docxml)
{
    // A call with docxml false does nothing, which is why the constant true can be passed on.
    if (FieldActions* actions = joinedFieldActions(record); actions && docxml)
        actions->CopyFrom(true);
}

void FieldButtonAction(NestedRecord& record, int code)
{
    if (FieldActions* actions = joinedFieldActions(record))
        actions->RunFieldButton(code);
}

void Редактирование(NestedRecord& record, bool itsCopy)
{
    if (CellEditing* cells = joinedCellEditing(record)) {
        bool copy = itsCopy;
        cells->Редактирование(copy, false, false);
    }
}

void openColumnLists(NestedRecord& record)
{
    CellEditing* cells = joinedCellEditing(record);
    if (!cells)
        return;
    // The classifier columns first, then the user's remembered items.
    fillColumnLists(*cells, record);
    // The result of cellColumnLists is not stored, so the pointer from get() is meant for the
    // length of this call only.
    editing::ОткрытьСпискиТаблиц(record, settings::cellColumnLists(*cells).get());
}

void saveColumnLists(NestedRecord& record)
{
    CellEditing* cells = joinedCellEditing(record);
    // Saving goes ahead without an editing and passes null lists, whereas opening returns early in
    // that case.
    editing::СохранитьСпискиТаблиц(record, cells ? settings::cellColumnLists(*cells).get() : nullptr);
}

} // namespace kvx::nested_editor::editing
