#pragma once
// Sending one e-mail over SMTP (libcurl). The connection is always upgraded with STARTTLS
// before anything else is said (a server that offers no STARTTLS is a failed connection, so a
// login never goes in clear), and the server's certificate and name are always checked.
// Nothing of a sending is logged.

#include <QString>
#include <QStringList>

namespace kvx::platform {

struct MailServer {
    QString host;
    int port = 25;
    QString userName;
    QString password;
    // A CA file trusted in place of the system's store (tests); checking is never switched off.
    QString caFile;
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
    ConnectionFailed, // name, connection, TLS, certificate, time limit, no STARTTLS
    LoginRefused,
    MessageRefused, // the sender, the recipient or the message refused
    AttachmentUnreadable,
    Failed, // anything else
};

struct MailResult {
    MailOutcome outcome = MailOutcome::Failed;
    QString detail; // libcurl's reason, for the caller's protocol; holds no secret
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
