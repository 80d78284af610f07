/*
 * Checks sealing with a 32-byte key, the user's key file, opening PKCS#12 keys and decrypting CMS
 * messages. The PKCS#12 and message tests share one set of generated keys, read again from their
 * files on each load. The user-key tests work on the key file in the settings folder and delete it
 * before and after, so they must not run side by side on one folder. A refusal shows as an empty
 * optional or a null object, with the cause in an out parameter where one is passed.
 */
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace kvx;
using platform::Crypto;
using platform::EnvelopedMessage;
using platform::PersonalKey;

namespace {

mode_t modeOf(const QString& path)
{
    // Zeroed first, so a failed stat yields mode 0 and the comparison with 0600 fails instead of
    // reading garbage.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// The keys of the run, made once.
const test::TestKeys& keys()
{
    static const test::TestKeys k = test::makeTestKeys(test::freshFolder(QStringLiteral("keys")));
    return k;
}

PersonalKey load(const test::TestKey& k)
{
    // The key file must be readable, as the optional bytes are dereferenced directly.
    return PersonalKey::fromPkcs12(*platform::Files().readBytes(k.pkcs12), k.password);
}

} // namespace

TEST(Crypto, SealedTextOpensOnlyWhole_WithItsKeyAndPurpose)
{
    const QByteArray key = Crypto::randomBytes(32);
    const QByteArray plain = QStringLiteral("пароль портала").toUtf8();
    const QByteArray sealed = Crypto::seal(key, plain, "one");
    // Version byte, 12-byte nonce, text, 16-byte tag. The text is 13 Cyrillic letters of two bytes
    // and a space, 27 bytes, so the whole is 56.
    ASSERT_EQ(sealed.size(), 1 + 12 + plain.size() + 16);
    EXPECT_EQ(sealed[0], Crypto::SealVersion);
    EXPECT_EQ(Crypto::unseal(key, sealed, "one"), plain);
    EXPECT_NE(Crypto::seal(key, plain, "one"), sealed) << "a fresh nonce each time";
    // An empty text is still a result: the optional holds an empty array, which differs from the
    // nullopt of a refusal.
    EXPECT_EQ(Crypto::unseal(key, Crypto::seal(key, {}, "one"), "one"), QByteArray());

    auto changedAt = [&](qsizetype i) {
        QByteArray b = sealed;
        b[i] = char(b[i] ^ 0x01);
        return b;
    };
    // Each row departs from the successful call above in one respect. With 56 bytes sealed, index
    // 0 is the version, 5 lies in the nonce (1 to 12), 14 in the text (13 to 39) and 55 in the tag
    // (40 to 55). The 20-byte row is below the 29 bytes that an empty text takes.
    const struct {
        const char* what;
        QByteArray key;
        QByteArray sealed;
        QByteArrayView purpose;
    } refused[] = {
        {"another key", Crypto::randomBytes(32), sealed, "one"},
        {"another purpose", key, sealed, "two"},
        {"another version", key, changedAt(0), "one"},
        {"nonce changed", key, changedAt(5), "one"},
        {"text changed", key, changedAt(14), "one"},
        {"tag changed", key, changedAt(sealed.size() - 1), "one"},
        {"cut short", key, sealed.left(sealed.size() - 1), "one"},
        {"too short for a tag", key, sealed.left(20), "one"},
        {"a key of another length", key.left(16), sealed, "one"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(Crypto::unseal(c.key, c.sealed, c.purpose), std::nullopt) << c.what;
}

TEST(Crypto, UserKeyIsMadeOnce_OwnerOnly_AndNeverReplaced)
{
    const QString path = Crypto::userKeyPath();
    QFile::remove(path);
    EXPECT_EQ(Crypto::userKey(false), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path)) << "reading makes no key";

    const std::optional<QByteArray> key = Crypto::userKey(true);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 32);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(Crypto::userKey(true), key);
    EXPECT_EQ(Crypto::userKey(false), key);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(platform::SettingsStore::folder()).absoluteFilePath());

