#pragma once
// The program settings of the editor's settings mode: every field one value of the settings
// store (section "Settings", the field id as key). The installation's own values, the portal
// password kept only in its encrypted form, and the save of every field by its rules.

#include <QString>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// The installation's value of a built-in settings field (resources/installation): the
// addresses of the portal ("МППортал"), the statistics ("МПВедрин") and the update service
// ("МПВедринОбновление"), and the sender's certificate name ("МПСертификат"); empty for any
// other field.
QString BuiltInSetting(const QString& fieldId);

// The three service addresses, shown as the installation gives them whatever the store holds.
bool isBuiltInAddress(const QString& fieldId);

// What the store holds for the portal password: nothing, a text that decrypts, or one that no
// longer does (another user key, damaged) and so counts as no password.
enum class StoredPassword { None, Readable, Unreadable };
StoredPassword storedPassword();

// Writes every field of the settings (separators, labels and tables aside) into the store, in
// field-table order: check boxes "1"/"0", the region as its "dRegionsRF" code, texts cleaned
// and cut to their length, "-" empty, no line breaks in "МПОКАТОПакет" and "МПОКТМОПакет".
// The password is written only when one was typed, encrypted; an empty field keeps the stored
// one and "-" removes it. Returns what could not be stored, empty when everything was.
QString SaveSettings(NestedRecord& record);

} // namespace kvx::nested_editor::records
