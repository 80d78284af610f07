// The support window: every failure of the sending to an SMTP server the test starts
// (STARTTLS, a CA of the test's own) is told and leaves the window open for another try; the
// checks come before anything is sent or saved; the archive's names, its removal at every
// close, and its failure told in the status bar.
#include "support_mail_fixture.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/program_window.h"
#include "platform/crypto.h"
#include "platform/program_folder.h"
#include "platform/zip.h"
#include "support/screenshot.h"
#include "xmlexport/export_projects.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kvx;
using exchange::widgets::frmTPmail;
using platform::Answer;
using platform::Files;

namespace {

// The main window's first status panel, as the support window writes it.
class StatusPanel : public frame::ProgramWindow {
public:
    // Keeps the last text alone, so a check after a click sees the latest status and not the ones
    // before it.
    void showStatus(const QString& t) override { text = t; }
    QString text;
};

// Gives each test a fresh program folder with an empty archive folder, a filled project that has
// no path of its own yet, mail settings ready for use and a status panel that records. The
// environment variable is set before a window is opened, because the window's archive is expected
// under that folder.
class SupportWindow : public testing::Test {
protected:
    // Loaded once for the suite, ahead of the first SetUp, which already fills a project.
    static void SetUpTestSuite() { definitions::definitions().LoadDefinitionTables(); }
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test's body, so without the test's certificates the
        // tests stop here and do not fail later with misleading SMTP errors.
        ASSERT_FALSE(test::supportMailCas().trusted.caCertificate.isEmpty());
        programFolder = test::freshFolder(QStringLiteral("program"));
        qputenv("KVX_PROGRAM_DIR", programFolder.toUtf8());
        QDir().mkpath(archiveFolder());
        test::ProjectFiller(document::document()).open(6);
        // With no opened path the window has no project file to pack; a test that wants one saves
        // the project itself through savedSupportProject.
        project::projectFileState().OpenedProjectPath.clear();
        test::prepareSupportMail();
        test::prompts().clear();
        frame::setProgramWindow(&status);
    }
    // The status panel is a member of the fixture and dies with it, so the global pointer to it is
    // taken back first. Windows opened in a test's body are gone by then.
    void TearDown() override { frame::setProgramWindow(nullptr); }
    // Form_Load is called by hand and before show, since it fills the fields and packs the
    // archive; the events are then processed so that visibility and focus can be checked. The
    // caller owns the window, and destroying it also removes its archive.
    std::unique_ptr<frmTPmail> openWindow()
    {
        auto w = std::make_unique<frmTPmail>();
        w->Form_Load();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Built at each call, because programFolder is known only once SetUp has run.
    QString archiveFolder() const { return Files::join(programFolder, S("Архив")); }

    QString programFolder;
    StatusPanel status;
};

// Row 0 holds the archive of the project file, its documents and their protocols; of two
// files of one name the later gets " (1)".
TEST_F(SupportWindow, OpensWithTheProjectArchiveInRowZero)
{
    // Stored before the window opens, as loading is what copies the login into Text6.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), S("МПЛогин"),
                                  QStringLiteral("ivanov"));
    const QString project = test::savedSupportProject(document::document());
    // The archive takes the project's base name: "Квартира 5.kvx" gives "Квартира 5.zip". The row
    // shows this short name and its tooltip the full path.
    const QString archive = Files::join(archiveFolder(), S("Квартира 5.zip"));
    std::unique_ptr<frmTPmail> w = openWindow();
    EXPECT_EQ(w->windowTitle(), S("Письмо в техническую поддержку"));
    EXPECT_EQ(w->Label6->text(), S("! Логин для входа на сайт site.example.test"));
    EXPECT_EQ(w->Text1->text(), exchange::supportProgramText());
    EXPECT_EQ(w->Text6->text(), QStringLiteral("ivanov"));
    EXPECT_EQ(w->Text3[0]->text(), S("Квартира 5.zip"));
    EXPECT_EQ(w->Text3[0]->toolTip(), archive);
    const auto entries = platform::zipEntries(archive);
    // Fatal, because the loop below dereferences the optional.
    ASSERT_TRUE(entries);
    QStringList names;
    for (const platform::ZipEntry& e : *entries)
        names << e.name;
    // Compared as a list, so the order counts too: the project, the first document, its protocol,
    // then the second document of the same name with its suffix.
    EXPECT_EQ(names, (QStringList{S("Квартира 5.kvx"), QStringLiteral("GUOKS_1.xml"), S("Протокол ошибок GUOKS_1.txt"),
                                  QStringLiteral("GUOKS_1 (1).xml")}));
    // The content shows that the suffix went to the later of the two files and that the first one
    // was not overwritten. A missing entry reads as empty text and fails the comparison.
    EXPECT_EQ(platform::zipEntryBytes(archive, QStringLiteral("GUOKS_1 (1).xml")).value_or(""), "<Statement/>");
    EXPECT_EQ(platform::zipEntryBytes(archive, S("Квартира 5.kvx")), Files().readBytes(project));
    test::fillSupportWindow(*w);
    test::screenshot(*w, "frmTPmail");
    // Closing without sending must delete the archive from the disk as well as hide the window.
    w->Cancel->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Files().fileExists(archive));
}

