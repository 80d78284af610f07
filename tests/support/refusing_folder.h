#pragma once
// A folder that refuses new files for a test's span, also for root.

#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::test {

// A folder that refuses new files for the test's span, also for root: by its mode, else by
// its immutable flag, else (a file system without one) by a file size limit of 0.
class RefusingFolder {
public:
    explicit RefusingFolder(QString folder) : folder_(std::move(folder))
    {
        const QByteArray name = QFile::encodeName(folder_);
        ::chmod(name.constData(), 0555);
        if (refuses())
            return;
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        if (refuses())
            return;
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        rlimit none = limit_;
        none.rlim_cur = 0;
        std::signal(SIGXFSZ, SIG_IGN);
        limited_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~RefusingFolder()
    {
        const QByteArray name = QFile::encodeName(folder_);
        if (limited_)
            ::setrlimit(RLIMIT_FSIZE, &limit_);
        if (immutable_) {
            const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        ::chmod(name.constData(), 0755);
    }

private:
    bool refuses() const
    {
        const QByteArray probe = QFile::encodeName(folder_ + QStringLiteral("/probe"));
        const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    QString folder_;
    bool immutable_ = false;
    bool limited_ = false;
    rlimit limit_{};
};

} // namespace kvx::test
