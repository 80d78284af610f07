/*
 * Maps the fields of a settings window to entries in the platform settings store, in both
 * directions. settingPlace decides the section, the key and any default from the installation, and
 * the reading, storing and removing helpers go through it, so they agree on where a value lives.
 * SaveSettings walks the record's rows and writes them one by one, with passwords encrypted first.
 * The remaining functions supply built-in service addresses, check mail addresses, report the
 * state of stored passwords and the key file, and fill a certificate field.
 */
#include "nested-editor/records/record_settings.h"

#include "document/element_codes.h"
#include "exchange/stored_texts.h"
#include "exchange/support_mail.h"
#include "frame/installation.h"
#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_build.h"
#include "platform/crypto.h"
#include "platform/settings_store.h"

namespace kvx::nested_editor::records {

namespace kinds = document::kinds;

namespace {

// "https://" + host + rest, nothing without a host.
QString serviceAddress(const QString& host, const QString& rest)
{
    return host.isEmpty() ? QString() : QStringLiteral("https://") + host + rest;
}

// A null installed pointer means the installation offers no default for that key, so settingPlace
// returns an empty one.
struct MailField {
    const QString& key;
    QString frame::Installation::*installed;
};

// The support mail's fields: their ids are the keys of "mail".
const MailField MailFields[] = {
    {frame::MailServerKey, &frame::Installation::supportServer},
    {frame::MailLoginKey, nullptr},
    {frame::MailPasswordKey, nullptr},
    {frame::MailSenderKey, nullptr},
    {frame::MailRecipientKey, &frame::Installation::supportRecipient},
};

// A value equal to the installation's default is removed rather than stored, so the field keeps
// following the installation if that default changes later. Emptying such a field also brings the
// default back. Fields without a default are stored even when empty.
void storeSetting(const QString& fieldId, const QString& value)
{
    const SettingPlace place = settingPlace(fieldId);
    if (!place.installed.isEmpty() && (value.isEmpty() || value == place.installed))
        platform::SettingsStore::remove(frame::ApplicationTitle, place.section, place.key);
    else
        platform::SettingsStore::save(frame::ApplicationTitle, place.section, place.key, value);
}

void removeSetting(const QString& fieldId)
{
    const SettingPlace place = settingPlace(fieldId);
    platform::SettingsStore::remove(frame::ApplicationTitle, place.section, place.key);
}

} // namespace

SettingPlace settingPlace(const QString& fieldId)
{
    for (const MailField& f : MailFields)
        if (fieldId == f.key)
            return {frame::MailSection, f.key, f.installed ? frame::installation().*f.installed : QString()};
    return {frame::FieldSettingsSection, fieldId, {}};
}

// The fallback counts only for fields without an installation default; otherwise that default
// wins.
QString storedSetting(const QString& fieldId, const QString& fallback)
{
    const SettingPlace place = settingPlace(fieldId);
    return platform::SettingsStore::get(frame::ApplicationTitle, place.section, place.key,
                                        place.installed.isEmpty() ? fallback : place.installed);
}

QString settingFault(const QString& fieldId, const QString& value)
{
    // An empty address passes, since clearing the field is allowed.
    if (value.isEmpty() || (fieldId != frame::MailSenderKey && fieldId != frame::MailRecipientKey))
        return {};
    return exchange::mailAddressFault(value);
}

QString BuiltInSetting(const QString& fieldId)
{
    const frame::Installation& i = frame::installation();
    if (fieldId == frame::PortalAddressKey)
        return serviceAddress(i.portalHost, QStringLiteral(":4433/cxf/External?wsdl/"));
    if (fieldId == frame::StatisticsServiceKey)
        return serviceAddress(i.servicesHost, QStringLiteral("/webservices/rlq/"));
    if (fieldId == frame::UpdateServiceKey)
        return serviceAddress(i.servicesHost, QStringLiteral("/webservices/update/"));
    return {};
}

// Tells by id alone, so it is true even where BuiltInSetting returns nothing for want of a host.
bool isBuiltInAddress(const QString& fieldId)
{
    return fieldId == frame::PortalAddressKey || fieldId == frame::StatisticsServiceKey
           || fieldId == frame::UpdateServiceKey;
}

QString damagedKeyFile()
{
    // Only a key file that is there and gives no key for what it holds is damaged; one that
    // is missing or cannot be read is not.
    platform::Crypto::UserKeyFault fault;
    if (platform::Crypto::userKey(false, &fault) || fault.kind != platform::Crypto::UserKeyFault::Damaged)
        return {};
    return platform::Crypto::userKeyPath();
}

StoredPassword storedPassword(const QString& fieldId)
{
    if (fieldId == frame::MailPasswordKey) {
        switch (exchange::storedMailPassword().state) {
        case exchange::StoredMailPassword::None: return StoredPassword::None;
        case exchange::StoredMailPassword::Readable: return StoredPassword::Readable;
        case exchange::StoredMailPassword::Unreadable: return StoredPassword::Unreadable;
        }
    }
    const QString stored = storedSetting(fieldId);
    if (stored.isEmpty())
        return StoredPassword::None;
    // SaveSettings doesn't encrypt an empty password, so an empty result here is taken as a failed
    // decryption.
    return exchange::DecryptText(stored).isEmpty() ? StoredPassword::Unreadable : StoredPassword::Readable;
}

// Returns an empty text on success. A password that can't be encrypted sets the message but
// doesn't stop the loop, so the other rows are still stored.
QString SaveSettings(NestedRecord& record)
{
    QString failure;
    const QStringList& ids = record.sIM();
    for (int row = 0; row < ids.size(); ++row) {
        const QString& id = ids[row];
        const QString& kind = record.sEM().value(row);
        if (id.isEmpty() || kind == kinds::Separator || kind == kinds::Label || kind == kinds::Table)
            continue;
        const int code = document::elementCode(1, row);
        if (kind == kinds::Password) {
            // Kept exactly as typed; the field opens empty, so empty means "as stored".
            const QString typed = record.Элемент(code, 0).text();
            if (typed.isEmpty())
                continue;
            // A single "-" is the way to delete a stored password, because an empty field already
            // means no change.
            if (typed == u"-") {
                removeSetting(id);
                continue;
            }
            const QString sealed = exchange::EncryptText(typed);
            if (sealed.isEmpty())
                failure = QStringLiteral("не удалось зашифровать пароль, сохраненный ранее пароль не изменен");
            else
                storeSetting(id, sealed);
            continue;
        }
        QString value = singleFieldValue(record, code, true);
        // No certificate is kept until one is chosen (or once it is removed).
        if (id == frame::SenderCertificateKey && value.isEmpty()) {
            removeSetting(id);
            continue;
        }
        // Line breaks are dropped without a space in their place: "12\r\n34" is stored as "1234".
        if (id == frame::PackageOkatoKey || id == frame::PackageOktmoKey) {
            value.remove(u'\r');
            value.remove(u'\n');
        }
        storeSetting(id, value);
    }
    return failure;
}

// Puts only the subject name of the chosen key into the field; the store changes when SaveSettings
// runs. With no key chosen, the field keeps its text.
void ChooseCertificate(NestedRecord& record, int code)
{
    frame::PersonalKeyNeed need;
    // Accepts every key, so this predicate filters none out of the choice.
    need.serves = [](const platform::PersonalKey&) { return true; };
    need.offerFile = true;
    const platform::PersonalKey key = frame::ChoosePersonalKey(need);
    if (!key.isNull())
        record.document().Элемент(code, 0).setText(key.subjectName());
}

} // namespace kvx::nested_editor::records