// Each refusal of the server, of its certificate or of the settings is told as the user can act
// on it; nothing is delivered, no login goes before the encryption, and once mended the same
// letter goes.
TEST_F(SupportWindow, EveryFailureIsToldAndAnotherTrySucceeds)
{
    const test::SupportMailTestCas& cas = test::supportMailCas();
    ASSERT_FALSE(cas.otherName.caCertificate.isEmpty());
    const QString notSent = S("Сообщение не отправлено: ");
    const QString refused = S("Превышен лимит отправок сообщений в техническую поддержку. Попробуйте позже.");
    // Builds the whole message for a setting left empty. The caption given is the one on the
    // settings tab, so "Логин почты" yields a text that tells the user which field to fill and
    // where.
    const auto empty = [&](const char* field) {
        return notSent + S("не заполнено поле \"") + S(field) + S("\" на вкладке \"Отправка\" окна \"Настройки\".");
    };
    const auto setting = [](const QString& key, const QString& value) { test::saveMailSetting(key, value); };
    // One failure and the text expected for it. The server's certificate and the trusted one are
    // separate fields so that a case can make them disagree; an empty settings function leaves the
    // working settings as useSmtpServer wrote them.
    struct Case {
        const char* name;
        const char* mode;               // the server's; "stopped": a closed port
        const test::TestCa* serverCa;   // the server's certificate
        const test::TestCa* trustedCa;  // what SSL_CERT_FILE names
        std::function<void()> settings; // what the user left in the settings
        QString message;
    };
    const std::vector<Case> cases = {
        {"closed port", "stopped", &cas.trusted, &cas.trusted, {}, test::supportConnectionText()},
        {"recipient refused", "refuse-rcpt", &cas.trusted, &cas.trusted, {}, refused},
        {"message refused", "refuse-data", &cas.trusted, &cas.trusted, {}, refused},
        {"login refused",
         "refuse-auth",
         &cas.trusted,
         &cas.trusted,
         {},
         S("SMTP сервер ответил отказом: логин или пароль почты не подходят.")},
        {"no STARTTLS",
         "no-starttls",
         &cas.trusted,
         &cas.trusted,
         {},
         notSent
             + S("почтовый сервер не предлагает шифрование (STARTTLS), а без него пароль не передается. Проверьте "
                 "адрес и порт сервера.")},
        {"another name",
         "ok",
         &cas.otherName,
         &cas.otherName,
         {},
         notSent + S("сертификат почтового сервера выдан не для \"localhost\".")},
        {"CA not trusted",
         "ok",
         &cas.trusted,
         &cas.other,
         {},
         notSent
             + S("сертификат почтового сервера не подтвержден доверенным удостоверяющим центром (unable to get local "
                 "issuer certificate).")},
        {"no answer", "silent", &cas.trusted, &cas.trusted, {}, test::supportConnectionText()},
        {"no server", "ok", &cas.trusted, &cas.trusted,
         [] { platform::SettingsStore::remove(frame::ApplicationTitle, frame::MailSection, frame::MailServerKey); },
         empty("Почтовый сервер (SMTP)")},
        {"no login", "ok", &cas.trusted, &cas.trusted, [&] { setting(frame::MailLoginKey, QString()); },
         empty("Логин почты")},
        {"no password", "ok", &cas.trusted, &cas.trusted,
         [] { platform::SettingsStore::remove(frame::ApplicationTitle, frame::MailSection, frame::MailPasswordKey); },
         empty("Пароль почты")},
        {"no sender", "ok", &cas.trusted, &cas.trusted, [&] { setting(frame::MailLoginKey, QStringLiteral("robot")); },
         empty("Адрес отправителя")},
        {"bad sender", "ok", &cas.trusted, &cas.trusted,
         [&] { setting(frame::MailSenderKey, QStringLiteral("robot@example")); },
         notSent
             + S("неверно заполнено поле \"Адрес отправителя\" на вкладке \"Отправка\" окна \"Настройки\" "
                 "(robot@example: Отсутствуют @ или .!).")},
        // Stored empty, the installation's mailbox does not stand in for it.
        {"no support address", "ok", &cas.trusted, &cas.trusted, [&] { setting(frame::MailRecipientKey, QString()); },
         empty("Адрес технической поддержки")},
        {"password of another key", "ok", &cas.trusted, &cas.trusted,
         [&] {
             // The version byte is the expected one, but the 40 bytes after it were not sealed
             // with the current key. The value therefore passes for a sealed password and fails
             // only when it is opened, which is the case the message describes.
             const QByteArray sealed = QByteArray(1, platform::Crypto::SealVersion) + QByteArray(40, 'k');
             setting(frame::MailPasswordKey, QString::fromLatin1(sealed.toBase64()));
         },
         notSent
             + S("сохраненный пароль почты не удается прочитать (он сохранен с другим ключом шифрования или "
                 "поврежден). Введите его заново в поле \"Пароль почты\" на вкладке \"Отправка\" окна "
                 "\"Настройки\".")},
    };
    // One working server serves the second try of every case, so its messages add up over the loop
    // and are counted at the end.
    const std::unique_ptr<test::SmtpTestServer> goodServer = test::startSmtpServer(QStringLiteral("ok"));
    test::SmtpTestServer& good = *goodServer;
    ASSERT_TRUE(good.running());
    for (const Case& c : cases) {
        const QString mode = QString::fromLatin1(c.mode);
        // "stopped" is no mode of the server: it is started as "ok" to obtain a port and then
        // stopped, which leaves the settings pointing at a port where nothing listens.
        const std::unique_ptr<test::SmtpTestServer> started =
            test::startSmtpServer(mode == u"stopped" ? QStringLiteral("ok") : mode, *c.serverCa);
        test::SmtpTestServer& server = *started;
        ASSERT_TRUE(server.running()) << c.name;
        if (mode == u"stopped")
            server.stop();
        // Set anew for each case, since the second try of the case before left the trusted CA in
        // place.
        test::trustCaFile(c.trustedCa->caCertificate);
        // The silent server would hold the test for the full limit, so that case gets 1.5 seconds,
        // still well beyond the 300 ms after which the timer looks at the window. The limit stays
        // in force for the second try too.
        exchange::supportMailLimits().totalTimeoutMs = mode == u"silent" ? 1500 : 20000;
        // Writes working settings first; the case's own function then spoils one of them. In the
        // other order the spoiled value would be overwritten and the case would succeed.
        test::useSmtpServer(server);
        if (c.settings)
            c.settings();
        std::unique_ptr<frmTPmail> w = openWindow();
        test::fillSupportWindow(*w);
        test::prompts().clear();
        // Queued before the click, because the click does not return until the sending has ended
        // and its message has been answered.
        test::prompts().answer(Answer::Ok);
        // While the server keeps silent the window waits: its buttons off, Esc and the close
        // box ignored.
        bool waited = false;
        // The click below blocks until the sending ends, so the waiting state can be seen only
        // from a timer that fires meanwhile. The window is the timer's context, so the timer
        // cannot fire after the window is destroyed.
        if (mode == u"silent")
            QTimer::singleShot(300, w.get(), [&] {
                // Taken before the attempts to close. The last line adds to this result and does
                // not replace it, so one failed condition is enough to leave the flag false.
                waited = w->sending() && !w->Ok->isEnabled() && !w->Cancel->isEnabled() && w->Text3[0]->isVisible();
                QTest::keyClick(w->Text1, Qt::Key_Escape);
                w->close();
                waited = waited && w->isVisible();
            });
        w->Ok->click();
        // In the other modes no timer is started and the flag stays false, so one comparison
        // covers both.
        EXPECT_EQ(waited, mode == u"silent") << c.name;
        EXPECT_EQ(test::prompts().texts(), QStringList{c.message}) << c.name;
        EXPECT_EQ(status.text, S("При отправке сообщения произошла ошибка")) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
        EXPECT_TRUE(w->Ok->isEnabled() && w->Cancel->isEnabled()) << c.name;
        EXPECT_TRUE(server.messages().isEmpty()) << c.name;
        // A login goes only over an encrypted connection that is the server's.
        if (!mode.startsWith(u"refuse-"))
            EXPECT_FALSE(server.events().contains(QStringLiteral("auth"))) << c.name;
        // The sender's name is saved once the form's own checks have passed, even though the
        // sending then failed.
        EXPECT_EQ(test::userSetting("frmMAILFIO"), S("Иванов Иван Иванович")) << c.name;

        // The whole section goes, not just the server's keys, so that nothing a case left behind,
        // such as the sender "robot@example", spoils the second try. useSmtpServer then writes the
        // settings again.
        platform::SettingsStore::remove(frame::ApplicationTitle, frame::MailSection);
        test::trustCaFile(cas.trusted.caCertificate);
        test::useSmtpServer(good);
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        // The same window, with nothing filled in again: the failed try must have kept the letter
        // and left the window able to send.
        w->Ok->click();
        EXPECT_EQ(test::prompts().texts(), QStringList{test::supportSuccessText()}) << c.name;
        EXPECT_FALSE(w->isVisible()) << c.name;
    }
    // One letter for each case: a lost letter or one sent twice would change the count.
    EXPECT_EQ(good.messages().size(), qsizetype(cases.size()));
}

