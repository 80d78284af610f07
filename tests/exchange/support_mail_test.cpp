// The support mail without a window: the address check, the required fields, the message
// text, the archive's names and the sending through a server of the test's own.
#include "exchange/stored_texts.h"
#include "exchange/support_archive.h"
#include "exchange/support_mail.h"
#include "frame/names.h"
#include "frame/settings_keys.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/installation_file.h"
#include "support/smtp_server.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace kvx;
using namespace kvx::exchange;
using platform::Files;

namespace {

TEST(SupportMail, AddressVerdicts)
{
    struct Case {
        const char* address;
        const char* reason; // empty: accepted
    };
    const Case cases[] = {
        {"user@mail.ru", ""},
        {"A@B.RU", ""}, // lower-cased first
        {"a@b.ru", ""}, // no minimum length
        {"first.last+tag@sub.domain.info", ""},
        {"user@site.online", ""},
        {"user@почта.рф", ""},
        {"user@xn--80a1acny.xn--p1ai", ""},
        {"user@mail.ru;", ""},
        {"a@b.ru; c@d.org", ""},
        {"user@mail.r", "user@mail.r: Суффикс слишком короткий!"},
        {"user@mail.abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd",
         "user@mail.abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd: Суффикс слишком длинный!"},
        {"пользователь@mail.ru", "пользователь@mail.ru: Встречаются невалидные символы!"},
        {"user name@mail.ru", "user name@mail.ru: Встречаются невалидные символы!"},
        {"usermail.ru", "usermail.ru: Отсутствуют @ или .!"},
        {"user.name@mailru", "user.name@mailru: Отсутствуют @ или .!"},
        {"a@b@mail.ru", "a@b@mail.ru: Очень много @!"},
        {"@mail.ru", "@mail.ru: Невалидная электронная почта!"},
        {"user@.ru", "user@.ru: Невалидная электронная почта!"},
        {"user@mail..ru", "user@mail..ru: Невалидная электронная почта!"},
        {"user@mail.r2", "user@mail.r2: Невалидная электронная почта!"},
        {"", ": Отсутствуют @ или .!"},
        // Every address must pass: a bad one is named wherever it stands.
        {"bad; good@mail.ru", "bad: Отсутствуют @ или .!"},
        {"good@mail.ru;bad@x", "bad@x: Отсутствуют @ или .!"},
    };
    for (const Case& c : cases) {
        // The old text must be overwritten on success too: an accepted address has to leave the
        // reason empty, not untouched.
        QString reason = QStringLiteral("old");
        const bool ok = IsValidEmailAddress(S(c.address), &reason);
        EXPECT_EQ(reason, S(c.reason)) << c.address;
        // The verdict and the reason must agree: true goes with an empty reason, false with a
        // filled one.
        EXPECT_EQ(ok, S(c.reason).isEmpty()) << c.address;
    }
}

// Spaces, hyphens and line breaks count as nothing, in whatever mixture, because users put a dash
// into a field they have no answer for. One other character is enough to fill it: " - -- " is
// empty, "-1" is not.
TEST(SupportMail, RequiredFieldEmptiness)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},         {"   ", true}, {"-", true},    {" - -- ", true},     {"\n", true},  {"\r\n\r\n", true},
        {" \n - \n", true}, {"x", false},  {"a-b", false}, {"\nтекст\n", false}, {"-1", false},
    };
    for (const auto& [text, empty] : cases)
        EXPECT_EQ(supportFieldEmpty(S(text)), empty) << text;
}

TEST(SupportMail, MessageTextInSixParts)
{
    // The bare "\n" inside the user's text comes out as "\r\n", like the breaks between the parts,
    // so the whole message has one kind of line end. The quotes, the dash and the number sign pass
    // through unchanged.
    EXPECT_EQ(supportMessageText(S("Иванов Иван"), S("ivanov"), S("i@mail.ru"), S("Строка «1» — №2\nСтрока 2")),
              S("Программа: ") + frame::ApplicationTitle + u' ' + frame::versionText()
                  + S("\r\nФИО пользователя: Иванов Иван\r\nЛогин пользователя: ivanov\r\nЭл. почта для обратной "
                      "связи: i@mail.ru\r\nТекст сообщения: \r\nСтрока «1» — №2\r\nСтрока 2"));
}

