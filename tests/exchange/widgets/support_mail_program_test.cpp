// The support window in the program as started: "keySendMail" on a saved project packs its
// file, its documents and their protocols, sends them with the message to an SMTP server the
// test starts, and closes with the archive gone; the account it goes through is the one a new
// user types into the settings window.
#include "app/program_fixture.h"
#include "nested-editor/widgets/modal_script.h"
#include "platform/mail.h"
#include "platform/zip.h"
#include "support/screenshot.h"
#include "support/typing.h"
#include "support_mail_fixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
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
    // The modal window blocks the code that opens it, so the step has to be scheduled beforehand;
    // the timer then fires inside the window's own event loop. It has no parent and deletes
    // itself.
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, step = std::move(step)] {
        auto* w = qobject_cast<frmTPmail*>(QApplication::activeModalWidget());
        // Only ticks without the awaited window are counted. The first 2999 return and the 3000th
        // falls through, so at 10 ms each the wait ends after about 30 seconds.
        if (!w && ++*ticks < 3000)
            return;
        // Stopped before the step runs, because a prompt opened by the step would spin the event
        // loop and let the timer run the step again.
        timer->stop();
        timer->deleteLater();
        // After a timeout the step is skipped silently; the caller has to notice through a flag
        // that the step sets.
        if (w)
            step(w);
    });
    timer->start();
}