// Goes through the checks in the order the window makes them: required fields, the form of the
// address, missing attachments, then the mail settings. The saved name shows at which of these
// points saving begins.
TEST_F(SupportWindow, ChecksComeBeforeSendingOrSaving)
{
    std::unique_ptr<frmTPmail> w = openWindow();
    // No project and nothing named: nothing to pack.
    EXPECT_TRUE(w->Text3[0]->text().isEmpty());
    // A null line stands for the letter's text, Text2, which is not a QLineEdit and is filled with
    // setPlainText.
    struct Case {
        QLineEdit* line;
        const char* text;
        const char* caption;
    };
    // Blank covers more than empty text: spaces, line breaks and lone dashes count as not filled
    // in, so " - - " is refused as a name and "-" as a login.
    const Case cases[] = {
        {w->Text1, "   ", "! Тема сообщения"},
        {w->Text4, " - - ", "! Ваши фамилия, имя, отчество"},
        {w->Text5, "", "! Эл. почта для обратной связи"},
        {w->Text6, "-", "! Логин для входа на сайт site.example.test"},
        {nullptr, "\n\n", "! Текст сообщения"},
    };
    for (const Case& c : cases) {
        // Everything is filled in again before one field is blanked, so the single message can
        // come only from that field and not from the one blanked in the case before.
        test::fillSupportWindow(*w);
        w->Text1->setText(QStringLiteral("Тема"));
        if (c.line)
            c.line->setText(S(c.text));
        else
            w->Text2->setPlainText(S(c.text));
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        w->Ok->click();
        EXPECT_EQ(test::prompts().texts(),
                  QStringList{S("Необходимо обязательно заполнить поле \"") + S(c.caption) + S("\".")})
            << c.caption;
        // The focus must move to the field to be mended. The cast gives both branches of the
        // conditional a common pointer type.
        EXPECT_EQ(w->focusWidget(), c.line ? static_cast<QWidget*>(c.line) : w->Text2) << c.caption;
    }
    test::fillSupportWindow(*w);
    // The address is filled in and has its @, but no dot after it, so it passes the required-field
    // check and fails the check of its form.
    w->Text5->setText(QStringLiteral("ivanov@mail"));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    w->Ok->click();
    EXPECT_EQ(
        test::prompts().texts(),
        QStringList{
            S("Сообщение не отправлено. Введенная электронная почта некорректна. ivanov@mail: Отсутствуют @ или .!")});
    EXPECT_EQ(w->focusWidget(), w->Text5);
    // Still the value read when nothing is stored, so none of the refused tries above saved the
    // name.
    EXPECT_EQ(test::userSetting("frmMAILFIO"), S("<нет>"));

    // A file chosen, then gone: the question; No stops, Yes sends without it. No "mail"
    // settings and no server of the installation: nothing is sent, and the window names what
    // to set where.
    const QString chosen = Files::join(test::freshFolder(QStringLiteral("files")), S("скан.pdf"));
    // The file must exist at first, so that the row takes it as an ordinary attachment; it is
    // deleted later, just before sending.
    Files().writeBytesAtomically(chosen, "%PDF");
    test::prompts().clear();
    test::prompts().answerOpenFiles({chosen});
    w->Command1_Click(1);
    EXPECT_EQ(w->Text3[1]->text(), S("скан.pdf"));
    EXPECT_EQ(w->Text3[1]->toolTip(), chosen);
    // The folder of the chosen file is remembered, not the file itself.
    EXPECT_EQ(test::userSetting("frmMAILFile"), Files::parentFolder(chosen));
    // An empty answer stands for a cancelled dialog, and the row must keep the file it had.
    test::prompts().answerOpenFiles({});
    w->Command1_Click(1);
    EXPECT_EQ(w->rowPath(1), chosen);
    // Puts back a valid address after "ivanov@mail", which would otherwise stop the click before
    // the attachments are looked at.
    test::fillSupportWindow(*w);
    Files().deleteFile(chosen);
    const QString missing =
        S("Некоторых приложенных файлов не обнаружено на вашем компьютере. Продолжить отправку без них?");
    test::prompts().clear();
    test::prompts().answer(Answer::No);
    w->Ok->click();
    // Exactly one prompt: after No the window does not go on to the mail settings, whose message
    // would be the second. Fatal, because the next lines index into the list.
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].text, missing);
    EXPECT_EQ(test::prompts().shown()[0].defaultButton, Answer::Yes);
    test::prompts().clear();
    // Used in this order: Yes to the question about the missing file, then Ok to the message about
    // the settings.
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    w->Ok->click();
    EXPECT_EQ(test::prompts().texts(),
              (QStringList{missing, S("Сообщение не отправлено: не заполнено поле \"Почтовый сервер (SMTP)\" на "
                                      "вкладке \"Отправка\" окна \"Настройки\".")}));
    EXPECT_TRUE(w->isVisible());
    // This time the form's checks passed, so the name is saved although no letter went out.
    EXPECT_EQ(test::userSetting("frmMAILFIO"), S("Иванов Иван Иванович"));

    // Clearing a row asks first, No by default.
    test::prompts().clear();
    // One answer for each of the next two clicks: the first keeps the file, the second clears the
    // row.
    test::prompts().answer(Answer::No).answer(Answer::Yes);
    w->Command2_Click(1);
    EXPECT_EQ(w->rowPath(1), chosen);
    EXPECT_EQ(test::prompts().shown()[0].defaultButton, Answer::No);
    w->Command2_Click(1);
    EXPECT_TRUE(w->rowPath(1).isEmpty());
    EXPECT_EQ(test::prompts().texts(), (QStringList{S("Очистить поле?"), S("Очистить поле?")}));
    w->Command2_Click(1); // an empty row: no question
    // Still the two questions from before, so the click on the empty row asked nothing.
    EXPECT_EQ(test::prompts().shown().size(), 2u);
}

