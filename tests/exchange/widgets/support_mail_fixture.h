#pragma once
// What the support window's tests share: the installation's support addresses, a server of
// the test's own and its CA trusted as a user names it, the account in the "mail" settings,
// the window's fields filled, and the MIME parts of a message the server kept.

#include "exchange/stored_texts.h"
#include "exchange/support_mail.h"
#include "exchange/widgets/frm_tp_mail.h"
#include "frame/names.h"
#include "frame/settings_keys.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "support/installation_file.h"
#include "support/smtp_server.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace kvx::test {

inline const char* const SupportLogin = "robot@example.test";
inline const char* const SupportPassword = "секрет 7";

inline QString supportSuccessText()
{
    return S(
        "Сообщение успешно отправлено. Ждите ответа на указанную вами почту. Срок ответа на обращения составляет от 1 "
        "до 3 рабочих дней.");
}
inline QString supportConnectionText()
{
    return S("При отправке сообщения произошла ошибка. Проверьте интернет соединение или повторите попытку позже.");
}

// The body of the MIME part whose headers hold `marker`, base64-decoded.
inline QByteArray mimePartBody(const QByteArray& message, const QByteArray& marker)
{
    const qsizetype at = message.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = message.indexOf("\r\n\r\n", at);
    const qsizetype end = message.indexOf("\r\n--", start);
    QByteArray b64 = message.mid(start + 4, end - start - 4);
    b64.replace("\r\n", "");
    return QByteArray::fromBase64(b64);
}

inline QString userSetting(const char* key)
{
    return platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QString::fromLatin1(key),
                                        QStringLiteral("<нет>"));
}

struct SupportMailTestCas {
    TestCa trusted;
    TestCa other;
    TestCa otherName; // trusted, for another server's name
};
inline const SupportMailTestCas& supportMailCas()
{
    static const SupportMailTestCas cas = [] {
        const QString folder = freshFolder(QStringLiteral("ca"));
        return SupportMailTestCas{makeTestCa(folder, QStringLiteral("mail")),
                                  makeTestCa(folder, QStringLiteral("other")),
                                  makeTestCa(folder, QStringLiteral("name"), QStringLiteral("mail.example.test"))};
    }();
    return cas;
}

inline void saveMailSetting(const QString& key, const QString& value)
{
    platform::SettingsStore::save(frame::ApplicationTitle, frame::MailSection, key, value);
}

// The installation's support addresses for the tests, the test CA trusted, no "mail" or
// "User" settings.
inline void prepareSupportMail()
{
    writeInstallation("[Support]\nRecipient=support@example.test\nSite=site.example.test\n");
    trustCaFile(supportMailCas().trusted.caCertificate);
    exchange::supportMailLimits() = {10000, 20000};
    for (const char* section : {"mail", "User"})
        platform::SettingsStore::remove(frame::ApplicationTitle, QString::fromLatin1(section));
}

// The account of the test's server in the "mail" settings, as a user keeps it.
inline void useSmtpServer(const SmtpTestServer& server)
{
    saveMailSetting(frame::MailServerKey, server.address());
    saveMailSetting(frame::MailLoginKey, QString::fromLatin1(SupportLogin));
    saveMailSetting(frame::MailPasswordKey, exchange::EncryptText(S(SupportPassword)));
}

inline std::unique_ptr<SmtpTestServer> startSmtpServer(const QString& mode, const TestCa& ca = supportMailCas().trusted)
{
    return std::make_unique<SmtpTestServer>(mode, ca, QString::fromLatin1(SupportLogin), S(SupportPassword));
}

inline void fillSupportWindow(exchange::widgets::frmTPmail& w)
{
    w.Text4->setText(S("Иванов Иван Иванович"));
    w.Text5->setText(QStringLiteral("ivanov@mail.ru"));
    w.Text6->setText(QStringLiteral("ivanov"));
    w.Text2->setPlainText(S("Не формируется «план» — №5.\nВторая строка"));
}

// A saved project whose title page names a plan, its protocol and a statement of the same
// file name in another folder; the path of its file.
inline QString savedSupportProject(document::Document& doc)
{
    using platform::Files;
    const QString plans = freshFolder(QStringLiteral("plans"));
    const QString other = freshFolder(QStringLiteral("statements"));
    const Files files;
    files.writeBytesAtomically(Files::join(plans, QStringLiteral("GUOKS_1.xml")), "<TP/>");
    files.writeBytesAtomically(Files::join(plans, S("Протокол ошибок GUOKS_1.txt")), S("Ошибок: 0").toUtf8());
    files.writeBytesAtomically(Files::join(other, QStringLiteral("GUOKS_1.xml")), "<Statement/>");
    project::ProjectFields f(doc);
    f.write(QStringLiteral("XMLПутьКФайлу"), 1, Files::join(plans, QStringLiteral("GUOKS_1.xml")));
    f.write(QStringLiteral("XMLПутьКФайлуЗаявления"), 1, Files::join(other, QStringLiteral("GUOKS_1.xml")));
    const QString path = Files::join(plans, S("Квартира 5.kvx"));
    EXPECT_TRUE(project::SaveProject(doc, path).saved);
    project::projectFileState().OpenedProjectPath = path;
    return path;
}

} // namespace kvx::test
