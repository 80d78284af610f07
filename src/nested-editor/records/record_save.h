#pragma once
// Saving a nested record: the fields walked, validated into the saving protocol, built into the
// record's XML (or stored as the settings), checked against the printed-document fields, and
// written back into the parent (the main window's field, a parent editor's field, or the last
// cell of a parent table's row). Works on the window's record model, never on widgets; every
// question and message goes through platform Prompts.
//
//     bool saved = SaveRecord(record, close); // ValidateRecord, CheckPrintConsistency on the way

#include "frame/protocol.h"
#include "platform/xml.h"

#include <QString>

#include <functional>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// The state one save shares with its checks. It lives for one call of SaveRecord.
struct RecordSaveContext {
    explicit RecordSaveContext(NestedRecord& r);

    NestedRecord& record;
    // The open kind's key after the kind setup ("Declarant" also for a Declarant03 record, whose
    // record.IsDeclarant03 is set); "Настройки" or "Отправка" in settings mode.
    QString kind;
    // The position of the checked declarant-kind item (0 a person ... 3 a foreign
    // organisation), taken from the record; one past the last item examined when none is
    // checked (2, or 4 with Declarant03). Only read for "Declarant".
    int declarantKind = 0;
    // True unless a declarant record (without Declarant03) holds a value in a field whose id
    // contains "Agent"; set before the validation walk.
    bool agentFieldsEmpty = true;
    // The electronic-document fields hold data (always true in settings mode).
    bool electronicData = false;
    // The saving protocol ("Протокол ошибок.txt" in the per-user program folder), as
    // frame::WriteProtocol takes it.
    frame::ProtocolKind protocol = frame::ProtocolKind::Saving;
    // The record's document as built from the fields; null before the build and in settings
    // mode.
    platform::XmlDocument built;

    // The counts of the saving protocol since this save started it.
    frame::ErrorWarningCounters counters() const { return frame::ProtocolCounters(protocol); }
    // Writes one finding into the saving protocol: "Ошибка: N. <message>." (severity
    // frame::ProtocolError) or "Предупреждение: N. <message>." (frame::ProtocolWarning); the
    // counters follow.
    void finding(const QString& message, int severity);
};

// The protocol's window lives above this library: the program's text window fills it at
// start-up. Empty, the desktop's program for text files opens the protocol.
struct RecordSaveHooks {
    // Shows the protocol file modally (the program's text window); false when it could not,
    // and the desktop's program for text files opens it instead (frame::OpenProtocolFile).
    std::function<bool(const QString& path)> ShowProtocol;
};

RecordSaveHooks& saveHooks();

// The record's XML built from the fields of every existing section copy (record mode): the
// values converted by kind, single fields and table rows at their paths, nested records
// grafted. A null document when nothing could be built; the root may be empty.
platform::XmlDocument BuildRecordXml(RecordSaveContext& save);

// The text the parent stores for a built document of the kind: the record-text codec's
// writing half (the root prefixed as its parent holds it, the eight short declarations left
// out). Empty for a document without a root.
QString storedRecordText(const platform::XmlDocument& document, const QString& kind);

// The save command ("Save", "SaveClose", OK, Ctrl+S through SaveAndClose): true when the
// record (or the settings) was saved. The window closes only when it returns true and close
// was asked.
bool SaveRecord(NestedRecord& record, bool close);

// After a record save that went through ("Сохранено успешно." or "Сохранено с ошибками."): the
// combo list file, the column list file (the window's list editors) and the grid-size file, in
// that order. A settings window writes none of them.
void WriteEditorFilesAfterSave(NestedRecord& record);

} // namespace kvx::nested_editor::records
