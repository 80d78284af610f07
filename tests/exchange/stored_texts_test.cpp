/*
 * Seals texts with the user's key and opens them again, checking both the exact round trip and the
 * answer for input that does not open. The two kinds of sealed data fail differently: a stored
 * text gives an empty string, a register gives "N", which keeps it apart from a register that is
 * simply empty. All tests use the one key file on disk, so once it is replaced, whatever was
 * sealed earlier stays closed.
 */
#include "exchange/stored_texts.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvx;
using exchange::DecryptRegisterText;
using exchange::DecryptText;
using exchange::EncryptText;

namespace {

// Another user's key: the key file made anew.
void replaceUserKey()
{
    QFile::remove(platform::Crypto::userKeyPath());
    // A fatal assertion in a helper leaves just the helper; the calling test would go on.
    ASSERT_TRUE(platform::Crypto::userKey(true));
}

} // namespace

TEST(StoredTexts, ComeBackAsTheyWere_AndAsPrintableText)
{
    for (const QString& text : {QStringLiteral("Пароль портала №1 «секрет»"), QStringLiteral("p"),
                                QStringLiteral("  пробелы\r\nи строки  "), QString(5000, u'я')}) {
        const QString stored = EncryptText(text);
        const auto sealed = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ASSERT_TRUE(sealed) << "base64, which the settings store keeps byte for byte";
        // The one-letter sample is exempt: a single byte can turn up among sealed bytes by chance.
        if (text.size() > 3) {
            EXPECT_FALSE(sealed.decoded.contains(text.toUtf8())) << "never in the clear";
        }
        EXPECT_EQ(DecryptText(stored), text);
    }
    // Equal texts seal differently, so sealed forms cannot be compared to find equal values.
    EXPECT_NE(EncryptText(QStringLiteral("один")), EncryptText(QStringLiteral("один")));
}

TEST(StoredTexts, AnythingElseDecryptsToNothing)
{
    const QString stored = EncryptText(QStringLiteral("секрет"));
    QByteArray bytes = QByteArray::fromBase64(stored.toLatin1());
    QByteArray flipped = bytes;
    // Flipping one bit guarantees a byte different from the original, whatever it was.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x40);
    QByteArray otherVersion = bytes;
    otherVersion[0] = 2;
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"plain text", QStringLiteral("секрет")},
        {"plain base64", QStringLiteral("c2VjcmV0")},
        {"a byte changed", QString::fromLatin1(flipped.toBase64())},
        {"another version", QString::fromLatin1(otherVersion.toBase64())},
        {"cut short", stored.left(stored.size() - 4)},
        {"a register, not a stored text",
         QString::fromLatin1(exchange::EncryptRegisterText(QStringLiteral("<root/>")).toBase64())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecryptText(c.text), QString()) << c.what;
    EXPECT_EQ(EncryptText(QString()), QString());

    // The key steps come last because they make the sealed sample unreadable for good.
    replaceUserKey();
    EXPECT_EQ(DecryptText(stored), QString()) << "another key";
    QFile::remove(platform::Crypto::userKeyPath());
    EXPECT_EQ(DecryptText(stored), QString()) << "no key";
    EXPECT_FALSE(QFile::exists(platform::Crypto::userKeyPath())) << "decrypting makes no key";
    EXPECT_FALSE(EncryptText(QStringLiteral("x")).isEmpty()) << "encrypting makes one";
}

TEST(StoredTexts, RegisterTextIsEmptyForNoBytes_AndNWhenItDoesNotDecrypt)
{
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root path=\"План №1\"/>");
    const QByteArray sealed = exchange::EncryptRegisterText(xml);
    EXPECT_EQ(DecryptRegisterText(sealed), xml);
    EXPECT_EQ(DecryptRegisterText(QByteArray()), QString());
    EXPECT_EQ(DecryptRegisterText(sealed.left(sealed.size() - 1)), QStringLiteral("N"));
    // Both kinds use the same key, yet neither opens as the other.
    EXPECT_EQ(DecryptRegisterText(QByteArray::fromBase64(EncryptText(xml).toLatin1())), QStringLiteral("N"))
        << "a stored text is no register";
    EXPECT_EQ(DecryptRegisterText(xml.toUtf8()), QStringLiteral("N")) << "a register left in the clear";
}
