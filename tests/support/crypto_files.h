#pragma once
// Keys, certificates, PKCS#12 files and CMS enveloped messages made by the openssl program
// (with the GOST engine for GOST keys) for the tests of decryption and signing: self-signed
// keys, and signers issued by a test CA. Made fresh in the test's own folder; nothing comes
// from elsewhere.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvx::test {

enum class KeyKind { Rsa, Gost2012, Gost2012_512 };

struct TestKey {
    KeyKind kind = KeyKind::Rsa;
    QString commonName;
    QString certificate; // PEM
    QString privateKey;  // PEM, not encrypted
    QString pkcs12;      // the two under `password`
    QString password;
};

// Runs openssl with the arguments; false (with its output in `log`) when it fails.
inline bool runOpenssl(const QStringList& arguments, QString* log = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (log)
        *log = QString::fromUtf8(p.readAll());
    return ok;
}

// After the key and certificate were made (`made`): their PKCS#12 file under the key's
// password (`pkcs12Options` added to "openssl pkcs12 -export": "-iter 1" for a file quick to
// open), and the paths kept in `k` when all went well.
inline void completeTestKey(TestKey& k, bool made, const QStringList& engine, const QString& key,
                            const QString& certificate, const QString& pkcs12, const QStringList& pkcs12Options = {})
{
    const bool ok = made
                    && runOpenssl(QStringList{QStringLiteral("pkcs12")} + engine
                                  + QStringList{QStringLiteral("-export"), QStringLiteral("-inkey"), key,
                                                QStringLiteral("-in"), certificate, QStringLiteral("-out"), pkcs12,
                                                QStringLiteral("-passout"), QStringLiteral("pass:") + k.password}
                                  + pkcs12Options);
    if (ok) {
        k.certificate = certificate;
        k.privateKey = key;
        k.pkcs12 = pkcs12;
    }
}

// A self-signed certificate for `commonName` with its key, and the PKCS#12 file of both, in
// `folder` under files named after `name`. Empty paths when openssl failed.
inline TestKey makeTestKey(KeyKind kind, const QString& folder, const QString& name, const QString& commonName,
                           const QString& password, const QStringList& pkcs12Options = {})
{
    TestKey k;
    k.kind = kind;
    k.commonName = commonName;
    k.password = password;
    const QString base = folder + u'/' + name;
    const QString key = base + QStringLiteral(".key.pem");
    const QString certificate = base + QStringLiteral(".crt.pem");
    const QString pkcs12 = base + QStringLiteral(".p12");
    const QString subject = QStringLiteral("/CN=") + commonName + QStringLiteral("/O=Тест");
    QStringList engine;
    bool ok = false;
    if (kind == KeyKind::Gost2012) {
        engine = {QStringLiteral("-engine"), QStringLiteral("gost")};
        ok = runOpenssl(QStringList{QStringLiteral("genpkey")} + engine
                        + QStringList{QStringLiteral("-algorithm"), QStringLiteral("gost2012_256"),
                                      QStringLiteral("-pkeyopt"), QStringLiteral("paramset:A"), QStringLiteral("-out"),
                                      key})
             && runOpenssl(QStringList{QStringLiteral("req")} + engine
                           + QStringList{QStringLiteral("-new"), QStringLiteral("-x509"), QStringLiteral("-utf8"),
                                         QStringLiteral("-key"), key, QStringLiteral("-subj"), subject,
                                         QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-out"),
                                         certificate});
    } else {
        ok = runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-utf8"),
                         QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                         QStringLiteral("-keyout"), key, QStringLiteral("-subj"), subject, QStringLiteral("-days"),
                         QStringLiteral("30"), QStringLiteral("-out"), certificate});
    }
    completeTestKey(k, ok, engine, key, certificate, pkcs12, pkcs12Options);
    return k;
}

// The file enveloped (CMS, DER) for the recipient with the content cipher named as openssl
// names it ("kuznyechik-ctr-acpkm"); by default GOST 28147-89 for a GOST key, AES-256 for RSA.
inline bool envelopeFile(const QString& input, const QString& output, const TestKey& recipient,
                         const QString& cipher = {})
{
    QStringList args{QStringLiteral("cms")};
    const bool gost = recipient.kind == KeyKind::Gost2012;
    if (gost)
        args << QStringLiteral("-engine") << QStringLiteral("gost");
    args << u'-' + (!cipher.isEmpty() ? cipher : gost ? QStringLiteral("gost89") : QStringLiteral("aes256"));
    args << QStringLiteral("-encrypt") << QStringLiteral("-binary") << QStringLiteral("-outform")
         << QStringLiteral("DER") << QStringLiteral("-in") << input << QStringLiteral("-out") << output
         << recipient.certificate;
    return runOpenssl(args);
}

// The usual three: an RSA and a GOST recipient, and another RSA key that is no recipient.
struct TestKeys {
    TestKey rsa, gost, other;
};
inline TestKeys makeTestKeys(const QString& folder)
{
    return {makeTestKey(KeyKind::Rsa, folder, QStringLiteral("rsa"), QStringLiteral("Иванов Иван"),
                        QStringLiteral("пароль")),
            makeTestKey(KeyKind::Gost2012, folder, QStringLiteral("gost"), QStringLiteral("Сидорова Анна"),
                        QStringLiteral("гост-2012")),
            makeTestKey(KeyKind::Rsa, folder, QStringLiteral("other"), QStringLiteral("Другой получатель"),
                        QStringLiteral("другой"))};
}

