/*
 * Covers the start of the program: the splash window with its texts and ways of closing, and
 * SubMain, which makes the main window through a factory, registers the file type if asked and
 * removes what killed runs left on disk. The SubMain tests set the factory and prepare files,
 * environment or prompt answers first, then call SubMain and look at startState, the disk and the
 * recorded prompts. After a successful start the test deletes the main window itself. A failed
 * start returns false and shows one message.
 */
#include "frame/names.h"
#include "frame/widgets/splash.h"
#include "frame/widgets/start_procedure.h"
#include "platform/desktop.h"
#include "platform/program_folder.h"
#include "platform/work_folder.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace kvx::frame;

TEST(Splash, VersionLabelAndTexts)
{
    EXPECT_EQ(frmSplash::versionLabel(1, 0, 0), "Версия 1.0.0");
    EXPECT_EQ(frmSplash::versionLabel(2, 10, 7), "Версия 2.10.7");
    frmSplash s;
    EXPECT_EQ(s.lblProductName->text(), "Сорвин:");
    EXPECT_EQ(s.Label1->font().pointSize(), 22);
    EXPECT_EQ(s.Метка1->text(), "Программа автоматизации кадастровых работ");
    EXPECT_EQ(s.lblLicenseTo->text(), "Программа для создания технического плана помещения");
    EXPECT_EQ(s.lblVersion->text(), "Версия " + versionText());
}

TEST(Splash, ClosesByTimerKeyOrClick)
{
    {
        frmSplash s;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(s.showModal(), QDialog::Accepted);
        // With no input the splash stays at least 900 ms. The next two blocks demand less than the
        // same bound, so there the key or the click must have closed it and not the timer.
        EXPECT_GE(t.elapsed(), 900);
    }
    {
        frmSplash s;
        // showModal() blocks until the splash closes, so the key press is queued beforehand and
        // delivered from its event loop.
        QTimer::singleShot(0, &s, [&] { QTest::keyClick(&s, Qt::Key_Space); });
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(s.showModal(), QDialog::Accepted);
        EXPECT_LT(t.elapsed(), 900);
        // A second event after closing changes nothing.
        QTest::keyClick(&s, Qt::Key_Space);
        EXPECT_FALSE(s.isVisible());
    }
    {
        frmSplash s;
        // The click lands on the child frame and not on the window, so clicks on the frame have to
        // close the splash as well.
        QTimer::singleShot(0, &s, [&] { QTest::mouseClick(s.Frame1, Qt::LeftButton); });
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(s.showModal(), QDialog::Accepted);
        EXPECT_LT(t.elapsed(), 900);
    }
}

TEST(SubMain, ShowsMainWindowAndRegistersFileType)
{
    setMainWindowFactory([] {
        auto* w = new QMainWindow;
        w->setWindowTitle(ApplicationTitle);
        return w;
    });
    // registerFileType keeps its default here, and the two files checked below show that the
    // default registers the type; the other tests switch it off.
    ASSERT_TRUE(SubMain({.showSplash = false}));
    const StartState& s = startState();
    ASSERT_TRUE(s.mainWindow);
    EXPECT_TRUE(s.mainWindow->isVisible());
    EXPECT_EQ(s.mainWindow->windowTitle(), "Сорвин: Dovadev evevedize");
    EXPECT_EQ(s.registerFileNames.registerFile, s.programFolder + "/exchkvx.log");
    EXPECT_TRUE(QFile::exists(kvx::platform::Desktop::mimePackagePath("kvx")));
    EXPECT_TRUE(QFile::exists(kvx::platform::Desktop::desktopEntryPath("kvx")));
    // Qt's own dialogs speak Russian: the file dialog and its question before replacing a file.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Перейти к:");
    // translate() returns the source text when it finds no translation, so any difference proves
    // that one is loaded.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
              "%1 already exists.\nDo you want to replace it?");
    delete s.mainWindow.data();
}

