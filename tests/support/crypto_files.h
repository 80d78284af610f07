#pragma once
// Keys, certificates, PKCS#12 files and CMS enveloped messages made by the openssl program
// (with the GOST engine for GOST keys) for the tests of decryption. Made fresh in the
// test's own folder; nothing comes from elsewhere.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvx::test {

enum class KeyKind { Rsa, Gost2012 };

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

// A self-signed certificate for `commonName` with its key, and the PKCS#12 file of both, in
// `folder` under files named after `name`. Empty paths when openssl failed.
inline TestKey makeTestKey(KeyKind kind, const QString& folder, const QString& name, const QString& commonName,
                           const QString& password)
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
    ok = ok
         && runOpenssl(QStringList{QStringLiteral("pkcs12")} + engine
                       + QStringList{QStringLiteral("-export"), QStringLiteral("-inkey"), key, QStringLiteral("-in"),
                                     certificate, QStringLiteral("-out"), pkcs12, QStringLiteral("-passout"),
                                     QStringLiteral("pass:") + password});
    if (ok) {
        k.certificate = certificate;
        k.privateKey = key;
        k.pkcs12 = pkcs12;
    }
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

} // namespace kvx::test
