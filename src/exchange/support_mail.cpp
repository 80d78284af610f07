/*
 * Reads the mail account from the settings, checks it and sends a message through it; it also
 * checks the support window's fields and composes the message text. Send_Mail runs reading and
 * sending in one go, but they can be called apart: readSupportMailAccount uses the settings store
 * and the shared limits, while sendSupportMail works only from the account handed to it. Address
 * checks end in addressFault, whose reason travels up through IsValidEmailAddress and
 * mailAddressFault into the detail. Results are int codes, zero for success.
 */
#include "exchange/support_mail.h"

#include "exchange/stored_texts.h"
#include "frame/installation.h"
#include "frame/names.h"
#include "frame/settings_keys.h"
#include "frame/text_normalisation.h"
#include "platform/settings_store.h"

namespace kvx::exchange {

// One object for the whole program, returned by reference so that a change lasts. The limits are
// copied into an account when it is read, so a later change does not reach an account already
// held.
SupportMailLimits& supportMailLimits()
{
    static SupportMailLimits limits;
    return limits;
}

namespace {

// There is no default label, so a compiler can warn about an outcome added and not handled.
// Failed, and any value outside the list, ends in SendMailFailed.
int codeOf(platform::MailOutcome outcome)
{
    using platform::MailOutcome;
    switch (outcome) {
    case MailOutcome::Sent: return SendMailSucceeded;
    case MailOutcome::ConnectionFailed: return SendMailConnectionFailed;
    case MailOutcome::NoStartTls: return SendMailNoStartTls;
    case MailOutcome::CertificateName: return SendMailCertificateName;
    case MailOutcome::CertificateUntrusted: return SendMailCertificateUntrusted;
    case MailOutcome::TlsFailed: return SendMailTlsFailed;
    case MailOutcome::MessageRefused: return SendMailNotTaken;
    case MailOutcome::LoginRefused: return SendMailLoginRefused;
    case MailOutcome::AttachmentUnreadable: return SendMailAttachmentUnreadable;
    case MailOutcome::Failed: break;
    }
    return SendMailFailed;
}

QString mailSetting(const QString& key, const QString& fallback = {})
{
    return platform::SettingsStore::get(frame::ApplicationTitle, frame::MailSection, key, fallback);
}

// SendMailNotConfigured, naming the field and what is wrong with its value.
int notConfigured(SendMailDetail* detail, const QString& field, const QString& fault = {})
{
    // Callers may pass no detail and get the code alone.
    if (detail) {
        detail->field = field;
        detail->fault = fault;
    }
    return SendMailNotConfigured;
}

// Capitals are not accepted here: the text has to be lowered first, as IsValidEmailAddress does.
bool latinAllowed(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'@' || c == u'.' || c == u'_' || c == u'+'
           || c == u'-';
}
bool cyrillicLetter(QChar c)
{
    // In Unicode "ё" lies outside the range from "а" to "я", so it needs its own test.
    return (c >= u'а' && c <= u'я') || c == u'ё';
}
bool letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || cyrillicLetter(c);
}

// The last label: letters, or an encoded international one ("xn--p1ai").
bool acceptableSuffix(const QString& suffix)
{
    // Digits and hyphens are accepted only behind this prefix: "xn--p1ai" passes, while a plain
    // suffix such as "r1" does not.
    if (suffix.startsWith(u"xn--")) {
        for (QChar c : suffix)
            if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
                return false;
        return true;
    }
    for (QChar c : suffix)
        if (!letter(c))
            return false;
    return true;
}

// The reason one address is refused; empty when it is acceptable.
QString addressFault(const QString& s)
{
    const qsizetype at = s.indexOf(u'@');
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!latinAllowed(s[i]) && !(at >= 0 && i > at && cyrillicLetter(s[i])))
            return QStringLiteral(": Встречаются невалидные символы!");
    // Only a dot behind the "@" counts, so "a.b@c" is refused here.
    const qsizetype dotAfterAt = at < 0 ? -1 : s.indexOf(u'.', at + 1);
    if (at < 0 || dotAfterAt < 0)
        return QStringLiteral(": Отсутствуют @ или .!");
    if (s.indexOf(u'@', at + 1) >= 0)
        return QStringLiteral(": Очень много @!");
    // "?*@?*.*?": something before the "@", something between it and a later "." that is
    // not that ".", something after.
    const bool shaped = at > 0 && s.lastIndexOf(u'.') >= at + 2 && !s.endsWith(u'.');
    const bool edges = s.endsWith(u'@') || s.endsWith(u'.') || s.startsWith(u'@') || s.startsWith(u'.');
    if (shaped && !edges && !s.contains(u"..")) {
        const QString suffix = s.mid(s.lastIndexOf(u'.') + 1);
        // 63 characters is the longest label that DNS allows.
        if (suffix.size() > 63)
            return QStringLiteral(": Суффикс слишком длинный!");
        if (suffix.size() < 2)
            return QStringLiteral(": Суффикс слишком короткий!");
        if (acceptableSuffix(suffix))
            return {};
    }
    // Reached by a wrong shape, two dots in a row, or a suffix of fitting length with a character
    // not allowed in it.
    return QStringLiteral(": Невалидная электронная почта!");
}

} // namespace

