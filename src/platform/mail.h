#pragma once
// Sending one e-mail over SMTP (libcurl). The connection is always upgraded with STARTTLS
// before anything else is said (a server that offers no STARTTLS is refused, so a login never
// goes in clear), and the server's certificate and name are always checked against the roots
// libcurl trusts and those OpenSSL's default paths name (SSL_CERT_FILE, SSL_CERT_DIR), the
// same roots the signature check trusts. Nothing of a sending is logged.

#include <QString>
#include <QStringList>

namespace kvx::platform {

struct MailServer {
    QString host;
    int port = 25;
    QString userName;
    QString password;
    int connectTimeoutMs = 30000;
    int totalTimeoutMs = 120000;
};

struct MailMessage {
    QString from;
    QString to;
    QString subject;
    QString text;            // plain text, sent as UTF-8
    QStringList attachments; // file paths, attached in this order under their file names
};

enum class MailOutcome {
    Sent,
    ConnectionFailed,     // no connection made: name not found, refused, no answer in time
    NoStartTls,           // the server offers no STARTTLS
    CertificateName,      // the server's certificate is for another name
    CertificateUntrusted, // its chain ends at no trusted root, or has expired
    TlsFailed,            // the encrypted connection failed otherwise
    LoginRefused,
    MessageRefused, // the sender, the recipient or the message refused
    AttachmentUnreadable,
    Failed, // anything else
};

struct MailResult {
    MailOutcome outcome = MailOutcome::Failed;
    QString detail; // libcurl's reason, for the caller's protocol; holds no secret
    // OpenSSL's reason for an untrusted certificate ("certificate has expired"), else empty.
    QString certificateReason;
};

// "host" or "host:port"; the port is `defaultPort` without one. False for an empty host or a
// port that is no number from 1 to 65535.
bool parseMailServer(const QString& text, int defaultPort, QString* host, int* port);

// Sends the message; blocks until the server took it or the sending failed. Callable from
// any thread. Every attachment is checked readable before connecting.
MailResult sendMail(const MailServer& server, const MailMessage& message);

// The header value of a text in RFC 2047 encoded words (UTF-8, base64), folded; the text
// as it is when it is printable ASCII.
QByteArray encodedHeaderText(const QString& text);

} // namespace kvx::platform