    ::chmod(QFile::encodeName(path).constData(), 0644);
    // Loading still succeeds with the wider mode and narrows it back to 0600 as a side effect.
    EXPECT_EQ(Crypto::userKey(false), key);
    EXPECT_EQ(modeOf(path), 0600u) << "the file is the user's alone again";

    // A damaged key is no key, and is left for the user to see.
    ASSERT_TRUE(platform::Files().writeBytesAtomically(path, "short"));
    // Permission to create covers an absent file, not one of the wrong size.
    EXPECT_EQ(Crypto::userKey(true), std::nullopt);
    EXPECT_EQ(platform::Files().readBytes(path), QByteArray("short"));
    QFile::remove(path);
}

// Why there is no key: none, one that cannot be read, one of another size.
TEST(Crypto, UserKeyFaultTellsAMissingAnUnreadableAndADamagedKeyApart)
{
    const QString path = Crypto::userKeyPath();
    using Fault = Crypto::UserKeyFault;
    // The reason is empty for a missing key, a phrase for a folder and the actual byte count for a
    // damaged one. Sizes 5 and 33 stand on both sides of the valid 32.
    const struct {
        const char* what;
        std::function<void()> make;
        Fault::Kind kind;
        QString reason;
    } cases[] = {
        {"missing", [&] { QFile::remove(path); }, Fault::Missing, {}},
        {"a folder in its place", [&] { QDir().mkpath(path); }, Fault::Unreadable,
         QStringLiteral("это папка, а не файл")},
        {"5 bytes", [&] { platform::Files().writeBytesAtomically(path, "short"); }, Fault::Damaged,
         QStringLiteral("5")},
        {"33 bytes", [&] { platform::Files().writeBytesAtomically(path, QByteArray(33, 'k')); }, Fault::Damaged,
         QStringLiteral("33")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left: remove deletes a file but not a folder, which
        // removeRecursively takes.
        QFile::remove(path);
        QDir(path).removeRecursively();
        c.make();
        Fault fault;
        EXPECT_EQ(Crypto::userKey(false, &fault), std::nullopt);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.reason, c.reason);
        if (c.kind != Fault::Missing) {
            EXPECT_EQ(Crypto::userKey(true, &fault), std::nullopt) << "never replaced";
            EXPECT_EQ(fault.kind, c.kind);
        }
    }
    // The last case left 33 bytes here, which would block making a key.
    QFile::remove(path);
    // Starts with a stale fault, so None proves that success resets it.
    Fault fault{Fault::Damaged, QStringLiteral("x")};
    ASSERT_TRUE(Crypto::userKey(true, &fault));
    EXPECT_EQ(fault.kind, Fault::None);
    QFile::remove(path);
}

TEST(PersonalKey, OpensAPkcs12FileWithItsPasswordOnly)
{
    const test::TestKey& k = keys().rsa;
    ASSERT_FALSE(k.pkcs12.isEmpty());
    const QByteArray bytes = *platform::Files().readBytes(k.pkcs12);
    // A null password counts as a wrong one, while a file cut in half is reported as no PKCS#12 at
    // all even with the right password.
    const struct {
        QByteArray bytes;
        QString password;
        PersonalKey::Failure failure;
    } cases[] = {
        {bytes, k.password, PersonalKey::Failure::None},
        {bytes, QStringLiteral("не тот"), PersonalKey::Failure::WrongPassword},
        {bytes, QString(), PersonalKey::Failure::WrongPassword},
        {"not a key file", k.password, PersonalKey::Failure::NotPkcs12},
        {bytes.left(bytes.size() / 2), k.password, PersonalKey::Failure::NotPkcs12},
    };
    for (const auto& c : cases) {
        PersonalKey::Failure failure = PersonalKey::Failure::None;
        const PersonalKey key = PersonalKey::fromPkcs12(c.bytes, c.password, &failure);
        EXPECT_EQ(failure, c.failure) << c.password.toStdString();
        EXPECT_EQ(key.isNull(), c.failure != PersonalKey::Failure::None);
    }
    EXPECT_EQ(load(k).subjectName(), QStringLiteral("Иванов Иван"));
    EXPECT_EQ(load(keys().gost).subjectName(), QStringLiteral("Сидорова Анна"));
}

