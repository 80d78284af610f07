#pragma once
// The support e-mail without a window: the account of the settings store's "mail" section
// (which the settings window's "Отправка" shows), the sending through it, the checks of the
// support window's fields and the text of its message. No server, mailbox or password is built
// in: the installation may name the support mailbox and server (frame/installation.h).

#include "platform/mail.h"

#include <QString>
#include <QStringList>

namespace kvx::exchange {

// The transport's time limits; tests shorten them for a server that keeps silent.
struct SupportMailLimits {
    int connectTimeoutMs = 30000;
    int totalTimeoutMs = 120000;
};
SupportMailLimits& supportMailLimits();

// Results of `Send_Mail`. The first three values are the ones the support window tells apart
// by number; the others are this program's own.
inline constexpr int SendMailSucceeded = 0;
inline constexpr int SendMailConnectionFailed = int(0x80040213);
inline constexpr int SendMailNotTaken = int(0x80040211);
inline constexpr int SendMailLoginRefused = int(0x8004FF01);
inline constexpr int SendMailNotConfigured = int(0x8004FF02);
inline constexpr int SendMailAttachmentUnreadable = int(0x8004FF03);
inline constexpr int SendMailNoStartTls = int(0x8004FF04);
inline constexpr int SendMailCertificateName = int(0x8004FF05);
inline constexpr int SendMailCertificateUntrusted = int(0x8004FF06);
inline constexpr int SendMailTlsFailed = int(0x8004FF07);
inline constexpr int SendMailPasswordUnreadable = int(0x8004FF08);
inline constexpr int SendMailFailed = int(0x8004FFFF);

// What a result names beside its code.
struct SendMailDetail {
    QString field;  // SendMailNotConfigured: the caption of the settings field on "Отправка"
    QString fault;  // ... and what is wrong with its value; empty when it is empty
    QString server; // the host name the server's certificate was checked for
    QString reason; // OpenSSL's reason for an untrusted certificate, libcurl's for a TLS failure
};

// The captions of the mail's fields on the settings window's tab "Отправка".
inline const QString MailServerCaption = QStringLiteral("Почтовый сервер (SMTP)");
inline const QString MailLoginCaption = QStringLiteral("Логин почты");
inline const QString MailPasswordCaption = QStringLiteral("Пароль почты");
inline const QString MailSenderCaption = QStringLiteral("Адрес отправителя");
inline const QString MailRecipientCaption = QStringLiteral("Адрес технической поддержки");

// Why an address does not do as a letter's sender or recipient (one address that
// IsValidEmailAddress accepts); empty when it does.
QString mailAddressFault(const QString& address);

// The support mailbox: "mail"/"sendto", the installation's when none is stored.
QString supportRecipient();

// The mail account's password as the store holds it: sealed, as EncryptText makes it, and
// opened here. One written there by hand in clear is taken, and stored sealed in its place; a
// sealed one that no longer opens (another user key, damaged) is never taken for a password.
struct StoredMailPassword {
    enum State { None, Readable, Unreadable } state = None;
    QString text;
};
StoredMailPassword storedMailPassword();

// What a letter goes out with: the server and account, the From and To addresses.
struct SupportMailAccount {
    platform::MailServer server;
    QString from;
    QString to;
};

// The account of the "mail" settings for a letter to `mailTo`, read and checked in the order of
// the settings window's fields: the server, the login, the password, the sender ("sendfrom", or
// the login when it is an address), the recipient. SendMailSucceeded, or what is missing:
// SendMailNotConfigured with the field named, SendMailPasswordUnreadable. The defaults stand
// only for absent keys. Reads the settings store: called on the window's thread.
int readSupportMailAccount(const QString& mailTo, SupportMailAccount* account, SendMailDetail* detail = nullptr);

// Sends a plain-text message through an account read before, with the attachments in list
// order (empty entries skipped). Nothing is sent when an attachment cannot be read. Callable
// from any thread.
int sendSupportMail(const SupportMailAccount& account, const QString& mailSubject, const QString& mailText,
                    const QStringList& mailAttachment, SendMailDetail* detail = nullptr);

// Both: the account read, then the message sent through it.
int Send_Mail(const QString& mailTo, const QString& mailSubject, const QString& mailText,
              const QStringList& mailAttachment, SendMailDetail* detail = nullptr);

// The verdict on one address or several separated by ";": true and an empty reason when
// every one of them is acceptable; otherwise false and the first bad address (trimmed, in
// lower case) followed by what is wrong with it.
bool IsValidEmailAddress(const QString& strEmail, QString* sReason = nullptr);

// A required field of the support window left empty: blanks, dashes and line breaks only.
bool supportFieldEmpty(const QString& text);

// The product name and its version ("major.minor.revision"), the default subject.
QString supportProgramText();

// The message's text from the window's fields (name, login, address, text), lines joined by
// CR LF.
QString supportMessageText(const QString& name, const QString& login, const QString& email, const QString& text);

} // namespace kvx::exchange
