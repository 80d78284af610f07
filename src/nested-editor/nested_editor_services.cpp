#include "nested-editor/nested_editor_services.h"

#include "document/document.h"
#include "frame/commands.h"
#include "frame/dialog_state.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_rules.h"
#include "nested-editor/toolbar_buttons.h"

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
    if (const auto& hook = services().СоздатьФайл) {
        hook(record);
        return;
    }
    record.buildEmptyRecord();
    record.view().controlsRebuilt();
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
    if (!record.NoSaveM())
        return platform::Answer::None;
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
        else
            frame::DialogAccepted() = true; // the opener hears of a record that was saved only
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

void WriteEditorFilesAfterSave(NestedRecord& record)
{
    if (record.settingsMode())
        return;
    for (const auto* hook :
         {&services().СохранитьСписки, &services().СохранитьСпискиТаблиц, &services().СохранитьНастройки})
        if (*hook)
            (*hook)(record);
}

void ApplyKindPersonalRule(NestedRecord& record)
{
    if (const auto& hook = services().ApplyKindPersonalRule)
        hook(record);
    else
        applyKindPersonalRule(record);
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

void ReadRequestNumbersWithStatus0042(NestedRecord& record, const document::ElementHandle& combo)
{
    if (const auto& hook = services().ReadRequestNumbersWithStatus0042)
        hook(record, combo);
}

namespace {

// A command without its subsystem says so under its button's tool tip.
template <typename Hook, typename... Args>
bool runOrReport(const Hook& hook, const char16_t* key, Args&&... args)
{
    if (hook) {
        hook(std::forward<Args>(args)...);
        return true;
    }
    frame::reportNotAvailable(toolTipOf(QString::fromUtf16(key)));
    return false;
}

} // namespace

void CopyFieldToClipboard(NestedRecord& record)
{
    runOrReport(services().CopyFieldToClipboard, u"Copy", record);
}

bool Вставить(NestedRecord& record, bool insertItself)
{
    if (const auto& hook = services().Вставить)
        return hook(record, insertItself);
    frame::reportNotAvailable(toolTipOf(QStringLiteral("Paste")));
    return false;
}

void InsertGridRows(NestedRecord& record)
{
    runOrReport(services().InsertGridRows, u"RowAdd", record);
}

document::RowDeletion DeleteGridRows(NestedRecord& record, bool clearFirst)
{
    if (const auto& hook = services().DeleteGridRows)
        return hook(record, clearFirst);
    // The message is an answer too: the key is used up.
    frame::reportNotAvailable(toolTipOf(QStringLiteral("RowDel")));
    return {true, false};
}

void ДобавитьРаздел(NestedRecord& record, const QString& key, bool quiet)
{
    runOrReport(services().ДобавитьРаздел, u"RAdd", record, key, quiet);
}

void DeleteSection(NestedRecord& record)
{
    runOrReport(services().DeleteSection, u"RDel", record);
}
void Расчет(NestedRecord& record)
{
    runOrReport(services().Расчет, u"Calculate", record);
}
void CopyFrom(NestedRecord& record, bool docxml)
{
    runOrReport(services().CopyFrom, u"keyCopyXML", record, docxml);
}
void RememberCaret(NestedRecord& record)
{
    runOrReport(services().RememberCaret, u"keySim", record);
}
void Редактирование(NestedRecord& record, bool itsCopy)
{
    runOrReport(services().Редактирование, u"keyRed", record, itsCopy);
}

void FieldButtonAction(NestedRecord& record, int code)
{
    if (const auto& hook = services().FieldButtonAction) {
        hook(record, code);
        return;
    }
    const int row = document::fieldRowOf(code);
    const QString kind = row >= 0 && row < int(record.sEM().size()) ? record.sEM()[row] : QString();
    frame::reportNotAvailable(kind == u"Исправить" ? QStringLiteral("Заполнить") : kind + QStringLiteral("..."));
}

void ChooseCertificate(NestedRecord& record, int code)
{
    if (const auto& hook = services().ChooseCertificate)
        hook(record, code);
    else
        frame::reportNotAvailable(QStringLiteral("Выбрать..."));
}

} // namespace kvx::nested_editor
