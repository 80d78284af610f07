#include "nested-editor/nested_editor_services.h"

#include "document/document.h"
#include "frame/commands.h"
#include "nested-editor/nested_record.h"

namespace kvx::nested_editor {

NestedEditorServices& services()
{
    static NestedEditorServices s;
    return s;
}

void LoadRecord(NestedRecord& record)
{
    if (const auto& hook = services().LoadRecord)
        hook(record);
    else
        record.buildEmptyRecord();
}

void СоздатьФайл(NestedRecord& record)
{
    if (const auto& hook = services().СоздатьФайл)
        hook(record);
    else
        record.buildEmptyRecord();
}

bool SaveRecord(NestedRecord& record, bool close)
{
    const auto& hook = services().SaveRecord;
    return hook && hook(record, close);
}

platform::Answer AskToSave(NestedRecord& record)
{
    if (const auto& hook = services().AskToSave)
        return hook(record);
    record.view().showStatus(QStringLiteral("Сведения не сохранены!"));
    platform::Answer answer = platform::prompts().message(
        QStringLiteral("Сведения не были сохранены. Сохранить?"), platform::MessageIcon::Warning,
        platform::MessageButtons::YesNoCancel, platform::Answer::Yes, {});
    if (answer == platform::Answer::Yes) {
        bool saved = false;
        if (services().SaveRecord)
            saved = SaveRecord(record, false);
        else
            frame::reportNotAvailable(QStringLiteral("Сохранить"));
        if (!saved)
            answer = platform::Answer::Cancel;
    } else if (answer != platform::Answer::No) {
        answer = platform::Answer::Cancel;
    }
    record.view().showStatus(QStringLiteral("Готово."));
    return answer;
}

void ЗаголовокОкна(NestedRecord& record)
{
    if (const auto& hook = services().ЗаголовокОкна) {
        hook(record);
        return;
    }
    const QString& title = record.parameters().formname;
    record.view().setCaption(record.NoSaveM() ? title + QStringLiteral(" *") : title);
}

void ClearAllFields(NestedRecord& record, int mode)
{
    if (const auto& hook = services().ClearAllFields)
        hook(record, mode);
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

void ОткрытьСпискиТаблиц(NestedRecord& record)
{
    if (const auto& hook = services().ОткрытьСпискиТаблиц)
        hook(record);
}

void ApplyKindPersonalRule(NestedRecord& record)
{
    if (const auto& hook = services().ApplyKindPersonalRule)
        hook(record);
}

void UpdateFieldAvailability(NestedRecord& record, int code)
{
    if (const auto& hook = services().UpdateFieldAvailability)
        hook(record, code);
}

void ConfirmOptionalSection(NestedRecord& record, int section, int copy)
{
    if (const auto& hook = services().ConfirmOptionalSection)
        hook(record, section, copy);
}

} // namespace kvx::nested_editor