// openssl's arguments that make a new key of the kind.
inline QStringList newKeyArguments(KeyKind kind, const QString& keyFile)
{
    if (kind == KeyKind::Rsa)
        return {QStringLiteral("genpkey"),
                QStringLiteral("-algorithm"),
                QStringLiteral("RSA"),
                QStringLiteral("-pkeyopt"),
                QStringLiteral("rsa_keygen_bits:2048"),
                QStringLiteral("-out"),
                keyFile};
    return {QStringLiteral("genpkey"),
            QStringLiteral("-engine"),
            QStringLiteral("gost"),
            QStringLiteral("-algorithm"),
            kind == KeyKind::Gost2012 ? QStringLiteral("gost2012_256") : QStringLiteral("gost2012_512"),
            QStringLiteral("-pkeyopt"),
            QStringLiteral("paramset:A"),
            QStringLiteral("-out"),
            keyFile};
}

// A test CA (RSA, self-signed, for signing certificates) in `folder`.
inline TestKey makeSigningCa(const QString& folder, const QString& commonName = QStringLiteral("Тестовый УЦ"))
{
    TestKey ca;
    ca.commonName = commonName;
    const QString key = folder + QStringLiteral("/ca.key.pem");
    const QString certificate = folder + QStringLiteral("/ca.crt.pem");
    if (runOpenssl(newKeyArguments(KeyKind::Rsa, key))
        && runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-utf8"), QStringLiteral("-key"),
                       key, QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName, QStringLiteral("-days"),
                       QStringLiteral("60"), QStringLiteral("-addext"),
                       QStringLiteral("keyUsage=critical,keyCertSign,cRLSign"), QStringLiteral("-out"), certificate})) {
        ca.certificate = certificate;
        ca.privateKey = key;
    }
    return ca;
}

// A signer's key, its certificate issued by `ca` and their PKCS#12 file. `subject` as openssl
// takes it ("/CN=.../SNILS=..."); `keyUsage` the extension's value; `days` below 0 gives a
// certificate that ended before today.
inline TestKey issueTestKey(const TestKey& ca, KeyKind kind, const QString& folder, const QString& name,
                            const QString& subject, const QString& password,
                            const QString& keyUsage = QStringLiteral("critical,digitalSignature,nonRepudiation"),
                            int days = 30)
{
    TestKey k;
    k.kind = kind;
    k.password = password;
    const QString base = folder + u'/' + name;
    const QString key = base + QStringLiteral(".key.pem");
    const QString request = base + QStringLiteral(".csr.pem");
    const QString certificate = base + QStringLiteral(".crt.pem");
    const QString extensions = base + QStringLiteral(".ext");
    const QString pkcs12 = base + QStringLiteral(".p12");
    QFile ext(extensions);
    if (!ext.open(QIODevice::WriteOnly))
        return k;
    ext.write(("basicConstraints=CA:FALSE\nkeyUsage=" + keyUsage + QStringLiteral("\n")).toUtf8());
    ext.close();
    const QStringList engine =
        kind == KeyKind::Rsa ? QStringList() : QStringList{QStringLiteral("-engine"), QStringLiteral("gost")};
    const bool ok =
        runOpenssl(newKeyArguments(kind, key))
        && runOpenssl(QStringList{QStringLiteral("req")} + engine
                      + QStringList{QStringLiteral("-new"), QStringLiteral("-utf8"), QStringLiteral("-key"), key,
                                    QStringLiteral("-subj"), subject, QStringLiteral("-out"), request})
        && runOpenssl(QStringList{QStringLiteral("x509")} + engine
                      + QStringList{QStringLiteral("-req"), QStringLiteral("-in"), request, QStringLiteral("-CA"),
                                    ca.certificate, QStringLiteral("-CAkey"), ca.privateKey,
                                    QStringLiteral("-set_serial"), QString::number(qHash(name) % 1000000 + 2),
                                    QStringLiteral("-days"), QString::number(days), QStringLiteral("-extfile"),
                                    extensions, QStringLiteral("-out"), certificate});
    completeTestKey(k, ok, engine, key, certificate, pkcs12);
    return k;
}

// Whether openssl accepts `signature` as the detached signature of `file` by a signer of `ca`.
inline bool opensslVerifies(const QString& file, const QString& signature, const TestKey& ca, QString* log = nullptr)
{
    return runOpenssl({QStringLiteral("cms"), QStringLiteral("-engine"), QStringLiteral("gost"),
                       QStringLiteral("-verify"), QStringLiteral("-binary"), QStringLiteral("-inform"),
                       QStringLiteral("DER"), QStringLiteral("-in"), signature, QStringLiteral("-content"), file,
                       QStringLiteral("-CAfile"), ca.certificate, QStringLiteral("-out"), QStringLiteral("/dev/null")},
                      log);
}

} // namespace kvx::test
