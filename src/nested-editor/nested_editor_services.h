#pragma once
// What the nested-record editor's window calls in the subsystems that read, save and edit its
// record. Each is a hook that a later library fills from its registration function at
// start-up; the routine of the same name runs the hook, or what the window does without it:
//
//   LoadRecord, СоздатьФайл   an empty record: ResetControls and the full FillSectionGrid
//   FillStatementFromPlan     nothing: the statement is not prefilled
//   SaveRecord                nothing is written (false)
//   AskToSave                 the question on closing a record with changes (none without
//                             them); "Да" saves through SaveRecord, tells the opener of the
//                             saved record (DialogAccepted), and without that hook says the
//                             command is not available and keeps the window open
//   ЗаголовокОкна             the title, " *" after it while the record has changes
//   ClearAllFields, ЗагрузитьНастройкиТаблиц   nothing
//   ApplyKindPersonalRule     the request's personal-receipt rule (record_rules.h)
//   UpdateFieldAvailability, ConfirmOptionalSection   nothing
//   ReadRequestNumbersWithStatus0042   nothing: the list stays empty
//   the window's commands (CopyFieldToClipboard ... Редактирование)   say that they are not
//                             available yet ("пока недоступна")
//   ChooseCertificate         says that choosing a certificate is not available yet; the
//                             "Выбор" field keeps its text
//   ЗаполнитьСправочник, ОткрытьСписки, ОткрытьСпискиТаблиц   nothing: the combos stay empty
//   СохранитьСписки, СохранитьСпискиТаблиц, СохранитьНастройки   nothing is written

#include "document/grid_utilities.h"
#include "platform/prompts.h"

#include <QString>

#include <functional>

namespace kvx::document {
class ElementHandle;
}

namespace kvx::nested_editor {

class NestedRecord;

struct NestedEditorServices {
    // Builds the record's values and fills them from its parent, or from the settings store.
    std::function<void(NestedRecord&)> LoadRecord;
    // While a new "Flat" or "StatementGKN" opens: its fields prefilled from the open plan.
    std::function<void(NestedRecord&)> FillStatementFromPlan;
    // Replaces the record by an empty one.
    std::function<void(NestedRecord&)> СоздатьФайл;
    // Writes the record into its parent (or the settings store); true when it was written.
    std::function<bool(NestedRecord&, bool close)> SaveRecord;
    // Asks whether to save a record with changes: Yes (saved), No, or Cancel (the window stays
    // open, also when the save failed).
    std::function<platform::Answer(NestedRecord&)> AskToSave;
    std::function<void(NestedRecord&)> ЗаголовокОкна;
    // Mode -1 a new record, 0 the fields of the printed document, 1 those of the XML document.
    std::function<void(NestedRecord&, int mode)> ClearAllFields;
    // The user's column widths of the record's tables.
    std::function<void(NestedRecord&)> ЗагрузитьНастройкиТаблиц;
    // Fills a combo field's list from the record's list of that name.
    std::function<void(NestedRecord&, const document::ElementHandle& combo, const QString& list)> ЗаполнитьСправочник;
    // Adds the user's saved pick-list items to the combo fields: of every copy, or with
    // onlyOne of the newest copy of `section` (none for a negative section).
    std::function<void(NestedRecord&, bool onlyOne, int section)> ОткрытьСписки;
    // Fills the floating list editors of the table columns.
    std::function<void(NestedRecord&)> ОткрытьСпискиТаблиц;
    // The editor's own files after a record save that went through: the combo list file, the
    // column list file, the grid-size file.
    std::function<void(NestedRecord&)> СохранитьСписки;
    std::function<void(NestedRecord&)> СохранитьСпискиТаблиц;
    std::function<void(NestedRecord&)> СохранитьНастройки;
    // The record kind's own rule over the fields just laid out.
    std::function<void(NestedRecord&)> ApplyKindPersonalRule;
    // Enables the fields that depend on the field of `code` (0: on every field shown).
    std::function<void(NestedRecord&, int code)> UpdateFieldAvailability;
    // A section copy chosen that is not added: offers to add it.
    std::function<void(NestedRecord&, int section, int copy)> ConfirmOptionalSection;
    // Adds to the combo the numbers of the project's packages the register holds with the
    // status "0042".
    std::function<void(NestedRecord&, const document::ElementHandle& combo)> ReadRequestNumbersWithStatus0042;

    // ---- The window's commands ------------------------------------------------------------
    // Each works on the window of the record (its focused field or table).
    std::function<void(NestedRecord&)> CopyFieldToClipboard;
    // With insertItself the text goes in at the caret; true when the focused text box is
    // to paste by itself (the key then reaches it).
    std::function<bool(NestedRecord&, bool insertItself)> Вставить;
    std::function<void(NestedRecord&)> InsertGridRows;
    // Whether it asked the user and whether the table changed: a key that asked is used up.
    std::function<document::RowDeletion(NestedRecord&, bool clearFirst)> DeleteGridRows;
    std::function<void(NestedRecord&, const QString& key, bool quiet)> ДобавитьРаздел;
    std::function<void(NestedRecord&)> DeleteSection;
    std::function<void(NestedRecord&)> Расчет;
    std::function<void(NestedRecord&, bool docxml)> CopyFrom;
    std::function<void(NestedRecord&)> RememberCaret;
    std::function<void(NestedRecord&, int code)> FieldButtonAction;
    std::function<void(NestedRecord&, bool itsCopy)> Редактирование;
    // The certificate of a "Выбор" field (the exchange subsystem's chooser).
    std::function<void(NestedRecord&, int code)> ChooseCertificate;
};

NestedEditorServices& services();

void LoadRecord(NestedRecord& record);
void СоздатьФайл(NestedRecord& record);
bool SaveRecord(NestedRecord& record, bool close);
platform::Answer AskToSave(NestedRecord& record);
void ЗаголовокОкна(NestedRecord& record);
void ClearAllFields(NestedRecord& record, int mode);
void ЗаполнитьСправочник(NestedRecord& record, const document::ElementHandle& combo, const QString& list);
void ОткрытьСписки(NestedRecord& record, bool onlyOne, int section);
void ОткрытьСпискиТаблиц(NestedRecord& record);
// After a record save that went through ("Сохранено успешно." or "Сохранено с ошибками."):
// СохранитьСписки, СохранитьСпискиТаблиц and СохранитьНастройки in that order. A settings
// window writes none of them.
void WriteEditorFilesAfterSave(NestedRecord& record);
void ApplyKindPersonalRule(NestedRecord& record);
void UpdateFieldAvailability(NestedRecord& record, int code);
void ConfirmOptionalSection(NestedRecord& record, int section, int copy);
void ReadRequestNumbersWithStatus0042(NestedRecord& record, const document::ElementHandle& combo);

// The commands: the hook, or the message that the command is not available yet.
void CopyFieldToClipboard(NestedRecord& record);
bool Вставить(NestedRecord& record, bool insertItself);
void InsertGridRows(NestedRecord& record);
document::RowDeletion DeleteGridRows(NestedRecord& record, bool clearFirst);
void ДобавитьРаздел(NestedRecord& record, const QString& key, bool quiet);
void DeleteSection(NestedRecord& record);
void Расчет(NestedRecord& record);
void CopyFrom(NestedRecord& record, bool docxml);
void RememberCaret(NestedRecord& record);
void FieldButtonAction(NestedRecord& record, int code);
void Редактирование(NestedRecord& record, bool itsCopy);
// The hook, or the message that it is not available yet: the field keeps its certificate.
void ChooseCertificate(NestedRecord& record, int code);

} // namespace kvx::nested_editor