QString supportRecipient()
{
    return mailSetting(frame::MailRecipientKey, frame::installation().supportRecipient);
}

StoredMailPassword storedMailPassword()
{
    const QString stored = mailSetting(frame::MailPasswordKey);
    if (stored.isEmpty())
        return {};
    // Opening is tried before the form is judged. An empty result does not say why it failed, so
    // IsSealedText then separates a sealed text that no longer opens from one typed in clear.
    if (const QString opened = DecryptText(stored); !opened.isEmpty())
        return {StoredMailPassword::Readable, opened};
    if (IsSealedText(stored))
        return {StoredMailPassword::Unreadable, {}};
    // Written by hand: kept from now on as the program keeps passwords.
    if (const QString sealed = EncryptText(stored); !sealed.isEmpty())
        platform::SettingsStore::save(frame::ApplicationTitle, frame::MailSection, frame::MailPasswordKey, sealed);
    // The typed password is returned even when no key could be had to seal it; the store then
    // keeps it as it was, and the next call tries again.
    return {StoredMailPassword::Readable, stored};
}

QString mailAddressFault(const QString& address)
{
    if (address.contains(u';'))
        return QStringLiteral("укажите один адрес");
    QString reason;
    IsValidEmailAddress(address, &reason);
    return reason;
}

int readSupportMailAccount(const QString& mailTo, SupportMailAccount* account, SendMailDetail* detail)
{
    const QString server = mailSetting(frame::MailServerKey, frame::installation().supportServer).trimmed();
    if (server.isEmpty())
        return notConfigured(detail, MailServerCaption);
    platform::MailServer s;
    // 25 is the standard SMTP port.
    if (!platform::parseMailServer(server, 25, &s.host, &s.port))
        return notConfigured(detail, MailServerCaption,
                             QStringLiteral("укажите адрес сервера или адрес и порт через двоеточие"));
    s.userName = mailSetting(frame::MailLoginKey).trimmed();
    if (s.userName.isEmpty())
        return notConfigured(detail, MailLoginCaption);
    const StoredMailPassword password = storedMailPassword();
    // Tested before the empty text: an unreadable password has an empty text too, and would
    // otherwise be reported as one not filled in.
    if (password.state == StoredMailPassword::Unreadable)
        return SendMailPasswordUnreadable;
    if (password.text.isEmpty())
        return notConfigured(detail, MailPasswordCaption);
    s.password = password.text;
    QString from = mailSetting(frame::MailSenderKey).trimmed();
    if (from.isEmpty()) {
        // The login stands in for an empty sender only when it is an address itself. If it is not,
        // the sender field is named without a fault, that is, as left empty.
        if (!mailAddressFault(s.userName).isEmpty())
            return notConfigured(detail, MailSenderCaption);
        from = s.userName;
    } else if (const QString fault = mailAddressFault(from); !fault.isEmpty()) {
        return notConfigured(detail, MailSenderCaption, fault);
    }
    const QString to = mailTo.trimmed();
    if (to.isEmpty())
        return notConfigured(detail, MailRecipientCaption);
    if (const QString fault = mailAddressFault(to); !fault.isEmpty())
        return notConfigured(detail, MailRecipientCaption, fault);
    s.connectTimeoutMs = supportMailLimits().connectTimeoutMs;
    s.totalTimeoutMs = supportMailLimits().totalTimeoutMs;
    // Filled only once every check has passed, so a failed call leaves the caller's account
    // untouched. A null account makes the call a mere check of the settings.
    if (account)
        *account = {s, from, to};
    return SendMailSucceeded;
}

