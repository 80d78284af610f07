#pragma once
// A loopback SMTP server for the mail tests (tests/support/smtp_server.py on aiosmtpd):
// STARTTLS required with a certificate from a CA the test makes (for "localhost" unless the
// test names another), which the program trusts through SSL_CERT_FILE; AUTH against
// one account, every message taken kept as a file in the server's folder. Started by the
// test, stopped when the object goes.

#include "support/crypto_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace kvx::test {

// A CA and a server's certificate signed by it; empty paths when openssl failed.
struct TestCa {
    QString caCertificate;
    QString serverCertificate;
    QString serverKey;
};

// The CA "Test CA <name>" and its certificate for the server `host`, in files named after `name`.
inline TestCa makeTestCa(const QString& folder, const QString& name, const QString& host = QStringLiteral("localhost"))
{
    const QString base = folder + u'/' + name;
    TestCa ca{base + QStringLiteral("-ca.pem"), base + QStringLiteral("-server.pem"),
              base + QStringLiteral("-server.key")};
    const QString caKey = base + QStringLiteral("-ca.key");
    const QString request = base + QStringLiteral("-server.csr");
    const QString extensions = base + QStringLiteral("-server.ext");
    QFile ext(extensions);
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=DNS:" + host.toLatin1() + "\nbasicConstraints=CA:FALSE\n");
    ext.close();
    const bool ok =
        runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey,
                    QStringLiteral("-out"), ca.caCertificate, QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-subj"), QStringLiteral("/CN=Test CA ") + name})
        && runOpenssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), ca.serverKey, QStringLiteral("-out"),
                       request, QStringLiteral("-subj"), QStringLiteral("/CN=") + host})
        && runOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                       QStringLiteral("-CA"), ca.caCertificate, QStringLiteral("-CAkey"), caKey,
                       QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), ca.serverCertificate,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), extensions});
    return ok ? ca : TestCa{};
}

// A Python with aiosmtpd: the system's own first (another on PATH may lack the module).
inline QString smtpPython()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// The CA file the program trusts beside the system's, as a user names it (SSL_CERT_FILE).
inline void trustCaFile(const QString& file)
{
    qputenv("SSL_CERT_FILE", QFile::encodeName(file));
}

class SmtpTestServer {
public:
    // mode: "ok", "refuse-rcpt", "refuse-data", "refuse-auth", "no-starttls", "silent".
    SmtpTestServer(const QString& mode, const TestCa& ca, const QString& user, const QString& password)
        : folder_(freshFolder(QStringLiteral("smtp")))
    {
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_->start(smtpPython(), {sourceDir() + QStringLiteral("/tests/support/smtp_server.py"), mode, folder_,
                                       ca.serverCertificate, ca.serverKey, user, password});
        while (process_->waitForReadyRead(15000)) {
            const QString line = QString::fromUtf8(process_->readLine()).trimmed();
            if (line.startsWith(QStringLiteral("READY "))) {
                port_ = line.mid(6).toInt();
                break;
            }
        }
    }
    ~SmtpTestServer() { stop(); }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    void stop()
    {
        if (!process_ || process_->state() == QProcess::NotRunning)
            return;
        process_->closeWriteChannel();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "localhost:port", as the "smtpserver" setting names it.
    QString address() const { return QStringLiteral("localhost:%1").arg(port_); }
    // The messages taken, oldest first, as the server received them.
    QList<QByteArray> messages() const
    {
        QList<QByteArray> out;
        for (int i = 1;; ++i) {
            QFile f(folder_ + QStringLiteral("/message-%1.eml").arg(i));
            if (!f.open(QIODevice::ReadOnly))
                return out;
            out << f.readAll();
        }
    }
    // What reached the server: "connect", "auth", "from ...", "to ...", one a line.
    QStringList events() const
    {
        QFile f(folder_ + QStringLiteral("/events"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString folder_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
};

} // namespace kvx::test
