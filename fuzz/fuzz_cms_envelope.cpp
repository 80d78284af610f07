// Any bytes as a received enveloped file: as they are (first byte 0), or written over a real
// message for the target's own keys at the offset the next two bytes give: RSA with AES (1),
// GOST with GOST 28147-89 (2), with Kuznyechik (3), with Kuznyechik and its MAC (4).
// Parsing never crashes; DER and its base64 read alike; a message decrypts only for a key it
// is addressed to, and every refusal has its negative number and reason.
#include "fuzz_check.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "support/crypto_files.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace kvx;
using platform::EnvelopedMessage;
using platform::PersonalKey;

namespace {

struct Recipient {
    PersonalKey key;
    QList<QByteArray> messages; // real envelopes for the key
};

// The target's own keys and one message for each, made by openssl once.
const QList<Recipient>& recipients()
{
    static const QList<Recipient> r = [] {
        static QTemporaryDir folder;
        QList<Recipient> out;
        const QString plain = folder.path() + QStringLiteral("/plain.txt");
        platform::Files().writeBytesAtomically(plain, QByteArray("Выписка из реестра\n").repeated(20));
        for (test::KeyKind kind : {test::KeyKind::Rsa, test::KeyKind::Gost2012}) {
            const test::TestKey k = test::makeTestKey(kind, folder.path(), QString::number(int(kind)),
                                                      QStringLiteral("Получатель"), QStringLiteral("пароль"));
            Recipient r{
                PersonalKey::fromPkcs12(platform::Files().readBytes(k.pkcs12).value_or(QByteArray()), k.password), {}};
            const QStringList ciphers = kind == test::KeyKind::Rsa
                                            ? QStringList{QString()}
                                            : QStringList{QString(), QStringLiteral("kuznyechik-ctr-acpkm"),
                                                          QStringLiteral("kuznyechik-ctr-acpkm-omac")};
            for (const QString& cipher : ciphers) {
                const QString enc = folder.path() + QStringLiteral("/m") + QString::number(int(kind)) + cipher;
                if (r.key.isNull() || !test::envelopeFile(plain, enc, k, cipher)) {
                    std::fprintf(stderr, "openssl could not make the keys and messages\n");
                    std::abort();
                }
                r.messages.append(*platform::Files().readBytes(enc));
            }
            out.append(r);
        }
        return out;
    }();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<Recipient>& own = recipients();
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const int mode = data[0] % 5;
    if (mode > 0 && bytes.size() >= 2) {
        QByteArray message = mode == 1 ? own[0].messages[0] : own[1].messages[mode - 2];
        const qsizetype at = (uchar(bytes[0]) << 8 | uchar(bytes[1])) % message.size();
        const QByteArray patch = bytes.mid(2);
        message.replace(at, std::min(patch.size(), message.size() - at), patch);
        bytes = message;
    }

    platform::CryptoError error;
    const EnvelopedMessage m = EnvelopedMessage::parse(bytes, &error);
    if (m.isNull())
        CHECK(error.number < 0 && !error.reason.isEmpty());
    if (!bytes.isEmpty() && uchar(bytes[0]) == 0x30)
        CHECK(EnvelopedMessage::parse(bytes.toBase64()).isNull() == m.isNull());
    if (m.isNull())
        return 0;
    m.hasGostRecipient();
    for (const Recipient& r : own) {
        const bool addressed = m.isAddressedTo(r.key);
        platform::CryptoError refused;
        const std::optional<QByteArray> plain = m.decrypt(r.key, &refused);
        if (plain)
            CHECK(addressed);
        else
            CHECK(refused.number < 0 && !refused.reason.isEmpty());
    }
    return 0;
}