TEST(SupportArchiveNames, FreeNameAndEntries)
{
    const QString archive = test::freshFolder(QStringLiteral("archive"));
    const QString project = Files::join(test::freshFolder(QStringLiteral("plans")), S("Квартира 5.kvx"));
    Files().writeBytesAtomically(project, "x");
    // The call just proposes a name and creates nothing, which is why the test has to write the
    // file itself before the next number is offered.
    EXPECT_EQ(supportArchivePath(archive, project), Files::join(archive, S("Квартира 5.zip")));
    Files().writeBytesAtomically(Files::join(archive, S("Квартира 5.zip")), "z");
    EXPECT_EQ(supportArchivePath(archive, project), Files::join(archive, S("Квартира 5 (1).zip")));
    // A folder named like the archive without its extension also takes the number. "Квартира 5
    // (1).zip" does not exist here, yet the answer moves on to (2).
    QDir().mkpath(Files::join(archive, S("Квартира 5 (1)")));
    EXPECT_EQ(supportArchivePath(archive, project), Files::join(archive, S("Квартира 5 (2).zip")));
    // No project, or one whose file is gone: "mail".
    EXPECT_EQ(supportArchivePath(archive, QString()), Files::join(archive, S("mail.zip")));
    // The added suffix makes a path that was never written, so the project's name is not used
    // although the path is not empty.
    EXPECT_EQ(supportArchivePath(archive, project + S(".нет")), Files::join(archive, S("mail.zip")));

    // Names are given in list order and the number goes before the extension, or at the end when
    // there is none. The third "план.xml" becomes "план (2).xml". The last entry arrives as "план
    // (1).xml", a name the second has already received, so it gets a number of its own: "план (1)
    // (1).xml".
    EXPECT_EQ(supportEntryNames({S("/a/план.xml"), S("/b/план.xml"), S("/c/план.xml"), S("/a/Протокол ошибок план.txt"),
                                 S("/b/README"), S("/c/README"), S("/d/план (1).xml")}),
              (QStringList{S("план.xml"), S("план (1).xml"), S("план (2).xml"), S("Протокол ошибок план.txt"),
                           S("README"), S("README (1)"), S("план (1) (1).xml")}));
}

// Sends real messages over SMTP to a server run by the test. The certificate authority is made
// once and shared by the tests of the suite, while trust, limits and settings are laid down afresh
// before each of them.
class SupportSending : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ca = test::makeTestCa(test::freshFolder(QStringLiteral("ca")), QStringLiteral("mail"));
    }
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test's body, so a certificate that could not be made
        // is reported here and not as a failed sending.
        ASSERT_FALSE(ca.caCertificate.isEmpty());
        test::trustCaFile(ca.caCertificate);
        // The limits are reached through a reference and outlive a test, so they are assigned
        // again each time.
        supportMailLimits() = {10000, 20000};
        // An empty installation file and no mail section: each test starts with nothing configured
        // and adds what it needs, so values left by an earlier test cannot decide its result.
        test::writeInstallation("");
        platform::SettingsStore::remove(frame::ApplicationTitle, frame::MailSection);
    }
    static void mailSetting(const QString& key, const QString& value)
    {
        platform::SettingsStore::save(frame::ApplicationTitle, frame::MailSection, key, value);
    }
    // The settings of the test server and a mailbox it accepts, the password sealed.
    static void useServer(const test::SmtpTestServer& server, const QString& login, const QString& password)
    {
        // No sender is set here. A test that wants one different from the login has to store it
        // separately.
        mailSetting(frame::MailServerKey, server.address());
        mailSetting(frame::MailLoginKey, login);
        mailSetting(frame::MailPasswordKey, EncryptText(password));
    }
    static QString storedMail(const QString& key)
    {
        // The default is a text no test stores, so an absent key can be told from one that is
        // present and empty.
        return platform::SettingsStore::get(frame::ApplicationTitle, frame::MailSection, key, S("<нет>"));
    }
    static inline test::TestCa ca;
};

