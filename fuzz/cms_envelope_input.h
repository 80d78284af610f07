#pragma once
// What the two enveloped-file targets share: the targets' own keys, a real message for each, and
// the check of one input. The GOST engine leaks an object identifier on some damaged GOST
// messages (fuzz/lsan-gost.supp); a target whose inputs reach that leak cannot keep libFuzzer's
// per-input leak detection on, so the GOST keys and messages have a target of their own and the
// other keeps it.
//
// Input: the first byte the mode, then any bytes as a received enveloped file: as they are
// (mode 0), or written over a real message for the target's own keys at the offset the next two
// bytes give (RSA with AES; GOST with GOST 28147-89, with Kuznyechik, with Kuznyechik and its
// MAC). Parsing never crashes; DER and its base64 read alike; a message decrypts only for a key
// it is addressed to, and every refusal has its negative number and reason.
#include "fuzz_check.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "support/crypto_files.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace cms_envelope {

using kvx::platform::EnvelopedMessage;
using kvx::platform::PersonalKey;

struct Recipient {
    PersonalKey key;
    QList<QByteArray> messages; // real envelopes for the key
};

// The key of that kind and one message for each cipher, made by openssl once.
inline Recipient makeRecipient(kvx::test::KeyKind kind)
{
    namespace test = kvx::test;
    using kvx::platform::Files;
    static QTemporaryDir folder;
    const QString plain = folder.path() + QStringLiteral("/plain.txt");
    Files().writeBytesAtomically(plain, QByteArray("Выписка из реестра\n").repeated(20));
    const test::TestKey k = test::makeTestKey(kind, folder.path(), QString::number(int(kind)),
                                              QStringLiteral("Получатель"), QStringLiteral("пароль"));
    Recipient r{PersonalKey::fromPkcs12(Files().readBytes(k.pkcs12).value_or(QByteArray()), k.password), {}};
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
        r.messages.append(*Files().readBytes(enc));
    }
    return r;
}

// One input against the recipient's key and messages.
inline int checkEnvelope(const uint8_t* data, size_t size, const Recipient& own)
{
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const int mode = data[0] % (own.messages.size() + 1);
    if (mode > 0 && bytes.size() >= 2) {
        QByteArray message = own.messages[mode - 1];
        const qsizetype at = (uchar(bytes[0]) << 8 | uchar(bytes[1])) % message.size();
        const QByteArray patch = bytes.mid(2);
        message.replace(at, std::min(patch.size(), message.size() - at), patch);
        bytes = message;
    }

    kvx::platform::CryptoError error;
    const EnvelopedMessage m = EnvelopedMessage::parse(bytes, &error);
    if (m.isNull())
        CHECK(error.number < 0 && !error.reason.isEmpty());
    if (!bytes.isEmpty() && uchar(bytes[0]) == 0x30)
        CHECK(EnvelopedMessage::parse(bytes.toBase64()).isNull() == m.isNull());
    if (m.isNull())
        return 0;
    m.hasGostRecipient();
    const bool addressed = m.isAddressedTo(own.key);
    kvx::platform::CryptoError refused;
    const std::optional<QByteArray> plain = m.decrypt(own.key, &refused);
    if (plain)
        CHECK(addressed);
    else
        CHECK(refused.number < 0 && !refused.reason.isEmpty());
    return 0;
}

} // namespace cms_envelope