// DER, PEM and base64 of one message; decrypted by its recipient only, RSA and GOST alike
// (GOST 28147-89 and Kuznyechik content).
TEST(EnvelopedMessage, DecryptsForItsRecipientInEveryEncoding)
{
    ASSERT_TRUE(Crypto::gostAvailable()) << "the GOST engine (libengine-gost-openssl) is not installed";
    const QString folder = test::freshFolder(QStringLiteral("envelopes"));
    QByteArray content(3000, '\0');
    // The cast keeps the low byte, so i = 37 gives 259 - 256 = 3. As 7 is odd, each 256 bytes in a
    // row hold every value once, zero included.
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    ASSERT_TRUE(platform::Files().writeBytesAtomically(folder + QStringLiteral("/plain.bin"), content));
    const PersonalKey other = load(keys().other);
    const std::pair<const test::TestKey*, QString> messages[] = {
        {&keys().rsa, QString()}, {&keys().gost, QString()}, {&keys().gost, QStringLiteral("kuznyechik-ctr-acpkm")}};
    for (const auto& [k, cipher] : messages) {
        SCOPED_TRACE((k->commonName + u' ' + cipher).toStdString());
        // The cipher in the name keeps the two GOST messages apart; the one with no cipher is read
        // again below.
        const QString enc = folder + u'/' + k->commonName + cipher + QStringLiteral(".enc");
        ASSERT_TRUE(test::envelopeFile(folder + QStringLiteral("/plain.bin"), enc, *k, cipher));
        const QByteArray der = *platform::Files().readBytes(enc);
        const QByteArray pem = "-----BEGIN CMS-----\n" + der.toBase64() + "\n-----END CMS-----\n";
        QByteArray base64 = der.toBase64();
        base64.insert(40, "\r\n ");
        const PersonalKey own = load(*k);
        for (const QByteArray& form : {der, pem, base64}) {
            const EnvelopedMessage m = EnvelopedMessage::parse(form);
            ASSERT_FALSE(m.isNull());
            EXPECT_TRUE(m.isAddressedTo(own));
            EXPECT_FALSE(m.isAddressedTo(other));
            EXPECT_EQ(m.hasGostRecipient(), k->kind == test::KeyKind::Gost2012);
            EXPECT_EQ(m.decrypt(own), content);
            EXPECT_EQ(m.decrypt(own), content) << "a message decrypts more than once";
            platform::CryptoError e;
            EXPECT_EQ(m.decrypt(other, &e), std::nullopt);
            EXPECT_LT(e.number, 0);
            EXPECT_FALSE(e.reason.isEmpty());
        }
    }
    // The GOST engine would read a broken parameter set of its content cipher as nothing and
    // crash: such a message is refused before it gets there.
    const QByteArray gost =
        *platform::Files().readBytes(folder + u'/' + keys().gost.commonName + QStringLiteral(".enc"));
    const QByteArray paramSet = QByteArray::fromHex("06092a8503070102050101"); // the TC26 parameter set
    // Without a match lastIndexOf would give -1, no valid index to write to.
    ASSERT_TRUE(gost.contains(paramSet));
    QByteArray broken = gost;
    broken[broken.lastIndexOf(paramSet)] = 0x6e; // the content cipher's, after the recipients
    // The last item gives its length because it ends in a zero byte, at which a C string would
    // stop after 4 bytes.
    for (const QByteArray& junk :
         {broken, QByteArray(), QByteArray("plain text"), QByteArray("\x30\x03\x02\x01\x00", 5)}) {
        platform::CryptoError e;
        EXPECT_TRUE(EnvelopedMessage::parse(junk, &e).isNull());
        EXPECT_LT(e.number, 0);
    }
}
