#include "platform/files.h"
#include "support/test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using kvx::platform::Files;

TEST(Files, TakesApartLinuxAndWindowsPaths)
{
    struct Case {
        QString path, name, parent, base, ext;
    };
    const Case cases[] = {
        {"/home/u/План 1.kvx", "План 1.kvx", "/home/u", "План 1", "kvx"},
        {"C:\\Планы КВХ\\план.kvx", "план.kvx", "C:\\Планы КВХ", "план", "kvx"},
        {"C:\\a.b\\file", "file", "C:\\a.b", "file", ""}, // a dot in a folder is no extension
        {"/home/u.v/archive.tar.gz", "archive.tar.gz", "/home/u.v", "archive.tar", "gz"},
        {"file", "file", "", "file", ""},
        {"\\\\server\\share\\x.txt", "x.txt", "\\\\server\\share", "x", "txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Files::fileName(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(Files::parentFolder(c.path), c.parent) << c.path.toStdString();
        EXPECT_EQ(Files::baseName(c.path), c.base) << c.path.toStdString();
        EXPECT_EQ(Files::extension(c.path), c.ext) << c.path.toStdString();
    }
}

TEST(Files, StoredWindowsPathsBecomeSlashed)
{
    EXPECT_EQ(Files::fromStoredPath("C:\\Планы\\a.kvx"), "C:/Планы/a.kvx");
    EXPECT_EQ(Files::fromStoredPath("Растры\\r.bmp"), "Растры/r.bmp");
    EXPECT_EQ(Files::fromStoredPath("/home/u/a\\b.kvx"), "/home/u/a\\b.kvx"); // a Linux name may hold "\"
    EXPECT_EQ(Files::join("/a/", "b"), "/a/b");
    EXPECT_EQ(Files::join("/a", "b"), "/a/b");
}

TEST(Files, AtomicWriteKeepsOldFileAndBackup)
{
    Files fs;
    const QString dir = kvx::test::freshFolder();
    const QString path = dir + "/list.txt";
    const QString bak = dir + "/list_bak.txt";
    ASSERT_TRUE(fs.writeTextLines(path, {"один", "два"}));
    ASSERT_TRUE(fs.writeTextLines(path, {"три"}, bak));
    EXPECT_EQ(*fs.readTextLines(path), QStringList{"три"});
    EXPECT_EQ(*fs.readTextLines(bak), (QStringList{"один", "два"}));
    EXPECT_EQ(*fs.readBytes(path), QByteArray("\xF2\xF0\xE8\r\n"));
    // No temporary files are left beside the target.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
    // A third write: the backup is the second file and stays apart from the new one.
    ASSERT_TRUE(fs.writeBytesAtomically(path, "4", bak));
    EXPECT_EQ(*fs.readBytes(bak), QByteArray("\xF2\xF0\xE8\r\n"));
    ASSERT_TRUE(fs.appendBytes(path, "5"));
    EXPECT_EQ(*fs.readBytes(path), QByteArray("45"));
    EXPECT_EQ(*fs.readBytes(bak), QByteArray("\xF2\xF0\xE8\r\n"));
    // Through a symbolic link the target is written, and the backup holds the target's old bytes.
    const QString target = dir + "/target.txt";
    ASSERT_TRUE(fs.writeBytesAtomically(target, "old"));
    ASSERT_TRUE(QFile::link(target, dir + "/link.txt"));
    ASSERT_TRUE(fs.writeBytesAtomically(dir + "/link.txt", "new", dir + "/link_bak.txt"));
    EXPECT_EQ(*fs.readBytes(target), QByteArray("new"));
    EXPECT_EQ(*fs.readBytes(dir + "/link_bak.txt"), QByteArray("old"));

    QString error;
    EXPECT_FALSE(fs.writeTextLines(dir + "/missing/x.txt", {"x"}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

bool othersMayRead(const QString& path)
{
    return QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace

TEST(Files, OwnerOnlyFilesAreNeverReadableByOthers)
{
    Files fs;
    const QString dir = kvx::test::freshFolder();
    const QString path = dir + "/протокол.txt";
    ASSERT_TRUE(fs.writeBytesAtomically(path, "a"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileInfo(path).permissions() | QFileDevice::ReadOther));
    // A file readable by others before is not after an owner-only rewrite.
    ASSERT_TRUE(fs.writeTextLines(path, {"b"}, {}, nullptr, kvx::platform::FileAccess::OwnerOnly));
    EXPECT_FALSE(othersMayRead(path));
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    ASSERT_TRUE(fs.writeBytesAtomically(dir + "/новый.txt", "c", {}, nullptr, kvx::platform::FileAccess::OwnerOnly));
    EXPECT_FALSE(othersMayRead(dir + "/новый.txt"));
}

// A file that does not open says why in the user's words, not in Qt's or the system's.
TEST(Files, AFileThatDoesNotOpenSaysWhy)
{
    const QString dir = kvx::test::freshFolder();
    QFile missing(dir + "/нет.txt");
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(Files::fileErrorText(missing), "файл не найден");
    QFile folder(dir);
    if (!folder.open(QIODevice::ReadOnly)) // some systems open a folder for reading
        EXPECT_EQ(Files::fileErrorText(folder), "указана папка, а не файл");
    const std::pair<int, const char*> codes[] = {
        {ENOSPC, "недостаточно места на диске"},
        {EACCES, "нет прав доступа"},
        {EROFS, "диск доступен только для чтения"},
        {EIO, "ошибка ввода-вывода диска"},
        {E2BIG, "системная ошибка 7"},
    };
    for (const auto& [code, why] : codes)
        EXPECT_EQ(Files::systemErrorText(code), QString::fromUtf8(why)) << code;
}

TEST(Files, AFailedWriteSaysWhy)
{
    const QString dir = kvx::test::freshFolder();
    struct Case {
        QString path;
        QFileDevice::FileError kind;
        const char* why;
    };
    const Case cases[] = {
        {dir + "/нет/файл.txt", QFileDevice::OpenError, "папка не существует"},
        {dir + "/файл.txt", QFileDevice::ResourceError, "недостаточно места на диске"},
        {dir + "/файл.txt", QFileDevice::PermissionsError, "нет прав на запись"},
        {dir + "/файл.txt", QFileDevice::WriteError, "ошибка записи на диск"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Files::writeFailureText(c.path, c.kind), QString::fromUtf8(c.why)) << c.why;

    QString error;
    EXPECT_FALSE(Files().writeTextLines(dir + "/нет/x.txt", {"x"}, {}, &error));
    EXPECT_EQ(error, "папка не существует");
}

// A write the system stops (here at the file-size limit, as a full disk stops it) names the
// system's cause, and the earlier file stays.
TEST(Files, AWriteTheSystemStopsNamesTheCause)
{
    const QString dir = kvx::test::freshFolder();
    const QString path = dir + "/план.xml";
    ASSERT_TRUE(Files().writeBytesAtomically(path, "old", {}));
    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = Files().writeBytesAtomically(path, QByteArray(1024 * 1024, 'x'), {}, &error);
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(QStringLiteral("ошибка записи на диск ("))
                || error == QStringLiteral("недостаточно места на диске"))
        << error.toStdString();
    EXPECT_NE(error, QStringLiteral("ошибка записи на диск"));
    EXPECT_EQ(Files().readBytes(path).value_or(QByteArray()), QByteArray("old"));
}

TEST(Files, FolderAndFileOperations)
{
    Files fs;
    const QString dir = kvx::test::freshFolder();
    EXPECT_TRUE(fs.createFolder(dir + "/Планы КВХ/вложенная"));
    EXPECT_TRUE(fs.folderExists(dir + "/Планы КВХ"));
    EXPECT_FALSE(fs.fileExists(dir + "/Планы КВХ"));
    ASSERT_TRUE(fs.writeBytesAtomically(dir + "/a", "abc"));
    EXPECT_EQ(fs.fileSize(dir + "/a"), 3);
    EXPECT_FALSE(fs.fileSize(dir + "/none").has_value());
    EXPECT_TRUE(fs.copyFile(dir + "/a", dir + "/b", false));
    EXPECT_FALSE(fs.copyFile(dir + "/a", dir + "/b", false));
    EXPECT_TRUE(fs.copyFile(dir + "/a", dir + "/b", true));
    EXPECT_TRUE(fs.moveFile(dir + "/b", dir + "/c"));
    EXPECT_EQ(fs.filesIn(dir).size(), 2);
    EXPECT_TRUE(fs.deleteFile(dir + "/c"));
    EXPECT_FALSE(fs.fileExists(dir + "/c"));
}

namespace {

QFileDevice::Permissions modeOf(const QString& path)
{
    return QFileInfo(path).permissions()
           & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
              | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

} // namespace

// A batch writes each file as the single atomic write does: new files, files replaced (their mode
// kept, or owner-only when asked), a link's target; a file that cannot be written (no folder, the
// system's file-size limit as a full disk stops it) says why and stays as it was, and the others
// are written all the same. No temporary file stays beside them.
TEST(Files, ABatchWritesEachFileAtomically)
{
    Files fs;
    const QString dir = kvx::test::freshFolder();
    ASSERT_TRUE(fs.writeBytesAtomically(dir + "/старый.txt", "old"));
    ASSERT_TRUE(QFile::setPermissions(dir + "/старый.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(fs.writeBytesAtomically(dir + "/target.txt", "old"));
    ASSERT_TRUE(QFile::link(dir + "/target.txt", dir + "/link.txt"));
    ASSERT_TRUE(fs.writeBytesAtomically(dir + "/большой.txt", "old"));

    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QStringList failures = fs.writeFilesAtomically({{dir + "/новый.txt", "new"},
                                                          {dir + "/старый.txt", "new"},
                                                          {dir + "/нет/x.txt", "new"},
                                                          {dir + "/большой.txt", QByteArray(1024 * 1024, 'x')},
                                                          {dir + "/link.txt", "new"}});
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, previous);

    ASSERT_EQ(failures.size(), 5);
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    EXPECT_EQ(failures[2], "папка не существует");
    EXPECT_TRUE(failures[3].startsWith("ошибка записи на диск (") || failures[3] == "недостаточно места на диске")
        << failures[3].toStdString();
    EXPECT_EQ(failures[4], "");
    EXPECT_EQ(fs.readBytes(dir + "/новый.txt"), QByteArray("new"));
    EXPECT_EQ(fs.readBytes(dir + "/старый.txt"), QByteArray("new"));
    EXPECT_EQ(modeOf(dir + "/старый.txt"),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(fs.readBytes(dir + "/большой.txt"), QByteArray("old"));
    EXPECT_TRUE(QFileInfo(dir + "/link.txt").isSymLink());
    EXPECT_EQ(fs.readBytes(dir + "/target.txt"), QByteArray("new"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 5);

    EXPECT_EQ(fs.writeFilesAtomically({{dir + "/старый.txt", "mine"}, {dir + "/свой.txt", "mine"}},
                                      kvx::platform::FileAccess::OwnerOnly),
              QStringList({"", ""}));
    for (const char* name : {"/старый.txt", "/свой.txt"}) {
        EXPECT_EQ(modeOf(dir + name), QFileDevice::ReadOwner | QFileDevice::WriteOwner) << name;
        EXPECT_EQ(fs.readBytes(dir + name), QByteArray("mine")) << name;
    }
}

// A batch killed at any moment leaves every file whole: the old bytes or the new ones. The
// child rewrites the files round after round, each round with the other letter, and says when
// a round is done; it is killed at points spread over a round.
TEST(Files, AKilledBatchLeavesEachFileOldOrNew)
{
    Files fs;
    const QString dir = kvx::test::freshFolder();
    // Large enough for a kill to stop a write midway: the system cuts a write short at a page.
    constexpr int Count = 8;
    constexpr qsizetype Size = 1024 * 1024;
    QList<Files::FileBytes> batch;
    for (int i = 0; i < Count; ++i)
        batch.append({dir + QStringLiteral("/%1.odt").arg(i), QByteArray(Size, 'a')});
    ASSERT_EQ(fs.writeFilesAtomically(batch), QStringList(Count));
    auto rewriting = [&](int& done) {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            for (char letter = 'b';; letter = letter == 'b' ? 'a' : 'b') {
                for (Files::FileBytes& f : batch)
                    f.bytes.fill(letter);
                fs.writeFilesAtomically(batch);
                if (::write(ends[1], "r", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ends[1]);
        done = ends[0];
        return child;
    };
    auto roundDone = [](int fd) {
        char c = 0;
        return ::read(fd, &c, 1) == 1;
    };
    // How long a round takes here.
    int done = -1;
    pid_t child = rewriting(done);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(roundDone(done));
    QElapsedTimer round;
    round.start();
    ASSERT_TRUE(roundDone(done));
    const qint64 roundUs = std::max<qint64>(round.nsecsElapsed() / 1000, 100);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(done);
    for (const int tenths : {1, 3, 5, 7, 9}) {
        child = rewriting(done);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(roundDone(done));
        ::usleep(useconds_t(roundUs * tenths / 10));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(done);
        for (const Files::FileBytes& f : batch) {
            const QByteArray bytes = fs.readBytes(f.path).value_or(QByteArray());
            EXPECT_TRUE(bytes == QByteArray(Size, 'a') || bytes == QByteArray(Size, 'b'))
                << f.path.toStdString() << " killed at " << tenths << "/10 of a round: " << bytes.size() << " bytes";
        }
    }
}
