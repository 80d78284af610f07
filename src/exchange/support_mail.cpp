#include "exchange/support_mail.h"

#include "exchange/stored_texts.h"
#include "frame/names.h"
#include "frame/text_normalisation.h"
#include "platform/mail.h"
#include "platform/settings_store.h"

#ifndef KVX_SUPPORT_MAIL_RECIPIENT
#define KVX_SUPPORT_MAIL_RECIPIENT ""
#endif
#ifndef KVX_SUPPORT_MAIL_SENDER
#define KVX_SUPPORT_MAIL_SENDER ""
#endif
#ifndef KVX_SUPPORT_SMTP_SERVER
#define KVX_SUPPORT_SMTP_SERVER ""
#endif
#ifndef KVX_SUPPORT_SITE
#define KVX_SUPPORT_SITE ""
#endif

namespace kvx::exchange {

SupportMailBuild& supportMailBuild()
{
    static SupportMailBuild build = [] {
        SupportMailBuild b;
        b.recipient = QString::fromUtf8(KVX_SUPPORT_MAIL_RECIPIENT);
        b.sender = QString::fromUtf8(KVX_SUPPORT_MAIL_SENDER);
        b.serverDefault = QString::fromUtf8(KVX_SUPPORT_SMTP_SERVER);
        b.siteAddress = QString::fromUtf8(KVX_SUPPORT_SITE);
        return b;
    }();
    return build;
}

namespace {

int codeOf(platform::MailOutcome outcome)
{
    switch (outcome) {
    case platform::MailOutcome::Sent: return SendMailSucceeded;
    case platform::MailOutcome::ConnectionFailed: return SendMailConnectionFailed;
    case platform::MailOutcome::MessageRefused: return SendMailNotTaken;
    case platform::MailOutcome::LoginRefused: return SendMailLoginRefused;
    case platform::MailOutcome::AttachmentUnreadable: return SendMailAttachmentUnreadable;
    case platform::MailOutcome::Failed: break;
    }
    return SendMailFailed;
}

bool latinAllowed(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'@' || c == u'.' || c == u'_' || c == u'+'
           || c == u'-';
}
bool cyrillicLetter(QChar c)
{
    return (c >= u'а' && c <= u'я') || c == u'ё';
}
bool letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || cyrillicLetter(c);
}

// The last label: letters, or an encoded international one ("xn--p1ai").
bool acceptableSuffix(const QString& suffix)
{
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
        if (suffix.size() > 63)
            return QStringLiteral(": Суффикс слишком длинный!");
        if (suffix.size() < 2)
            return QStringLiteral(": Суффикс слишком короткий!");
        if (acceptableSuffix(suffix))
            return {};
    }
    return QStringLiteral(": Невалидная электронная почта!");
}

} // namespace

int Send_Mail(const QString& mailTo, const QString& mailSubject, const QString& mailText,
              const QStringList& mailAttachment)
{
    const SupportMailBuild& build = supportMailBuild();
    const QString section = QStringLiteral("mail");
    const QString server = platform::SettingsStore::get(frame::ApplicationTitle, section, QStringLiteral("smtpserver"),
                                                        build.serverDefault);
    const QString user =
        platform::SettingsStore::get(frame::ApplicationTitle, section, QStringLiteral("sendusername"), build.sender);
    const QString stored =
        platform::SettingsStore::get(frame::ApplicationTitle, section, QStringLiteral("sendpassword"));
    // The program keeps passwords as EncryptText writes them; one the user wrote by hand is
    // taken as it stands.
    QString password = DecryptText(stored);
    if (password.isEmpty())
        password = stored;
    if (server.trimmed().isEmpty() || user.isEmpty() || password.isEmpty() || build.sender.isEmpty()
        || mailTo.trimmed().isEmpty())
        return SendMailNotConfigured;

    platform::MailServer s;
    if (!platform::parseMailServer(server, 25, &s.host, &s.port))
        return SendMailConnectionFailed;
    s.userName = user;
    s.password = password;
    s.caFile = build.caFile;
    s.connectTimeoutMs = build.connectTimeoutMs;
    s.totalTimeoutMs = build.totalTimeoutMs;
    platform::MailMessage m;
    m.from = build.sender;
    m.to = mailTo;
    m.subject = mailSubject;
    m.text = mailText;
    for (const QString& path : mailAttachment)
        if (!path.isEmpty())
            m.attachments << path;
    return codeOf(platform::sendMail(s, m).outcome);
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
    if (sReason)
        sReason->clear();
    return true;
}

bool supportFieldEmpty(const QString& text)
{
    QString t = text;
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
