/*
 * Seals and opens short texts and the register's bytes under one user key. Each kind passes its
 * own purpose to both seal and unseal, so the two sides of a pair must stay in step. Failures come
 * back as values: empty for a stored text, "N" for register bytes, and UserKeyFaultText can then
 * put a fault of the key into words.
 */
#include "exchange/stored_texts.h"

#include "platform/crypto.h"

namespace kvx::exchange {
namespace {

using platform::Crypto;

// What a sealed text is for: a stored text never opens as a register, nor the other way round.
constexpr QByteArrayView StoredTextPurpose = "kvx stored text";
// Changing either purpose would make everything sealed under it before impossible to open.
constexpr QByteArrayView RegisterPurpose = "kvx exchange register";

} // namespace

QString EncryptText(const QString& text)
{
    if (text.isEmpty())
        return {};
    const std::optional<QByteArray> key = Crypto::userKey(true);
    if (!key)
        return {};
    const QByteArray sealed = Crypto::seal(*key, text.toUtf8(), StoredTextPurpose);
    return QString::fromLatin1(sealed.toBase64());
}

QString DecryptText(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Strict decoding stops at the first character outside base64 instead of skipping it, so most
    // plain text ends here without the key being asked for.
    const auto sealed = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!sealed)
        return {};
    const std::optional<QByteArray> key = Crypto::userKey(false);
    if (!key)
        return {};
    const std::optional<QByteArray> plain = Crypto::unseal(*key, *sealed, StoredTextPurpose);
    return plain ? QString::fromUtf8(*plain) : QString();
}

bool IsSealedText(const QString& text)
{
    // The least size is 1 + 12 + 1 + 16 = 30 bytes, or 40 characters of base64, so a short
    // password that happens to be valid base64 does not pass. The size test also guards the read
    // of the first byte.
    const auto sealed = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The version byte, the nonce, one byte of text at least and the tag.
    return sealed && sealed.decoded.size() >= 1 + 12 + 1 + 16 && sealed.decoded.at(0) == Crypto::SealVersion;
}

QString DecryptRegisterText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    const std::optional<QByteArray> key = Crypto::userKey(false);
    // A missing key and a failed opening both become "N".
    const std::optional<QByteArray> plain = key ? Crypto::unseal(*key, bytes, RegisterPurpose) : std::nullopt;
    return plain ? QString::fromUtf8(*plain) : QStringLiteral("N");
}

QString UserKeyFaultText()
{
    Crypto::UserKeyFault fault;
    Crypto::userKey(false, &fault);
    const QString key = u'"' + Crypto::userKeyPath() + u'"';
    switch (fault.kind) {
    case Crypto::UserKeyFault::None: return {};
    case Crypto::UserKeyFault::Missing: return QStringLiteral("нет файла ключа пользователя ") + key;
    case Crypto::UserKeyFault::Damaged:
        return QStringLiteral("файл ключа пользователя ") + key + QStringLiteral(" поврежден (его размер ")
               + fault.reason + QStringLiteral(", а не 32 байта)");
    case Crypto::UserKeyFault::Unreadable:
    case Crypto::UserKeyFault::NotMade: break;
    }
    return QStringLiteral("файл ключа пользователя ") + key + QStringLiteral(" не прочитан: ") + fault.reason;
}

QByteArray EncryptRegisterText(const QString& xml)
{
    const std::optional<QByteArray> key = Crypto::userKey(true);
    // Empty bytes here mean no key, yet DecryptRegisterText reads them as an empty text and not as
    // "N", so a writer must check before saving them.
    return key ? Crypto::seal(*key, xml.toUtf8(), RegisterPurpose) : QByteArray();
}

} // namespace kvx::exchange
