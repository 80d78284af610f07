#pragma once
// The support e-mail without a window: the build's support addresses, the sending through the
// account of the settings store's "mail" section, the checks of the support window's fields
// and the text of its message.

#include <QString>
#include <QStringList>

namespace kvx::exchange {

// Values fixed when the program is built (CMake cache values, empty by default). Tests set
// them, and the transport's limits and trusted CA, for a server of their own.
struct SupportMailBuild {
    QString recipient;     // `SupportMailRecipient`: the support mailbox
    QString sender;        // `SupportMailSender`: the From address, the default login
    QString serverDefault; // `SupportSmtpServerDefault`: "host" or "host:port"
    QString siteAddress;   // the maker's site named on the support window
    QString caFile;        // a CA trusted in place of the system's (tests only)
    int connectTimeoutMs = 30000;
    int totalTimeoutMs = 120000;
};
SupportMailBuild& supportMailBuild();

// Results of `Send_Mail`. The first three values are the ones the support window tells apart
// by number; the others are this program's own.
inline constexpr int SendMailSucceeded = 0;
inline constexpr int SendMailConnectionFailed = int(0x80040213);
inline constexpr int SendMailNotTaken = int(0x80040211);
inline constexpr int SendMailLoginRefused = int(0x8004FF01);
inline constexpr int SendMailNotConfigured = int(0x8004FF02);
inline constexpr int SendMailAttachmentUnreadable = int(0x8004FF03);
inline constexpr int SendMailFailed = int(0x8004FFFF);

// Sends a plain-text message from the build's sender to `mailTo` with the attachments in
// list order (empty entries skipped), through the server and account of the "mail" settings
// ("smtpserver", "sendusername", "sendpassword", read at each call; the defaults stand only
// for absent keys). Nothing is sent when one of them is empty, nor when an attachment cannot
// be read.
int Send_Mail(const QString& mailTo, const QString& mailSubject, const QString& mailText,
              const QStringList& mailAttachment);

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
