// Detached signatures of files made and checked by the crypto layer, against openssl's own
// check: each kind of key, the digest of its kind, the signer's details, changed bytes.

#include "platform/crypto.h"
#include "platform/files.h"
#include "signing_keys.h"
#include "support/texts.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace kvx;
using platform::Files;
using platform::FileSignature;
using platform::PersonalKey;

namespace {

PersonalKey keyOf(const test::TestKey& k)
{
    return PersonalKey::fromPkcs12(Files().readBytes(k.pkcs12).value_or(QByteArray()), k.password);
}

QString someFile(const QString& name, int size = 5000)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + (i >> 5));
    const QString path = test::freshFolder(QStringLiteral("signed")) + u'/' + name;
    Files().writeBytesAtomically(path, bytes);
    return path;
}

QString printed(const QString& signature)
{
    QString log;
    test::runOpenssl({QStringLiteral("cms"), QStringLiteral("-engine"), QStringLiteral("gost"),
                      QStringLiteral("-cmsout"), QStringLiteral("-print"), QStringLiteral("-inform"),
                      QStringLiteral("DER"), QStringLiteral("-in"), signature, QStringLiteral("-noout")},
                     &log);
    return log;
}

} // namespace

TEST(FileSignatures, EachKindOfKeySignsWithItsDigestAndOpensslAccepts)
{
    struct Case {
        const test::TestKey* key;
        const char* digest; // the digest algorithm's OID
        const char* snils;
        const char* inn;
        const char* ogrn;
    };
    const test::Signers& s = test::signers();
    const Case cases[] = {
        {&s.gost256, "1.2.643.7.1.1.2.2", "12345678901", "500100732259", ""},
        {&s.gost512, "1.2.643.7.1.1.2.3", "", "6501000001", "1026500000001"},
        {&s.rsa, "2.16.840.1.101.3.4.2.1", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key->commonName.toStdString());
        const PersonalKey key = keyOf(*c.key);
        ASSERT_FALSE(key.isNull());
        const QString file = someFile(S("план.xml"));
        // The signing time is whole seconds of the coarse clock, which may lag the precise one.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
        const std::optional<QByteArray> signature = FileSignature::sign(key, file);
        ASSERT_TRUE(signature);
        const QString sig = file + QStringLiteral(".sig");
        ASSERT_TRUE(Files().writeBytesAtomically(sig, *signature));
        QString log;
        EXPECT_TRUE(test::opensslVerifies(file, sig, s.ca, &log)) << log.toStdString();
        const QString structure = printed(sig);
        const qsizetype digests = structure.indexOf(QLatin1String("digestAlgorithms:"));
        const QString digest = structure.mid(digests, structure.indexOf(QLatin1String("encapContentInfo")) - digests);
        EXPECT_TRUE(digest.contains(u'(' + QLatin1String(c.digest) + u')')) << digest.toStdString();
        EXPECT_TRUE(structure.contains(QLatin1String("signingTime"))) << structure.toStdString();

        const platform::SignatureCheck trusted = FileSignature::check(*signature, file, {s.ca.certificate});
        EXPECT_TRUE(trusted.signature);
        EXPECT_TRUE(trusted.valid) << trusted.reason.toStdString();
        EXPECT_TRUE(trusted.trusted) << trusted.trustReason.toStdString();
        EXPECT_EQ(trusted.signer.commonName, c.key->commonName);
        EXPECT_EQ(trusted.signer.snils, QString::fromLatin1(c.snils));
        EXPECT_EQ(trusted.signer.inn, QString::fromLatin1(c.inn));
        EXPECT_EQ(trusted.signer.ogrn, QString::fromLatin1(c.ogrn));
        EXPECT_EQ(trusted.signer.issuer, QStringLiteral("CN = Тестовый УЦ"));
        EXPECT_GE(trusted.signingTime, before);
        EXPECT_LE(trusted.signingTime, QDateTime::currentDateTimeUtc().addSecs(1));
        EXPECT_TRUE(trusted.signer.validAt(QDateTime::currentDateTimeUtc()));

        // The CA not among the trusted: valid, but no chain.
        const platform::SignatureCheck alone = FileSignature::check(*signature, file);
        EXPECT_TRUE(alone.valid);
        EXPECT_FALSE(alone.trusted);
        EXPECT_EQ(alone.trustReason, platform::certificateVerifyText(20)); // the issuer not found
    }
}