// With no saved project the archive gets a general name, and windows open at the same time must
// not share one. The second half makes the archive impossible to write.
TEST_F(SupportWindow, ArchiveWithoutProjectAndItsFailure)
{
    const QString plan = Files::join(test::freshFolder(QStringLiteral("plans")), QStringLiteral("GUOKS_2.xml"));
    Files().writeBytesAtomically(plan, "<TP/>");
    // One document on disk is enough for an archive to be made, even with no project file to go
    // into it.
    project::ProjectFields(document::document()).write(QStringLiteral("XMLПутьКФайлу"), 1, plan);
    {
        std::unique_ptr<frmTPmail> w = openWindow();
        EXPECT_EQ(w->Text3[0]->text(), QStringLiteral("mail.zip"));
        // Opened while the first window still holds "mail.zip", so the name is taken and the
        // archive gets " (1)". Closing this window must remove its own archive and leave the first
        // one's.
        std::unique_ptr<frmTPmail> second = openWindow();
        EXPECT_EQ(second->Text3[0]->text(), QStringLiteral("mail (1).zip"));
        // Esc closes the window, and its archive goes.
        QTest::keyClick(second->Text1, Qt::Key_Escape);
        EXPECT_FALSE(second->isVisible());
        EXPECT_EQ(QDir(archiveFolder()).entryList(QDir::Files), QStringList{QStringLiteral("mail.zip")});
        // Enter moves on through the fields.
        w->Text1->setFocus();
        QTest::keyClick(w->Text1, Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), w->Text4);
    }
    // The first window was not closed by the user but destroyed at the end of the block, and its
    // archive is gone all the same.
    EXPECT_EQ(QDir(archiveFolder()).entryList(QDir::Files), QStringList{});
    // Where the archive cannot be written, row 0 stays empty and the status bar says why.
    QDir(archiveFolder()).removeRecursively();
    // A plain file now stands where the folder should be, so no archive can be created under that
    // path.
    Files().writeBytesAtomically(archiveFolder(), "not a folder");
    std::unique_ptr<frmTPmail> w = openWindow();
    EXPECT_TRUE(w->Text3[0]->text().isEmpty());
    // Only the beginning is compared, as the reason follows it.
    EXPECT_TRUE(status.text.startsWith(S("Архив файлов проекта для письма в техническую поддержку не создан: ")))
        << status.text.toStdString();
}

} // namespace
