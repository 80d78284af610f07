// The register as a new user meets it in the program as started: a saved project packed with
// "keyZip" is listed in the exchange window, offered by the panel's send, removed from the
// list (also after a restart), brought back from the backup; a damaged register is said and
// never written over.
#include "app/program_fixture.h"
#include "exchange/exchange_register.h"
#include "exchange/register_writer.h"
#include "exchange/widgets/frm_exchange.h"
#include "exchange/widgets/frm_portal.h"
#include "mainwindow/project_link.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "support/screenshot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace kvx;
using exchange::widgets::frmExchange;
using exchange::widgets::frmPortal;
using platform::Answer;
using platform::Files;

namespace {

// Fixture whose tests begin and end without a register: the file, its backup and what the process
// remembers of them are dropped before the program starts and again after its exchange window is
// closed. Its helpers act as a user would, reading tree captions and clicking with the mouse,
// while restart() imitates a second run inside one process.
class RegisterProgram : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        exchange::ForgetRegister();
        QFile::remove(exchange::RegisterFilePath());
        QFile::remove(exchange::RegisterBackupPath());
        // Stored before start(), so the program opens with a known panel state and the later click
        // on "keyPortal" has a fixed starting point.
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("PanelPortal"),
                                      QStringLiteral("0"));
        // Comes last: the window must be built when the old files are gone and the setting is in
        // place.
        start();
    }
    void TearDown() override
    {
        // The window goes first, while the program it belongs to still stands; the register is
        // forgotten only after its files are removed.
        closeExchangeWindow();
        QFile::remove(exchange::RegisterFilePath());
        QFile::remove(exchange::RegisterBackupPath());
        exchange::ForgetRegister();
        ProgramTest::TearDown();
    }
    static void closeExchangeWindow()
    {
        // loaded() gives null when a test never opened the window, so closing is optional here.
        if (frmExchange* w = frmExchange::loaded())
            w->close();
        // Objects given to deleteLater() normally wait for the event loop. Sending the deferred
        // deletions now keeps a closed window from outliving this call and being met again through
        // loaded().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A new run of the program: nothing of the register known yet.
    void restart()
    {
        closeExchangeWindow();
        // A changed project could make close() ask about saving. The damaged-register step
        // restarts with one answer queued and expects exactly one prompt, so an extra question
        // would upset both.
        window->doc().setModified(false);
        window->close();
        // The old main window is destroyed before the register is forgotten and a new one is
        // started. Pointers taken from the old run, such as the test's w, are invalid afterwards
        // and must be fetched again.
        window.reset();
        exchange::ForgetRegister();
        start();
    }
    frmExchange* openExchange()
    {
        window->Toolbar1_ButtonClick(QStringLiteral("keyMail"));
        return frmExchange::loaded();
    }
    static QStringList texts(const QTreeWidget* tree)
    {
        QStringList out;
        // The iterator goes depth first, each parent before its children, so the tree becomes a
        // flat list without nesting. It takes only a non-const tree, hence the cast; nothing is
        // changed.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            out << (*it)->text(0);
        return out;
    }
    static void click(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        // A fatal assertion leaves only this helper, not the calling test: a missing item is
        // reported and no click is made, but the caller goes on.
        ASSERT_NE(item, nullptr);
        // visualItemRect() is in viewport coordinates, so the click is sent to the viewport and
        // not to the tree. The item must be visible, as a hidden one has no valid rectangle.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    QByteArray registerBytes() const
    {
        // The marker makes a missing file differ from an empty one in a comparison.
        return Files().readBytes(exchange::RegisterFilePath()).value_or(QByteArray("<none>"));
    }
};

// The stages build on each other and share one archive path: the register is absent, then holds
// the archive, loses it, regains it from the backup and is at last replaced by random bytes.
// Moving a stage changes what the following ones find.
TEST_F(RegisterProgram, APackedProjectIsListed_RemovedEvenAfterARestart_AndRestoredFromTheBackup)
{
    const QString folder = test::freshFolder(QStringLiteral("plans"));
    const QString project = Files::join(folder, QStringLiteral("Квартира 15.kvx"));
    const QString document = Files::join(folder, QStringLiteral("ТП.xml"));
    ASSERT_TRUE(Files().writeBytesAtomically(document, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TP/>"));
    doc().Элемент(row("XMLПутьКФайлу")).setText(document);
    // Never saved (and not saved before the packing), the project has no file to be listed under.
    const bool autoSave = doc().Элемент(row("МПАвтоСохранение")).checked();
    doc().Элемент(row("МПАвтоСохранение")).setChecked(false);
    test::prompts().answer(Answer::No);
    window->Toolbar1_ButtonClick(QStringLiteral("keyZip"));
    // One prompt carries both the result of the packing and the note on the register, so the count
    // stays 1 and the note is looked for inside the text.
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(test::prompts().texts()[0].contains(
        QStringLiteral("\n\nZIP-архив не внесен в журнал обмена: проект не сохранен в файл.")))
        << test::prompts().texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(exchange::RegisterFilePath()));
    // The setting is put back, so the second packing differs from the first by the project now
    // having a file.
    doc().Элемент(row("МПАвтоСохранение")).setChecked(autoSave);
    // clear() drops the texts seen so far, which lets each step count its prompts from zero. The
    // answers are queued before the action because the prompt appears inside the call.
    test::prompts().clear();
    test::prompts().answerSaveFile(project);
    ASSERT_TRUE(mainwindow::file::saveAs());

    test::prompts().clear();
    test::prompts().answer(Answer::No); // the protocol of the packing's warnings
    window->Toolbar1_ButtonClick(QStringLiteral("keyZip"));
    // The path is read back from the field the packing fills, so the test does not repeat the rule
    // for naming the archive.
    const QString zip = doc().Элемент(row("XMLПутьКФайлуZIP")).text();
    ASSERT_TRUE(Files().fileExists(zip)) << test::prompts().texts().join(u'\n').toStdString();
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(
        test::prompts().texts()[0].startsWith(QStringLiteral("ZIP-архив технического плана сформирован:\n") + zip));
    // The refusal above contains this word, so its absence means no note was added.
    EXPECT_FALSE(test::prompts().texts()[0].contains(QStringLiteral("журнал"))) << "listed";
    // Masks out the owner's bits: mode 0600 leaves 0 and passes, while 0640 would leave ReadGroup
    // and fail.
    EXPECT_EQ(QFile::permissions(exchange::RegisterFilePath())
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              0);

    frmExchange* w = openExchange();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(texts(w->trMP), QStringList({"Технические планы (1)", "Квартира 15.kvx", "Отправленные (0 / 0)"}));
    EXPECT_EQ(texts(w->trFiles), QStringList(Files::fileName(zip)));
    EXPECT_EQ(w->boxText(QStringLiteral("filename")), Files::fileName(zip));
    // The box also holds what follows the date; the first ten characters are exactly dd.MM.yyyy,
    // as in 05.03.2024.
    EXPECT_EQ(w->boxText(QStringLiteral("datet")).left(10),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    test::screenshot(*w, "exchange-recorded");

    // The panel's send offers the archive of the saved project at once; the answer No sends nothing.
    window->button(QStringLiteral("keyPortal"))->click();
    test::prompts().clear();
    test::prompts().answer(Answer::No);
    window->findChild<frmPortal*>()->btnSend->click();
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_EQ(test::prompts().texts()[0], QStringLiteral("Отправить ZIP-архив \"") + Files::fileName(zip)
                                              + QStringLiteral("\", сохраненный в папке \"") + Files::parentFolder(zip)
                                              + QStringLiteral("\"?"));

    // The root is no record; the archive is removed after a yes.
    w = frmExchange::loaded();
    // With the root selected, the delete button must only ask for a choice, and the single text
    // checked below shows that no deletion question follows.
    click(w->trMP, frmExchange::node(w->trMP, QStringLiteral("file")));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    w->toolButton(QStringLiteral("keyDelete"))->click();
    EXPECT_EQ(test::prompts().texts(), QStringList(QStringLiteral("Выберите технический план или ZIP-архив.")));
    click(w->trMP, frmExchange::node(w->trMP, QStringLiteral("0k")));
    // The item is looked up after the click on the plan, so a list refilled by that click cannot
    // leave a stale pointer.
    click(w->trFiles, w->trFiles->topLevelItem(0));
    test::prompts().clear();
    test::prompts().answer(Answer::Yes);
    w->toolButton(QStringLiteral("keyDelete"))->click();
    EXPECT_EQ(test::prompts().texts(),
              QStringList(QStringLiteral("Удалить из списка ZIP-архив \"") + Files::fileName(zip)
                          + QStringLiteral("\"?\r\nФайлы на диске не удаляются.")))
        << test::prompts().texts().join(u'|').toStdString();
    EXPECT_EQ(texts(w->trFiles), QStringList(QStringLiteral("ZIP-архив не сформирован")));
    // Only the entry goes. The archive must stay on disk, since the restored entry is later
    // expected to find it in place.
    EXPECT_TRUE(Files().fileExists(zip));

    // Repeating the check in a new run shows that the removal reached the file and not just the
    // open window.
    restart();
    w = openExchange();
    ASSERT_NE(w, nullptr);
    click(w->trMP, frmExchange::node(w->trMP, QStringLiteral("0k")));
    EXPECT_EQ(texts(w->trFiles), QStringList(QStringLiteral("ZIP-архив не сформирован")));

    // The backup is the register before the removal.
    const QDateTime backupTime = QFileInfo(exchange::RegisterBackupPath()).lastModified();
    test::prompts().clear();
    // Two prompts come in turn: Yes to the question, then Ok to the report. The expected question
    // uses the backup's time read before the command runs, so a backup touched by the restoring
    // would not alter it.
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    w->menuItem(QStringLiteral("keyRepairLog"))->trigger();
    ASSERT_EQ(test::prompts().texts().size(), 2);
    EXPECT_EQ(test::prompts().texts()[0],
              QStringLiteral("Восстановить журнал обмена из резервной копии от ")
                  + exchange::RegisterDateTime(backupTime)
                  + QStringLiteral("? Текущий журнал будет сохранен рядом под другим именем."));
    EXPECT_TRUE(
        test::prompts().texts()[1].startsWith(QStringLiteral("Журнал обмена восстановлен из резервной копии.")));
    click(w->trMP, frmExchange::node(w->trMP, QStringLiteral("0k")));
    EXPECT_EQ(texts(w->trFiles), QStringList(Files::fileName(zip)));
    test::screenshot(*w, "exchange-restored");

    // "Восстановить": an archive in place says so; one moved away is pointed to.
    click(w->trFiles, w->trFiles->topLevelItem(0));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    w->repair->click();
    EXPECT_EQ(test::prompts().texts(), QStringList(QStringLiteral("ZIP-архив \"") + Files::fileName(zip)
                                                   + QStringLiteral("\" находится на своем месте, в папке \"")
                                                   + Files::parentFolder(zip) + QStringLiteral("\".")));
    const QString moved = Files::join(test::freshFolder(QStringLiteral("moved")), QStringLiteral("ТП.zip"));
    ASSERT_TRUE(Files().moveFile(zip, moved));
    test::prompts().clear();
    // The file dialog is answered with the new place; the entry's tag then holds the full path,
    // while the box shows only the folder.
    test::prompts().answerOpenFiles({moved});
    w->repair->click();
    EXPECT_EQ(frmExchange::tagOf(w->trFiles->currentItem()), moved);
    EXPECT_EQ(w->boxText(QStringLiteral("zippath")), Files::parentFolder(moved));
    ASSERT_TRUE(Files().moveFile(moved, zip));

    // A register of random bytes at the start of a run: said with its cause, never written over.
    const QByteArray random = platform::Crypto::randomBytes(300);
    // Written while the program runs, the bytes are first read after restart() has dropped the
    // remembered register.
    ASSERT_TRUE(Files().writeBytesAtomically(exchange::RegisterFilePath(), random));
    test::prompts().clear();
    // Queued before the restart, so the count of one covers both the start and the opening of the
    // exchange window.
    test::prompts().answer(Answer::Ok);
    restart();
    w = openExchange();
    ASSERT_EQ(test::prompts().texts().size(), 1) << "said once";
    EXPECT_EQ(test::prompts().texts()[0],
              QStringLiteral("Журнал обмена \"") + exchange::RegisterFilePath()
                  + QStringLiteral("\" не расшифрован: файл поврежден, записан другой программой или зашифрован не "
                                   "ключом пользователя \"")
                  + platform::Crypto::userKeyPath()
                  + QStringLiteral("\".\r\nЖурнал обмена не изменяется, пока он не прочитан: сформированные ZIP-архивы "
                                   "в него не вносятся.\r\nЖурнал можно восстановить из резервной копии командой "
                                   "«Восстановить лог» окна обмена."));
    closeExchangeWindow();
    // The restart brought a new document. Without reopening the project, the packing would give
    // the "not saved" reason instead of the damaged register.
    mainwindow::file::open(project);
    test::prompts().clear();
    test::prompts().answer(Answer::No);
    window->Toolbar1_ButtonClick(QStringLiteral("keyZip"));
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(test::prompts().texts()[0].contains(
        QStringLiteral("\n\nZIP-архив не внесен в журнал обмена: журнал обмена \"") + exchange::RegisterFilePath()
        + QStringLiteral("\" не расшифрован: файл поврежден, записан другой программой или зашифрован не ключом "
                         "пользователя \"")
        + platform::Crypto::userKeyPath() + QStringLiteral("\".")))
        << test::prompts().texts()[0].toStdString();
    // Comparing all 300 bytes shows that neither the start, the window nor the refused packing
    // wrote to the file.
    EXPECT_EQ(registerBytes(), random);
}

} // namespace