// Fixture that lays out the support addresses, the trusted test CA and empty "mail" and "User"
// settings before the program starts, so each test begins as a new user with no account. The
// project path is process-wide state and is cleared at the end, or the next test would inherit it.
class SupportProgram : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Without a certificate no server of the test could be trusted; a fatal failure in SetUp
        // keeps the test body from running.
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
    // Writes the server's address, login and encrypted password to the settings, the same pair the
    // server was started with.
    test::useSmtpServer(server);
    // Also records the path as the opened project, which gives the window a file to pack.
    const QString project = test::savedSupportProject(doc());
    // The login and the name are stored in advance because the step below types neither, yet both
    // are expected in the letter.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), S("МПЛогин"),
                                  QStringLiteral("ivanov"));
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("frmMAILFIO"),
                                  S("Иванов Иван Иванович"));
    // The archive takes the project's base name: "Квартира 5.kvx" gives "Квартира 5.zip".
    const QString archive = Files::join(archiveFolder(), S("Квартира 5.zip"));

    bool shown = false;
    // Set up before the toolbar click, which returns only when the window has closed; the locals
    // captured by reference are therefore still alive.
    whenShown([&](frmTPmail* w) {
        shown = true;
        EXPECT_EQ(w->Text3[0]->text(), S("Квартира 5.zip"));
        EXPECT_EQ(w->rowPath(0), archive);
        EXPECT_EQ(w->Text4->text(), S("Иванов Иван Иванович"));
        w->Text5->setText(QStringLiteral("ivanov@mail.ru"));
        w->Text2->setPlainText(S("Не формируется «план» — №5.\nВторая строка"));
        // Queued before Ok is clicked, since the success message is raised while the click is
        // being handled.
        test::prompts().answer(Answer::Ok);
        w->Ok->click();
    });
    window->Toolbar1_ButtonClick(QStringLiteral("keySendMail"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(test::prompts().texts(), QStringList{test::supportSuccessText()});
    EXPECT_EQ(window->statusText(), S("Сообщение успешно отправлено"));
    EXPECT_FALSE(Files().fileExists(archive));
    // An empty folder shows that no partial or temporary file was left beside the removed archive.
    EXPECT_EQ(QDir(archiveFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    EXPECT_EQ(test::userSetting("frmMAILEmail"), QStringLiteral("ivanov@mail.ru"));
    EXPECT_EQ(test::userSetting("frmMAILLogin"), QStringLiteral("ivanov"));

    const QList<QByteArray> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const QByteArray& m = messages[0];
    EXPECT_TRUE(m.contains("From: robot@example.test\r\n"));
    EXPECT_TRUE(m.contains("To: support@example.test\r\n"));
    EXPECT_TRUE(m.contains("Subject: " + platform::encodedHeaderText(exchange::supportProgramText()) + "\r\n"));
    // The typed text has "\n" between its lines, while the letter must carry "\r\n" throughout.
    EXPECT_EQ(
        QString::fromUtf8(test::mimePartBody(m, "charset=UTF-8")),
        S("Программа: ") + exchange::supportProgramText()
            + S("\r\nФИО пользователя: Иванов Иван Иванович\r\nЛогин пользователя: ivanov\r\nЭл. почта для обратной "
                "связи: ivanov@mail.ru\r\nТекст сообщения: \r\nНе формируется «план» — №5.\r\nВторая строка"));
    // The attachment is found by its file name, percent-encoded as UTF-8: "К" is %D0%9A and the
    // space is %20.
    const QByteArray zip =
        test::mimePartBody(m, "filename*=UTF-8''%D0%9A%D0%B2%D0%B0%D1%80%D1%82%D0%B8%D1%80%D0%B0%205.zip");
    // The entry is read from an archive on disk, so the decoded attachment is first written to a
    // file.
    const QString received = Files::join(test::freshFolder(QStringLiteral("received")), QStringLiteral("a.zip"));
    Files().writeBytesAtomically(received, zip);
    EXPECT_EQ(platform::zipEntryBytes(received, S("Квартира 5.kvx")), Files().readBytes(project));
}

// A new user: the settings window's "Отправка" takes the account of his mailbox, keeps it
// (the password sealed) and the support letter goes through it, from his address to the one he
// named.
TEST_F(SupportProgram, AccountTypedIntoTheSettingsCarriesTheLetter)
{
    const std::unique_ptr<test::SmtpTestServer> started = test::startSmtpServer(QStringLiteral("ok"));
    test::SmtpTestServer& server = *started;
    ASSERT_TRUE(server.running());
    const QString password = S(test::SupportPassword);
    struct Typed {
        const char* id;
        QString text;
    };
    // One table drives both visits to the settings window: the order of typing is also the order
    // in which the values are read back.
    const Typed typed[] = {
        {"smtpserver", server.address()},
        {"sendusername", QString::fromLatin1(test::SupportLogin)},
        {"sendpassword", password},
        {"sendfrom", QStringLiteral("engineer@example.test")},
        {"sendto", QStringLiteral("help@example.test")},
    };
    // Finds the editor through the number of its bookmark; the result is null when the widget is
    // not a line edit, so callers test it.
    const auto field = [](nested_editor::frmMDMulti& w, const char* id) {
        return qobject_cast<QLineEdit*>(
            w.record().document().widget(w.record().НомерЗакладки(QString::fromUtf8(id)), 0));
    };
    const auto onSendingTab = [](nested_editor::frmMDMulti& w) {
        // The window is made active so that setFocus() and the typed keys reach its fields.
        QApplication::setActiveWindow(&w);
        w.resize(1000, 760);
        w.TS1()->setCurrentIndex(1);
        QApplication::processEvents();
    };

    bool typedAll = false;
    test::whenShown([&](nested_editor::frmMDMulti& w) {
        onSendingTab(w);
        for (const Typed& t : typed) {
            QLineEdit* edit = field(w, t.id);
            if (!edit) {
                ADD_FAILURE() << "no field " << t.id;
                w.record().setNoSaveM(false);
                // The modal window must be closed even on failure, or the toolbar click would
                // never return; typedAll stays false and ends the test.
                test::pressEscape(w);
                return;
            }
            // What the field shows (the installation's mailbox) is typed over.
            edit->setFocus();
            edit->selectAll();
            test::typeText(edit, t.text);
        }
        EXPECT_EQ(field(w, "sendpassword")->echoMode(), QLineEdit::Password);
        test::screenshot(w, "settings_tab_sending_mail");
        // Set only after the whole table has been typed, so a missing field cannot pass as
        // success.
        typedAll = true;
        w.OKButton()->click();
    });
    window->Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    ASSERT_TRUE(typedAll);
    EXPECT_TRUE(test::prompts().texts().isEmpty()) << test::prompts().texts().join(u'|').toStdString();

    QStringList shown;
    // A second visit shows what was kept, and Escape leaves it without saving.
    test::whenShown([&](nested_editor::frmMDMulti& w) {
        onSendingTab(w);
        for (const Typed& t : typed)
            if (QLineEdit* edit = field(w, t.id))
                shown << edit->text();
        test::pressEscape(w);
    });
    window->Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    // The password field comes back empty although a password is stored. A field not found would
    // shorten the list and fail the comparison.
    EXPECT_EQ(shown, (QStringList{server.address(), QString::fromLatin1(test::SupportLogin), QString(),
                                  QStringLiteral("engineer@example.test"), QStringLiteral("help@example.test")}));
    // Looks for the password's plain UTF-8 bytes in the settings file itself, where only the
    // sealed form may stand.
    EXPECT_FALSE(Files()
                     .readBytes(platform::SettingsStore::filePath(frame::ApplicationTitle))
                     .value_or(QByteArray())
                     .contains(password.toUtf8()));

    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), S("МПЛогин"),
                                  QStringLiteral("ivanov"));
    bool sent = false;
    whenShown([&](frmTPmail* w) {
        test::fillSupportWindow(*w);
        test::prompts().answer(Answer::Ok);
        w->Ok->click();
        sent = true;
    });
    window->Toolbar1_ButtonClick(QStringLiteral("keySendMail"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(test::prompts().texts(), QStringList{test::supportSuccessText()});
    const QList<QByteArray> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("From: engineer@example.test\r\n"));
    EXPECT_TRUE(messages[0].contains("To: help@example.test\r\n"));
    // The order matters as well: authentication first, then the sender, then the one recipient.
    EXPECT_EQ(server.events(), (QStringList{QStringLiteral("auth"), QStringLiteral("from engineer@example.test"),
                                            QStringLiteral("to help@example.test")}));
}

} // namespace