// A packing into the archive folder killed midway left its partial files there: the start
// removes them; a packing still running (its lock held) keeps its own.
TEST(SubMain, RemovesWhatKilledPackingsLeftInTheArchiveFolder)
{
    const QString archive = kvx::platform::ProgramFolder::path() + QStringLiteral("/Архив");
    ASSERT_TRUE(QDir().mkpath(archive));
    // Writes a file and returns its full path. The destructor of f closes it, so nothing in this
    // process holds the stale files open.
    const auto put = [&](const char* name) {
        QFile f(archive + u'/' + QString::fromUtf8(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'z'));
        return f.fileName();
    };
    // The last name stands alone: the ".Акт.zip.Zx1Cv2" it builds on does not exist, so a leftover
    // must be recognised even without its first file.
    const QStringList stale = {put(".GUOKS_План 1.zip.aB3dE5"), put(".GUOKS_План 1.zip.aB3dE5.zip"),
                               put(".GUOKS_План 1.zip.aB3dE5.zip.Qw3rT5"), put(".Акт.zip.Zx1Cv2.Bn3Mm4")};
    const QString live = put(".Другой.zip.L1v3Ab");
    // Carries no lock of its own; it has to survive because its name begins with that of the
    // locked file.
    const QString livePart = put(".Другой.zip.L1v3Ab.zip.Qq1234");
    // Opened for writing too, as a write lock needs a writable descriptor.
    const int fd = ::open(QFile::encodeName(live).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Zeroed because an open file description lock requires l_pid to be 0; zero l_start and l_len
    // with SEEK_SET cover the whole file.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // This kind of lock belongs to the open file and not to the process, so SubMain meets it as a
    // conflict although it runs in the same process. A plain F_SETLK lock would not stop it.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    setMainWindowFactory([] { return new QMainWindow; });
    ASSERT_TRUE(SubMain({.showSplash = false, .registerFileType = false}));
    delete startState().mainWindow.data();
    for (const QString& path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(livePart));
    ::close(fd);
}

// A print killed during its conversion left its folder in the temporary folder: the start
// removes it; the folder of a run still converting stays.
TEST(SubMain, RemovesTheTemporaryFoldersOfKilledRuns)
{
    const QString tmp = kvx::test::freshFolder(QStringLiteral("tmp"));
    const QByteArray before = qgetenv("TMPDIR");
    // Points the temporary folder at an empty one, so the cleanup meets only what this test puts
    // there.
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const QString dead = tmp + QStringLiteral("/kvx-Dead12");
    // The nested folders make sure that the removal takes a whole tree and not just an empty
    // folder.
    ASSERT_TRUE(QDir().mkpath(dead + QStringLiteral("/profile/user")));
    QFile lock(dead + QStringLiteral("/.lock.Ab12Cd")); // its run's lock, no longer held
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    {
        // Created after TMPDIR is switched, so that it lies beside the dead folder, and destroyed
        // at the end of the block, before the variable is restored.
        const kvx::platform::WorkFolder live;
        ASSERT_TRUE(live.isValid());
        setMainWindowFactory([] { return new QMainWindow; });
        ASSERT_TRUE(SubMain({.showSplash = false, .registerFileType = false}));
        delete startState().mainWindow.data();
        EXPECT_FALSE(QFileInfo::exists(dead));
        EXPECT_TRUE(QFileInfo::exists(live.path()));
    }
    // qgetenv() returns an empty array for an unset variable; writing that back would leave TMPDIR
    // set but empty.
    if (before.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
}

TEST(SubMain, StopsWithMessageWhenMainWindowFails)
{
    setMainWindowFactory([]() -> QWidget* { throw std::runtime_error("нет окна"); });
    kvx::test::prompts().answer(kvx::platform::Answer::Ok);
    EXPECT_FALSE(SubMain({.showSplash = false, .registerFileType = false}));
    ASSERT_EQ(kvx::test::prompts().texts().size(), 1);
    // The message ends with the what() text of the exception, whose UTF-8 bytes must come through
    // as readable Cyrillic.
    EXPECT_EQ(kvx::test::prompts().texts()[0], "Произошла непредвиденная ошибка. 0 нет окна");
    EXPECT_EQ(kvx::test::prompts().shown()[0].icon, kvx::platform::MessageIcon::Warning);
}

TEST(SubMain, StopsWhenProgramFolderCannotBeMade)
{
    const QString dir = kvx::test::freshFolder();
    // A regular file where a parent folder is needed makes creating the program folder fail
    // whatever rights the user has.
    QFile blocker(dir + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray old = qgetenv("KVX_PROGRAM_DIR");
    qputenv("KVX_PROGRAM_DIR", (dir + "/file/kvx").toUtf8());
    bool made = false;
    setMainWindowFactory([&]() -> QWidget* {
        made = true;
        return new QWidget;
    });
    kvx::test::prompts().answer(kvx::platform::Answer::Ok);
    EXPECT_FALSE(SubMain({.showSplash = false, .registerFileType = false}));
    // Restored before the ASSERT below, which would leave the test at once on failure.
    qputenv("KVX_PROGRAM_DIR", old);
    // The program folder comes before the window: when it cannot be made, the factory is not
    // called at all.
    EXPECT_FALSE(made);
    ASSERT_EQ(kvx::test::prompts().shown().size(), 1u);
    EXPECT_EQ(kvx::test::prompts().shown()[0].icon, kvx::platform::MessageIcon::Error);
}