int sendSupportMail(const SupportMailAccount& account, const QString& mailSubject, const QString& mailText,
                    const QStringList& mailAttachment, SendMailDetail* detail)
{
    platform::MailMessage m;
    m.from = account.from;
    m.to = account.to;
    m.subject = mailSubject;
    m.text = mailText;
    for (const QString& path : mailAttachment)
        if (!path.isEmpty())
            m.attachments << path;
    const platform::MailResult sent = platform::sendMail(account.server, m);
    if (detail) {
        detail->server = account.server.host;
        // For a TLS failure the transport's own detail is taken; for every other outcome it is the
        // certificate reason.
        detail->reason = sent.outcome == platform::MailOutcome::TlsFailed ? sent.detail : sent.certificateReason;
    }
    return codeOf(sent.outcome);
}

int Send_Mail(const QString& mailTo, const QString& mailSubject, const QString& mailText,
              const QStringList& mailAttachment, SendMailDetail* detail)
{
    SupportMailAccount account;
    // The code of a failed read is passed on unchanged, with the detail it filled, and nothing is
    // sent.
    if (const int read = readSupportMailAccount(mailTo, &account, detail); read != SendMailSucceeded)
        return read;
    return sendSupportMail(account, mailSubject, mailText, mailAttachment, detail);
}

bool IsValidEmailAddress(const QString& strEmail, QString* sReason)
{
    QString text = strEmail;
    if (text.endsWith(u';'))
        text.chop(1);
    for (const QString& part : text.split(u';')) {
        const QString s = frame::trimSpaces(part).toLower();
        const QString fault = addressFault(s);
        if (!fault.isEmpty()) {
            if (sReason)
                *sReason = s + fault;
            return false;
        }
    }
    // Clears what an earlier call may have left, so an empty reason goes with true.
    if (sReason)
        sReason->clear();
    return true;
}

bool supportFieldEmpty(const QString& text)
{
    QString t = text;
    // Line breaks are taken out first, so a field holding nothing else is empty before the
    // cleaning starts.
    t.remove(u'\r');
    t.remove(u'\n');
    return frame::CleanCellText(t, true).isEmpty();
}

QString supportProgramText()
{
    return frame::ApplicationTitle + u' ' + frame::versionText();
}

QString supportMessageText(const QString& name, const QString& login, const QString& email, const QString& text)
{
    QString body = text;
    // Pairs are reduced to a single line feed before all are widened again; otherwise an existing
    // CR LF would turn into CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(u'\n', QStringLiteral("\r\n"));
    return QStringList{QStringLiteral("Программа: ") + supportProgramText(),
                       QStringLiteral("ФИО пользователя: ") + name,
                       QStringLiteral("Логин пользователя: ") + login,
                       QStringLiteral("Эл. почта для обратной связи: ") + email,
                       QStringLiteral("Текст сообщения: "),
                       body}
        .join(QStringLiteral("\r\n"));
}

} // namespace kvx::exchange
