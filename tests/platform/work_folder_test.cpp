// The run's temporary folders: each goes with its run, and one a killed run left (a print's
// LibreOffice profile) is removed by the next start, never one a live run holds.
#include "platform/work_folder.h"

#include "support/office_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/time.h>

using kvx::platform::removeStaleWorkFolders;
using kvx::platform::WorkFolder;
using kvx::test::writeFile;

namespace {

// Lists the folders in `folder` whose names begin with "kvx-", hidden ones too. The test uses it
// to find the folder a child process made under a name it cannot know beforehand.
QStringList workFolders(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("kvx-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Sets access and modification time three days back (3 * 86400 = 259200 seconds), well past the
// one day for which an unclaimed folder is spared. ASSERT can be used here because the function
// returns void.
void makeOld(const QString& path)
{
    const struct timeval old[2] = {{::time(nullptr) - 3 * 86400, 0}, {::time(nullptr) - 3 * 86400, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), old), 0);
}

// $TMPDIR names `folder` while the guard lives.
auto temporaryFolderIs(const QString& folder)
{
    // Value and presence are kept apart, so that a variable which was not set is unset again and
    // not left empty. The guard copies both, as it outlives this call; keep it in a named
    // variable, or it restores at once.
    const QByteArray before = qgetenv("TMPDIR");
    const bool had = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder));
    return qScopeGuard([before, had] {
        if (had)
            qputenv("TMPDIR", before);
        else
            qunsetenv("TMPDIR");
    });
}

} // namespace

TEST(WorkFolder, MadeInTheTemporaryFolderAndGoneWithItsRun)
{
    const QString tmp = kvx::test::freshFolder(QStringLiteral("tmp"));
    const auto restore = temporaryFolderIs(tmp);
    QString path;
    {
        WorkFolder work;
        ASSERT_TRUE(work.isValid());
        path = work.path();
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(tmp).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("kvx-")));
        // Masks out the read bits of group and others; none may be set, since documents pass
        // through this folder.
        EXPECT_EQ(QFile(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        ASSERT_TRUE(QDir().mkpath(work.filePath(QStringLiteral("in"))));
        ASSERT_TRUE(writeFile(work.filePath(QStringLiteral("in/1.odt")), "A"));
        // The sweep runs while `work` is still in scope, so it meets a folder that is in use.
        removeStaleWorkFolders();
        EXPECT_TRUE(QFileInfo::exists(work.filePath(QStringLiteral("in/1.odt")))) << "a live run's folder stays";
    }
    // The folder goes with its contents: it still held in/1.odt when `work` was destroyed.
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A print killed while LibreOffice converts leaves its folder with the profile; the next start
// removes it and keeps what lives: a run still converting, a folder of an earlier release that
// is not yet a day old, folders of other names.
TEST(WorkFolder, AConversionKilledLeavesAFolderTheNextStartRemoves)
{
    const QString tmp = kvx::test::freshFolder(QStringLiteral("tmp"));
    const QString tools = kvx::test::freshFolder(QStringLiteral("tools"));
    const QString started = tools + QStringLiteral("/started");
    const QString soffice = tools + QStringLiteral("/soffice");
    // A script in place of LibreOffice. It records its process id and then execs sleep, which
    // keeps that id, so the test can end it later.
    ASSERT_TRUE(writeFile(soffice, "#!/bin/sh\necho $$ > '" + started.toUtf8() + "'\nexec sleep 60\n"));
    QFile::setPermissions(soffice, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString input = tools + QStringLiteral("/Документ.odt");
    ASSERT_TRUE(writeFile(input, "A"));

    QProcess print;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("KVX_SOFFICE"), soffice);
    print.setProcessEnvironment(env);
    print.start(QStringLiteral(KVX_CONVERSION_CHILD), {input});
    ASSERT_TRUE(print.waitForStarted());
    // Waits up to 300 * 50 ms = 15 seconds for the script to record its id, the sign that the
    // conversion is under way.
    for (int i = 0; i < 300 && !QFileInfo::exists(started); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(started)) << "the conversion did not start";
    // On Unix this sends SIGKILL, so no destructor runs in the child and its work folder stays
    // behind.
    print.kill();
    print.waitForFinished();
    // The script is a process of its own and outlives the killed print, so it is ended by the id
    // it wrote.
    QFile pid(started);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    ::kill(pid.readAll().trimmed().toInt(), SIGKILL);
    const QStringList left = workFolders(tmp);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(tmp + u'/' + left[0] + QStringLiteral("/profile/user/registrymodifications.xcu")));

    // From here on this process works in the same temporary folder as the child did.
    const auto restore = temporaryFolderIs(tmp);
    const WorkFolder live;
    ASSERT_TRUE(live.isValid());
    const QString earlier = tmp + QStringLiteral("/kvx-Ab12Cd");
    const QString earlierOld = tmp + QStringLiteral("/kvx-Old123");
    const QString other = tmp + QStringLiteral("/kvx-test-Ab12Cd");
    for (const QString& f : {earlier, earlierOld, other})
        ASSERT_TRUE(QDir().mkpath(f + QStringLiteral("/profile")));
    // `earlier` stays fresh, so age alone separates it from `earlierOld`; `other` is made just as
    // old, so only its name keeps it.
    makeOld(earlierOld);
    makeOld(other);

    removeStaleWorkFolders(); // as the start does
    // This folder was made moments ago, so it goes because no run holds it, not because of its
    // age.
    EXPECT_FALSE(QFileInfo::exists(tmp + u'/' + left[0])) << "the killed run's folder";
    EXPECT_FALSE(QFileInfo::exists(earlierOld));
    EXPECT_TRUE(QFileInfo::exists(live.path()));
    EXPECT_TRUE(QFileInfo::exists(earlier));
    EXPECT_TRUE(QFileInfo::exists(other));
}
