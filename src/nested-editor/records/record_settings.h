#pragma once
// The program settings of the editor's settings mode: every field one value of the settings
// store (section "Settings", the field id as key; the support mail's fields in the section
// "mail"). The installation's own values, the passwords kept only in their encrypted form, and
// the save of every field by its rules.

#include "frame/settings_keys.h"

#include <QString>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::records {

// Where the store keeps a settings field: section "Settings" under its id, the support mail's
// under the keys of "mail" (so that a settings file written by hand keeps working). A field
// with an installation's value (the mail server, the support mailbox) shows that value while
// none is stored, and saving it, or nothing, keeps none.
struct SettingPlace {
    QString section;
    QString key;
    QString installed;
};
SettingPlace settingPlace(const QString& fieldId);

// The stored value of a settings field; the installation's, else `fallback`, when none is.
QString storedSetting(const QString& fieldId, const QString& fallback = {});

// What is wrong with the value of a settings field (an address that does not do), empty when
// nothing is; the save warns of it.
QString settingFault(const QString& fieldId, const QString& value);

// The installation's value of a built-in settings field (frame/installation.h): the
// addresses of the portal ("МППортал"), the statistics ("МПВедрин") and the update service
// ("МПВедринОбновление"); empty for any other field.
QString BuiltInSetting(const QString& fieldId);

// The three service addresses, shown as the installation gives them whatever the store holds.
bool isBuiltInAddress(const QString& fieldId);

// What the store holds for a password field (the portal's, the mail's): nothing, a text that
// decrypts, or one that no longer does (another user key, damaged) and so counts as no
// password. A clear mail password written by hand is sealed in its place by this reading.
enum class StoredPassword { None, Readable, Unreadable };
StoredPassword storedPassword(const QString& fieldId = frame::PasswordKey);
// The path of the key file of the stored secrets when it is there but damaged (no key of its
// length): nothing sealed under it can be read until it is mended or removed, and the program
// never replaces it. Empty otherwise.
QString damagedKeyFile();

// "Выбрать..." of a "Выбор" field (the sender's certificate): the user's PKCS#12 file chosen
// anew (the file dialog always offered, its password asked), the field given the certificate's
// subject; the file stays in "User"/"PersonalKeyFile" for signing. Cancel changes nothing.
void ChooseCertificate(NestedRecord& record, int code);

// Writes every field of the settings (separators, labels and tables aside) into the store, in
// field-table order: check boxes "1"/"0", the region as its "dRegionsRF" code, texts cleaned
// and cut to their length, "-" empty, no line breaks in "МПОКАТОПакет" and "МПОКТМОПакет".
// A password is written only when one was typed, encrypted; an empty field keeps the stored
// one and "-" removes it. Returns what could not be stored, empty when everything was.
QString SaveSettings(NestedRecord& record);

} // namespace kvx::nested_editor::records
