/*
 * Keeps the one table of hooks and runs them for the record's own code, where an unfilled hook
 * makes the call do nothing.
 */
#include "nested-editor/nested_editor_services.h"

#include "document/document.h"
#include "nested-editor/nested_record.h"

namespace kvx::nested_editor {

NestedEditorServices& services()
{
    // Made on the first call, so registration can fill it before a record exists.
    static NestedEditorServices s;
    return s;
}

void ЗаголовокОкна(NestedRecord& record)
{
    const QString& title = record.parameters().formname;
    // Built from formname each time, so repeated calls cannot pile up stars.
    record.view().setCaption(record.NoSaveM() ? title + QStringLiteral(" *") : title);
}

void ЗаполнитьСправочник(NestedRecord& record, const document::ElementHandle& combo, const QString& list)
{
    if (const auto& hook = services().ЗаполнитьСправочник; hook && combo)
        hook(record, combo, list);
}

void ОткрытьСписки(NestedRecord& record, bool onlyOne, int section)
{
    if (const auto& hook = services().ОткрытьСписки)
        hook(record, onlyOne, section);
}

void UpdateFieldAvailability(NestedRecord& record, int code)
{
    if (const auto& hook = services().UpdateFieldAvailability)
        hook(record, code);
}

} // namespace kvx::nested_editor