TEST_F(SupportSending, StoresOneMessageWithItsAttachmentsInOrder)
{
    test::SmtpTestServer server(QStringLiteral("ok"), ca, QStringLiteral("login@example.test"), S("пароль 1"));
    ASSERT_TRUE(server.running());
    useServer(server, QStringLiteral("login@example.test"), S("пароль 1"));
    // A sender unlike the login lets the checks below see which of the two went into the header
    // and the envelope.
    mailSetting(frame::MailSenderKey, QStringLiteral("robot@example.test"));
    const QString folder = test::freshFolder(QStringLiteral("files"));
    const QString first = Files::join(folder, S("Архив проекта.zip"));
    const QString second = Files::join(folder, QStringLiteral("notes.txt"));
    Files().writeBytesAtomically(first, QByteArray(3000, 'z'));
    Files().writeBytesAtomically(second, "notes");

    // The list has an empty path in the middle and the first file twice. The empty one is passed
    // over without an error, and the repeated one is attached again, not merged.
    const int result = Send_Mail(QStringLiteral("support@example.test"), S("Тема «письма» — №1"),
                                 S("Текст\r\nстрока 2"), {first, QString(), second, first});
    EXPECT_EQ(result, SendMailSucceeded);
    const QList<QByteArray> messages = server.messages();
    // Fatal, because the next line takes the first message without looking at the count.
    ASSERT_EQ(messages.size(), 1);
    const QByteArray m = messages[0];
    EXPECT_TRUE(m.contains("From: robot@example.test\r\n")) << m.left(600).toStdString();
    EXPECT_TRUE(m.contains("To: support@example.test\r\n"));
    EXPECT_TRUE(m.contains("Subject: =?UTF-8?B?"));
    EXPECT_TRUE(m.contains("text/plain; charset=UTF-8"));
    // The body is 26 bytes of UTF-8, which make 36 base64 characters. That is below the 76 allowed
    // on a MIME line, so the encoded text is not broken and can be searched for as one piece.
    EXPECT_TRUE(m.contains(S("Текст\r\nстрока 2").toUtf8().toBase64()));
    // The login is the account's; the envelope's sender is the one the settings name.
    EXPECT_TRUE(server.events().contains(QStringLiteral("from robot@example.test")));
    // A name outside ASCII travels percent-encoded in the extended parameter, a plain one in the
    // ordinary quoted form, so the two attachments are looked for differently.
    const QByteArray zipName =
        "filename*=UTF-8''%D0%90%D1%80%D1%85%D0%B8%D0%B2%20%D0%BF%D1%80%D0%BE%D0%B5%D0%BA%D1%82%D0%B0.zip";
    const qsizetype a = m.indexOf(zipName);
    const qsizetype b = m.indexOf("filename=\"notes.txt\"");
    ASSERT_GE(a, 0);
    ASSERT_GT(b, a);
    // Searching from the second attachment onwards finds the repeated one; if it were missing,
    // indexOf would give -1 and the comparison would fail.
    EXPECT_GT(m.indexOf(zipName, b), b); // the same file twice
}

