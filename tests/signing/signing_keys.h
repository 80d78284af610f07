#pragma once
// The signers of the signing tests, made once per test program: a test CA and the keys it
// issued (GOST 2012-256 with SNILS and INN, GOST 2012-512, RSA, one ended before today, one
// whose key usage lacks digital signature).

#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"
#include "support/test_env.h"

namespace kvx::test {

struct Signers {
    TestKey ca, gost256, gost512, rsa, expired, noSigning;
};

inline const Signers& signers()
{
    static const Signers s = [] {
        const QString folder = freshFolder(QStringLiteral("signers"));
        Signers k;
        k.ca = makeSigningCa(folder);
        k.gost256 = issueTestKey(k.ca, KeyKind::Gost2012, folder, QStringLiteral("gost256"),
                                 QStringLiteral("/CN=Петров Петр Петрович/SNILS=12345678901/INN=500100732259"),
                                 QStringLiteral("гост-256"));
        k.gost256.commonName = QStringLiteral("Петров Петр Петрович");
        k.gost512 = issueTestKey(k.ca, KeyKind::Gost2012_512, folder, QStringLiteral("gost512"),
                                 QStringLiteral("/CN=ООО Ромашка/OGRN=1026500000001/INN=6501000001"),
                                 QStringLiteral("гост-512"));
        k.gost512.commonName = QStringLiteral("ООО Ромашка");
        k.rsa = issueTestKey(k.ca, KeyKind::Rsa, folder, QStringLiteral("rsa"), QStringLiteral("/CN=Иванов Иван"),
                             QStringLiteral("rsa-пароль"));
        k.rsa.commonName = QStringLiteral("Иванов Иван");
        k.expired = issueTestKey(k.ca, KeyKind::Rsa, folder, QStringLiteral("expired"), QStringLiteral("/CN=Истекший"),
                                 QStringLiteral("old"), QStringLiteral("critical,digitalSignature"), -1);
        k.expired.commonName = QStringLiteral("Истекший");
        k.noSigning =
            issueTestKey(k.ca, KeyKind::Rsa, folder, QStringLiteral("nosign"), QStringLiteral("/CN=Только шифрование"),
                         QStringLiteral("enc"), QStringLiteral("critical,keyEncipherment"));
        k.noSigning.commonName = QStringLiteral("Только шифрование");
        return k;
    }();
    return s;
}

// The key file kept in the settings, as after an earlier choice.
inline void keepKeyFile(const TestKey& k)
{
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), frame::PersonalKeyFileKey, k.pkcs12);
}

} // namespace kvx::test
