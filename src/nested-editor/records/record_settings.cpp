#include "nested-editor/records/record_settings.h"

#include "document/element_codes.h"
#include "exchange/stored_texts.h"
#include "frame/names.h"
#include "frame/settings_keys.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_build.h"
#include "platform/settings_store.h"

#include <QSettings>

namespace kvx::nested_editor::records {

namespace kinds = document::kinds;

namespace {

struct Installation {
    QString portalHost;
    QString servicesHost;
    QString certificate;
};

const Installation& installation()
{
    static const Installation values = [] {
        const QSettings file(QStringLiteral(":/installation/installation.ini"), QSettings::IniFormat);
        return Installation{file.value(QStringLiteral("Hosts/Portal")).toString().trimmed(),
                            file.value(QStringLiteral("Hosts/Services")).toString().trimmed(),
                            file.value(QStringLiteral("Sender/Certificate")).toString().trimmed()};
    }();
    return values;
}

// "https://" + host + rest, nothing without a host.
QString serviceAddress(const QString& host, const QString& rest)
{
    return host.isEmpty() ? QString() : QStringLiteral("https://") + host + rest;
}

void storeSetting(const QString& key, const QString& value)
{
    platform::SettingsStore::save(frame::ApplicationTitle, frame::FieldSettingsSection, key, value);
}

} // namespace

QString BuiltInSetting(const QString& fieldId)
{
    const Installation& i = installation();
    if (fieldId == frame::PortalAddressKey)
        return serviceAddress(i.portalHost, QStringLiteral(":4433/cxf/External?wsdl/"));
    if (fieldId == frame::StatisticsServiceKey)
        return serviceAddress(i.servicesHost, QStringLiteral("/webservices/rlq/"));
    if (fieldId == frame::UpdateServiceKey)
        return serviceAddress(i.servicesHost, QStringLiteral("/webservices/update/"));
    if (fieldId == frame::SenderCertificateKey)
        return i.certificate;
    return {};
}

bool isBuiltInAddress(const QString& fieldId)
{
    return fieldId == frame::PortalAddressKey || fieldId == frame::StatisticsServiceKey
           || fieldId == frame::UpdateServiceKey;
}

StoredPassword storedPassword()
{
    const QString stored = frame::programSetting(frame::PasswordKey);
    if (stored.isEmpty())
        return StoredPassword::None;
    return exchange::DecryptText(stored).isEmpty() ? StoredPassword::Unreadable : StoredPassword::Readable;
}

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
            if (typed == u"-") {
                platform::SettingsStore::remove(frame::ApplicationTitle, frame::FieldSettingsSection, id);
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
        if (id == frame::PackageOkatoKey || id == frame::PackageOktmoKey) {
            value.remove(u'\r');
            value.remove(u'\n');
        }
        storeSetting(id, value);
    }
    return failure;
}

} // namespace kvx::nested_editor::records