// The letter's "Date:" is an RFC 2822 date of the moment it went, whatever the zone of the
// machine: read back, it lies within a minute of now.
TEST_F(SupportSending, TheDateHeaderIsTheMomentOfSending)
{
    test::SmtpTestServer server(QStringLiteral("ok"), ca, QStringLiteral("login@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(server.running());
    useServer(server, QStringLiteral("login@example.test"), QStringLiteral("pw"));
    const QByteArray zone = qgetenv("TZ");
    // Kept beside the value, since a variable set to nothing and one not set at all have to be
    // restored differently.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    struct Zone {
        const char* tz;
        const char* offset;
    };
    // Two offsets are needed: with UTC alone, a local time labelled as UTC would look right.
    for (const Zone& z : {Zone{"UTC", "+0000"}, Zone{"Europe/Moscow", "+0300"}}) {
        SCOPED_TRACE(z.tz);
        qputenv("TZ", z.tz);
        // The C library keeps the zone it has read; without this call the changed variable might
        // not take effect.
        tzset();
        ASSERT_EQ(Send_Mail(QStringLiteral("support@example.test"), QStringLiteral("s"), QStringLiteral("t"), {}),
                  SendMailSucceeded);
        // Both turns of the loop use the same server, so the newest message is the last one.
        const QByteArray m = server.messages().constLast();
        // The leading line break ties the match to the start of a header line. The searched text
        // is 8 characters long, hence at + 8 is where the value begins, and the length runs from
        // there to the next line break.
        const qsizetype at = m.indexOf("\r\nDate: ");
        ASSERT_GE(at, 0) << m.left(400).toStdString();
        const QByteArray header = m.mid(at + 8, m.indexOf("\r\n", at + 8) - at - 8);
        EXPECT_TRUE(header.endsWith(z.offset)) << header.toStdString();
        const QDateTime sent = QDateTime::fromString(QString::fromLatin1(header), Qt::RFC2822Date);
        ASSERT_TRUE(sent.isValid()) << header.toStdString();
        // The difference is taken between moments, with the offset counted in. Moscow time written
        // with a zero offset would be 10800 seconds away and fail, though its digits match the
        // clock.
        EXPECT_LE(std::abs(sent.secsTo(QDateTime::currentDateTimeUtc())), 60) << header.toStdString();
    }
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
}

// The installation's server and mailbox stand for absent keys only; the sender is the login
// when that is an address; nothing goes out without a readable attachment.
TEST_F(SupportSending, InstallationDefaultsAndTheLoginAsSender)
{
    test::SmtpTestServer server(QStringLiteral("ok"), ca, QStringLiteral("robot@example.test"), QStringLiteral("pw"));
    ASSERT_TRUE(server.running());
    // The installation supplies just the recipient and the server; the login and the password
    // still have to come from the user's settings.
    test::writeInstallation("[Support]\nRecipient=help@example.test\nServer=" + server.address().toLatin1() + "\n");
    EXPECT_EQ(supportRecipient(), QStringLiteral("help@example.test"));
    mailSetting(frame::MailLoginKey, QStringLiteral("robot@example.test"));
    mailSetting(frame::MailPasswordKey, EncryptText(QStringLiteral("pw")));
    // The folder exists but the file was never written, so the attachment cannot be read.
    EXPECT_EQ(Send_Mail(supportRecipient(), QStringLiteral("s"), QStringLiteral("t"),
                        {test::freshFolder() + QStringLiteral("/gone.zip")}),
              SendMailAttachmentUnreadable);
    // No event at all means the attachments are read before the server is asked to do anything, so
    // a failed send leaves no half-finished exchange.
    EXPECT_TRUE(server.events().isEmpty());
    EXPECT_EQ(Send_Mail(supportRecipient(), QStringLiteral("s"), QStringLiteral("t"), {}), SendMailSucceeded);
    // No sender is stored, so the login is used, being an address. The list also fixes the order:
    // authentication, then sender, then recipient.
    EXPECT_EQ(server.events(), (QStringList{QStringLiteral("auth"), QStringLiteral("from robot@example.test"),
                                            QStringLiteral("to help@example.test")}));

    // Present and empty, a key is not replaced by the installation's value.
    mailSetting(frame::MailRecipientKey, QString());
    EXPECT_EQ(supportRecipient(), QString());
    mailSetting(frame::MailServerKey, QString());
    SendMailDetail detail;
    // With the server's key present but empty, the send stops at the configuration, and the detail
    // names the field the user has to fill.
    EXPECT_EQ(Send_Mail(QStringLiteral("help@example.test"), QStringLiteral("s"), QStringLiteral("t"), {}, &detail),
              SendMailNotConfigured);
    EXPECT_EQ(detail.field, MailServerCaption);
    // The port is above 65535, the highest TCP allows, so a filled field is refused as well, this
    // time with a fault text.
    mailSetting(frame::MailServerKey, QStringLiteral("localhost:70000"));
    EXPECT_EQ(Send_Mail(QStringLiteral("help@example.test"), QStringLiteral("s"), QStringLiteral("t"), {}, &detail),
              SendMailNotConfigured);
    EXPECT_EQ(detail.field, MailServerCaption);
    EXPECT_FALSE(detail.fault.isEmpty());
    // The one message is from the successful send above; neither bad configuration delivered
    // another.
    EXPECT_EQ(server.messages().size(), 1);
}

// A password written into the settings file by hand is used, and kept sealed from then on; a
// sealed one that no longer opens is never sent, and stays as it was.
TEST_F(SupportSending, HandWrittenPasswordIsSealedAndAForeignOneNeverSent)
{
    test::SmtpTestServer server(QStringLiteral("ok"), ca, QStringLiteral("robot@example.test"), S("пароль 7"));
    ASSERT_TRUE(server.running());
    mailSetting(frame::MailServerKey, server.address());
    mailSetting(frame::MailLoginKey, QStringLiteral("robot@example.test"));
    // Stored without EncryptText, as a person editing the file would leave it.
    mailSetting(frame::MailPasswordKey, S("пароль 7"));
    EXPECT_EQ(Send_Mail(QStringLiteral("help@example.test"), QStringLiteral("s"), QStringLiteral("t"), {}),
              SendMailSucceeded);
    EXPECT_EQ(server.messages().size(), 1);
    const QString sealed = storedMail(frame::MailPasswordKey);
    EXPECT_TRUE(IsSealedText(sealed)) << sealed.toStdString();
    EXPECT_EQ(DecryptText(sealed), S("пароль 7"));
    // Read as raw bytes, past the settings store, to prove that the plain password has gone from
    // the disk and not merely from what the store returns.
    QFile file(platform::SettingsStore::filePath(frame::ApplicationTitle));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(S("пароль 7").toUtf8()));

    // A right version byte followed by filler has the outward form of a sealed text but does not
    // open. It must therefore be reported as unreadable and not taken for a password typed by
    // hand.
    const QString foreign =
        QString::fromLatin1((QByteArray(1, platform::Crypto::SealVersion) + QByteArray(40, 'k')).toBase64());
    mailSetting(frame::MailPasswordKey, foreign);
    EXPECT_EQ(storedMailPassword().state, StoredMailPassword::Unreadable);
    EXPECT_EQ(Send_Mail(QStringLiteral("help@example.test"), QStringLiteral("s"), QStringLiteral("t"), {}),
              SendMailPasswordUnreadable);
    // The value is left in place and not sealed a second time, which would turn the unreadable
    // text itself into the password.
    EXPECT_EQ(storedMail(frame::MailPasswordKey), foreign);
    // The one authentication belongs to the first send; the second stopped before logging in.
    EXPECT_EQ(server.events().count(QStringLiteral("auth")), 1);
}

} // namespace
