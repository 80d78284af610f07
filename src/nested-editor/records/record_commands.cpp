/*
 * Replaces, empties and saves the record open in a nested editor window, and puts those actions
 * into the window's command table. A new record goes through СоздатьФайл, which rebuilds the
 * controls and then writes the default table rows; clearing either does the same or empties one
 * group of fields in place. The unsaved flag, NoSaveM, links the steps: clearing raises it, a
 * successful save lowers it, and AskToSave reads it to decide whether to ask at all.
 */
#include "nested-editor/records/record_commands.h"

#include "document/document.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "frame/dialog_state.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_tables.h"
#include "nested-editor/records/record_load.h"
#include "nested-editor/records/record_save.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "project/new_project.h"

namespace kvx::nested_editor::records {

namespace kinds = document::kinds;

namespace {

// The kinds whose value a clearing empties; the others keep their state.
bool clearedByText(const QString& kind)
{
    // Check boxes and dates are not in the list, so ClearFieldGroup leaves them alone; it deals
    // with tables before it asks here.
    for (const QString* k : {&kinds::Text, &kinds::TextDate, &kinds::Browse, &kinds::Font, &kinds::Colour,
                             &kinds::Record, &kinds::TextHidden, &kinds::Calculated, &kinds::Combo})
        if (kind == *k)
            return true;
    return false;
}

} // namespace

void applyDefaultRows(NestedRecord& record, const QString& text)
{
    const QStringList& ids = record.sIM();
    for (const project::DefaultTableRows& table : project::parseDefaultTableRows(text)) {
        // The loop goes on after a match, so an id that stands in several field rows fills each of
        // them.
        for (int i = 0; i < ids.size(); ++i) {
            if (ids[i] != table.fieldId)
                continue;
            // A bare field row is the element code of the first copy, so other copies get no
            // default rows. A field that is no table yields a null grid.
            document::FlexGrid* grid = record.Элемент(i, 0).grid();
            if (!grid)
                continue;
            project::applyDefaultRows(*grid, table);
            record.FormatGrid(*grid);
        }
    }
}

void СоздатьФайл(NestedRecord& record)
{
    document::Document& doc = record.document();
    // The earlier state is put back instead of false, because the "New" command calls this with
    // loading already set.
    const bool wasLoading = doc.loading();
    doc.setLoading(true);
    record.buildEmptyRecord();
    // A missing or empty file leaves the tables without default rows.
    const QString path = platform::ProgramFolder::filePath(QString::fromUtf16(DefaultRowsFileName));
    if (const auto bytes = platform::Files().readBytes(path))
        applyDefaultRows(record, platform::TextCodec::decodeText(*bytes));
    record.view().controlsRebuilt();
    returnColumnWidths(record);
    doc.setLoading(wasLoading);
}

void ClearFieldGroup(NestedRecord& record, int mode)
{
    const QStringList& ids = record.sIM();
    const QStringList& keys = record.sRM();
    const QStringList& fieldKinds = record.sEM();
    const QList<RecordTab> tabs = record.tabs();
    for (const RecordTab& tab : tabs) {
        const int section = record.SectionIndexByTag(tab.tag);
        const int copy = tab.copy();
        // A tab whose section copy has not been added is passed over.
        if (!record.document().sectionCopies().added(section, copy))
            continue;
        for (int i = 0; i < ids.size(); ++i) {
            // Mode 0 keeps the ids with the prefix, any other mode those without it: for
            // "NotXML_A" in mode 1 the test is true != false, so the field is skipped.
            if (keys[i] != tab.tag || ids[i].startsWith(QLatin1String("NotXML_")) != (mode == 0))
                continue;
            // The code carries the copy: field row 5 on a tab of copy 2 is element 1005.
            const document::ElementHandle control = record.Элемент(document::elementCode(copy, i), 0);
            if (fieldKinds[i] == kinds::Table) {
                if (document::FlexGrid* grid = control.grid())
                    record.ClearGrid(grid);
            } else if (clearedByText(fieldKinds[i])) {
                control.setText(QString());
            }
        }
    }
}

void ClearAllFields(NestedRecord& record, int mode)
{
    // Only an explicit Yes goes on; any other answer leaves record, flag and caption untouched.
    if (platform::prompts().question(QStringLiteral("Данное действие невозможно отменить. Очистить поля?"),
                                     platform::MessageButtons::YesNo)
        != platform::Answer::Yes)
        return;
    record.view().showStatus(QStringLiteral("Идет удаление сведений..."));
    if (mode == 0 || mode == 1)
        ClearFieldGroup(record, mode);
    else
        records::СоздатьФайл(record);
    record.view().showStatus(QStringLiteral("Поля успешно очищены."));
    // СоздатьФайл leaves the flag as it was, so it is raised here for each mode, before the
    // caption is refreshed.
    record.setNoSaveM(true);
    ЗаголовокОкна(record);
}

bool SaveAndMark(NestedRecord& record, bool close)
{
    // After a failed save the record still counts as changed.
    if (!SaveRecord(record, close))
        return false;
    record.setNoSaveM(false);
    ЗаголовокОкна(record);
    return true;
}

platform::Answer AskToSave(NestedRecord& record)
{
    if (!record.NoSaveM())
        return platform::Answer::None;
    record.view().showStatus(QStringLiteral("Сведения не сохранены!"));
    platform::Answer answer = platform::prompts().message(
        QStringLiteral("Сведения не были сохранены. Сохранить?"), platform::MessageIcon::Warning,
        platform::MessageButtons::YesNoCancel, platform::Answer::Yes, {});
    if (answer == platform::Answer::Yes) {
        // A failed save is reported as Cancel, so that the caller does not close the window and
        // lose the input.
        if (!SaveRecord(record, false))
            answer = platform::Answer::Cancel;
        else
            frame::DialogAccepted() = true; // the opener hears of a record that was saved only
    } else if (answer != platform::Answer::No) {
        // Whatever is neither Yes nor No counts as Cancel.
        answer = platform::Answer::Cancel;
    }
    record.view().showStatus(QStringLiteral("Готово."));
    return answer;
}

void addRecordFileCommands(frame::CommandTable& table, NestedRecord& record, frame::Command closeSaved)
{
    // The commands keep this raw pointer, so the record must live as long as they can be run.
    NestedRecord* r = &record;
    table.add(
        QStringLiteral("Save"), [r] { SaveAndMark(*r, false); }, r);
    table.add(
        QStringLiteral("SaveClose"),
        [r, closeSaved = std::move(closeSaved)] {
            // The window is closed only after a save that went through; closeSaved may be empty.
            if (SaveAndMark(*r, true) && closeSaved)
                closeSaved();
        },
        r);
    // Unlike "Clear", this asks nothing and does not raise the unsaved flag.
    table.add(
        QStringLiteral("New"),
        [r] {
            document::Document& doc = r->document();
            const bool wasLoading = doc.loading();
            doc.setLoading(true);
            СоздатьФайл(*r);
            doc.setLoading(wasLoading);
        },
        r);
    table.add(
        QStringLiteral("Clear"), [r] { ClearAllFields(*r, -1); }, r);
}

} // namespace kvx::nested_editor::records