// Each way a chain fails has its own sentence in the user's words.
TEST(FileSignatures, EveryVerifyCodeHasItsOwnText)
{
    const std::pair<int, const char*> codes[] = {
        {18, "сертификат самоподписанный и не входит в число доверенных"},
        {19, "корневой сертификат цепочки самоподписанный и не входит в число доверенных"},
        {20, "издатель сертификата неизвестен: его сертификат не найден среди доверенных"},
        {10, "срок действия сертификата истек"},
        {9, "срок действия сертификата еще не начался"},
        {23, "сертификат отозван"},
        {9999, "сертификат не прошел проверку (код 9999)"},
    };
    for (const auto& [code, text] : codes)
        EXPECT_EQ(platform::certificateVerifyText(code), QString::fromUtf8(text)) << code;
}

TEST(FileSignatures, AChangedByteOfTheFileOrOfTheSignatureIsNeverValid)
{
    const test::Signers& s = test::signers();
    const QString file = someFile(S("приложение.pdf"));
    const QByteArray original = Files().readBytes(file).value();
    const QByteArray signature = FileSignature::sign(keyOf(s.gost256), file).value();
    ASSERT_TRUE(FileSignature::check(signature, file, {s.ca.certificate}).valid);

    QByteArray changed = original;
    changed[2500] = char(changed[2500] ^ 1);
    Files().writeBytesAtomically(file, changed);
    const platform::SignatureCheck onChanged = FileSignature::check(signature, file, {s.ca.certificate});
    EXPECT_TRUE(onChanged.signature);
    EXPECT_FALSE(onChanged.valid);
    EXPECT_TRUE(onChanged.contentChanged);
    EXPECT_EQ(onChanged.signer.snils, S("12345678901")); // the signer is still told
    Files().writeBytesAtomically(file, original);

    // A byte of each part: the header, the certificate, the signed attributes, the signature value.
    for (const qsizetype at : {qsizetype(1), signature.size() / 3, signature.size() - 120, signature.size() - 10}) {
        QByteArray damaged = signature;
        damaged[at] = char(damaged[at] ^ 0x20);
        const platform::SignatureCheck c = FileSignature::check(damaged, file, {s.ca.certificate});
        EXPECT_FALSE(c.valid) << at;
        EXPECT_FALSE(c.contentChanged) << at;
    }
    for (const QByteArray& foreign : {QByteArray(), QByteArray("not a signature"), signature.left(signature.size() / 2),
                                      signature + QByteArray("\0", 1)}) {
        const platform::SignatureCheck c = FileSignature::check(foreign, file);
        EXPECT_FALSE(c.valid);
        EXPECT_FALSE(c.signature);
    }
    // Another file's signature.
    const QString other = someFile(S("другой.pdf"), 4000);
    EXPECT_FALSE(FileSignature::check(signature, other).valid);
}

TEST(FileSignatures, CertificateDetailsTellDatesAndUsage)
{
    const test::Signers& s = test::signers();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const platform::CertificateDetails good = keyOf(s.rsa).certificate();
    EXPECT_TRUE(good.validAt(now));
    EXPECT_TRUE(good.digitalSignature);
    EXPECT_EQ(good.notBefore.daysTo(good.notAfter), 30);
    const platform::CertificateDetails expired = keyOf(s.expired).certificate();
    EXPECT_FALSE(expired.validAt(now));
    EXPECT_LT(expired.notAfter, now);
    const platform::CertificateDetails encryption = keyOf(s.noSigning).certificate();
    EXPECT_TRUE(encryption.validAt(now));
    EXPECT_FALSE(encryption.digitalSignature);
    EXPECT_EQ(encryption.commonName, S("Только шифрование"));
}
