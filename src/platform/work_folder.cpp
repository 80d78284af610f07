/*
 * Gives the program a temporary folder that lives as long as its WorkFolder, and clears away
 * folders whose owners ended without removing them. A write lock on a file inside marks a folder
 * as in use; the kernel drops it when the holder's last descriptor closes, even after a crash.
 * makeHeldLock() gives the file its final name only once it is locked, so removeStaleWorkFolders()
 * can take an unheld lock under that name as a sign that the owner is gone.
 */
#include "platform/work_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kvx::platform {

namespace {

const QString WorkFolderPrefix = QStringLiteral("kvx-");
// A work folder's lock: ".lock.XXXXXX" in it.
const QString WorkLockBase = QStringLiteral(".lock");

QString temporaryFolder()
{
    return QDir::tempPath();
}

} // namespace

bool lockIsHeld(const QString& lockPath)
{
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // The kernel writes F_UNLCK when a write lock could be placed, else the lock in the way. These
    // locks belong to the open file, not the process, so a lock this program holds itself is seen
    // too.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

int makeHeldLock(const QString& base, QString* lockPath)
{
    QTemporaryFile file(base + QStringLiteral("~XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return -1;
    const QString making = file.fileName();
    // The duplicate shares the open file and so its lock, and outlives `file`.
    const int fd = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    file.close();
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // ".lock~a1B2c3" becomes ".lock.a1B2c3"; the "~" name does not match the pattern the cleanup
    // looks for.
    const QString locked = base + u'.' + making.right(6);
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0 || QFileInfo::exists(locked)
        || std::rename(QFile::encodeName(making).constData(), QFile::encodeName(locked).constData()) != 0) {
        if (fd >= 0)
            ::close(fd);
        QFile::remove(making);
        return -1;
    }
    *lockPath = locked;
    return fd;
}

WorkFolder::WorkFolder()
{
    QTemporaryDir made(QDir(temporaryFolder()).filePath(WorkFolderPrefix + QStringLiteral("XXXXXX")));
    if (!made.isValid())
        return;
    QString lock;
    lockFd_ = makeHeldLock(QDir(made.path()).filePath(WorkLockBase), &lock);
    if (lockFd_ < 0)
        return; // the folder goes with `made`
    made.setAutoRemove(false);
    path_ = made.path();
}

WorkFolder::~WorkFolder()
{
    // An empty QDir path means the current directory, so this check keeps a failed construction
    // from deleting that.
    if (!path_.isEmpty())
        QDir(path_).removeRecursively();
    // The lock goes last: the folder is never seen free while it is being removed.
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QString WorkFolder::filePath(const QString& name) const
{
    return QDir(path_).filePath(name);
}

void removeStaleWorkFolders(const QString& folder)
{
    const QDir dir(folder.isEmpty() ? temporaryFolder() : folder);
    static const QRegularExpression name(QStringLiteral("^kvx-[A-Za-z0-9]{6}$"));
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const uint user = ::geteuid();
    const QFileInfoList found = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : found) {
        if (!name.match(f.fileName()).hasMatch() || f.ownerId() != user)
            continue;
        const QDir work(f.filePath());
        const QStringList locks =
            work.entryList({WorkLockBase + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
        // Without a lock the owner may still be setting up, so only a day's age counts; otherwise
        // one held lock keeps the folder.
        bool stale = locks.isEmpty() ? f.lastModified() < dayAgo : true;
        for (const QString& lock : locks)
            stale = stale && !lockIsHeld(work.filePath(lock));
        if (stale)
            QDir(f.filePath()).removeRecursively();
    }
}

} // namespace kvx::platform
