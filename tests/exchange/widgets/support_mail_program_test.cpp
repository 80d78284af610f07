// The support window in the program as started: "keySendMail" on a saved project packs its
// file, its documents and their protocols, sends them with the message to an SMTP server the
// test starts, and closes with the archive gone.
#include "app/program_fixture.h"
#include "platform/mail.h"
#include "platform/zip.h"
#include "support/screenshot.h"
#include "support_mail_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace kvx;
using exchange::widgets::frmTPmail;
using platform::Answer;
using platform::Files;

namespace {

// Runs a step on the support window as soon as it is shown modally.
void whenShown(std::function<void(frmTPmail*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, step = std::move(step)] {
        auto* w = qobject_cast<frmTPmail*>(QApplication::activeModalWidget());
        if (!w && ++*ticks < 3000)
            return;
        timer->stop();
        timer->deleteLater();
        if (w)
            step(w);
    });
    timer->start();
}

class SupportProgram : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_FALSE(test::supportMailCas().trusted.caCertificate.isEmpty());
        test::prepareSupportMail();
        start();
    }
    void TearDown() override
    {
        project::projectFileState().OpenedProjectPath.clear();
        ProgramTest::TearDown();
    }
    QString archiveFolder() const { return Files::join(programFolder, S("Архив")); }
};

TEST_F(SupportProgram, KeySendMailSendsTheProjectArchive)
{
    const std::unique_ptr<test::SmtpTestServer> started = test::startSmtpServer(QStringLiteral("ok"));
    test::SmtpTestServer& server = *started;
    ASSERT_TRUE(server.running());
    test::useSmtpServer(server);
    const QString project = test::savedSupportProject(doc());
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), S("МПЛогин"),
                                  QStringLiteral("ivanov"));
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("frmMAILFIO"),
                                  S("Иванов Иван Иванович"));
    const QString archive = Files::join(archiveFolder(), S("Квартира 5.zip"));

    bool shown = false;
    whenShown([&](frmTPmail* w) {
        shown = true;
        EXPECT_EQ(w->Text3[0]->text(), S("Квартира 5.zip"));
        EXPECT_EQ(w->rowPath(0), archive);
        EXPECT_EQ(w->Text4->text(), S("Иванов Иван Иванович"));
        w->Text5->setText(QStringLiteral("ivanov@mail.ru"));
        w->Text2->setPlainText(S("Не формируется «план» — №5.\nВторая строка"));
        test::prompts().answer(Answer::Ok);
        w->Ok->click();
    });
    window->Toolbar1_ButtonClick(QStringLiteral("keySendMail"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(test::prompts().texts(), QStringList{test::supportSuccessText()});
    EXPECT_EQ(window->statusText(), S("Сообщение успешно отправлено"));
    EXPECT_FALSE(Files().fileExists(archive));
    EXPECT_EQ(QDir(archiveFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    EXPECT_EQ(test::userSetting("frmMAILEmail"), QStringLiteral("ivanov@mail.ru"));
    EXPECT_EQ(test::userSetting("frmMAILLogin"), QStringLiteral("ivanov"));

    const QList<QByteArray> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const QByteArray& m = messages[0];
    EXPECT_TRUE(m.contains("From: robot@example.test\r\n"));
    EXPECT_TRUE(m.contains("To: support@example.test\r\n"));
    EXPECT_TRUE(m.contains("Subject: " + platform::encodedHeaderText(exchange::supportProgramText()) + "\r\n"));
    EXPECT_EQ(
        QString::fromUtf8(test::mimePartBody(m, "charset=UTF-8")),
        S("Программа: ") + exchange::supportProgramText()
            + S("\r\nФИО пользователя: Иванов Иван Иванович\r\nЛогин пользователя: ivanov\r\nЭл. почта для обратной "
                "связи: ivanov@mail.ru\r\nТекст сообщения: \r\nНе формируется «план» — №5.\r\nВторая строка"));
    const QByteArray zip =
        test::mimePartBody(m, "filename*=UTF-8''%D0%9A%D0%B2%D0%B0%D1%80%D1%82%D0%B8%D1%80%D0%B0%205.zip");
    const QString received = Files::join(test::freshFolder(QStringLiteral("received")), QStringLiteral("a.zip"));
    Files().writeBytesAtomically(received, zip);
    EXPECT_EQ(platform::zipEntryBytes(received, S("Квартира 5.kvx")), Files().readBytes(project));
}

} // namespace
