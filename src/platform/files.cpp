#include "platform/files.h"

#include "platform/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::platform {
namespace {

qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

QString Files::fromStoredPath(const QString& path)
{
    // Only a path that looks like a Windows one is rewritten: a drive letter, a UNC prefix,
    // or backslashes without any slash.
    const bool drive = path.size() >= 2 && path[1] == u':' && path[0].isLetter();
    const bool unc = path.startsWith(QLatin1String("\\\\"));
    if (drive || unc || (path.contains(u'\\') && !path.contains(u'/'))) {
        QString p = path;
        p.replace(u'\\', u'/');
        return p;
    }
    return path;
}

QString Files::fileName(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString Files::parentFolder(const QString& path)
{
    const qsizetype i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i);
}

QString Files::baseName(const QString& path)
{
    const QString name = fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString Files::extension(const QString& path)
{
    const QString name = fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString Files::withoutExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot == path.size() - 1 || dot < lastSeparator(path))
        return path;
    return path.left(dot);
}

QString Files::join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

bool Files::fileExists(const QString& path) const
{
    QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

bool Files::folderExists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool Files::createFolder(const QString& path) const
{
    if (path.isEmpty())
        return false;
    return QDir().mkpath(path) && folderExists(path);
}

bool Files::deleteFile(const QString& path) const
{
    return QFile::remove(path);
}

bool Files::copyFile(const QString& from, const QString& to, bool overwrite) const
{
    if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return fileExists(from);
    if (fileExists(to)) {
        if (!overwrite || !QFile::remove(to))
            return false;
    }
    return QFile::copy(from, to);
}

bool Files::moveFile(const QString& from, const QString& to) const
{
    return QFile::rename(from, to);
}

std::optional<qint64> Files::fileSize(const QString& path) const
{
    QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        return std::nullopt;
    return fi.size();
}

QStringList Files::filesIn(const QString& folder, const QStringList& nameFilters) const
{
    QDir dir(folder);
    QStringList out;
    for (const QString& n : dir.entryList(nameFilters, QDir::Files, QDir::Name))
        out.append(dir.filePath(n));
    return out;
}

QStringList Files::foldersIn(const QString& folder) const
{
    QDir dir(folder);
    QStringList out;
    for (const QString& n : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out.append(dir.filePath(n));
    return out;
}

QStringList Files::drives() const
{
    QStringList out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && !out.contains(s.rootPath()))
            out.append(s.rootPath());
    out.sort();
    return out;
}

bool Files::driveExists(const QString& drive) const
{
    if (drive.isEmpty() || !folderExists(drive))
        return false;
    const QStorageInfo s(drive);
    return s.isValid() && s.isReady() && s.rootPath() == QFileInfo(drive).absoluteFilePath();
}

std::optional<QByteArray> Files::readBytes(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

QString Files::writeFailureText(const QString& path, QFileDevice::FileError kind)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("папка не существует");
    if (kind == QFileDevice::ResourceError)
        return QStringLiteral("недостаточно места на диске");
    if (kind == QFileDevice::PermissionsError || !folder.isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("нет прав на запись");
    return QStringLiteral("ошибка записи на диск");
}

QString Files::fileErrorText(const QFileDevice& file)
{
    const auto* named = qobject_cast<const QFile*>(&file);
    const QFileInfo info(named ? named->fileName() : QString());
    switch (file.error()) {
    case QFileDevice::NoError: return {};
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        if (named && !info.exists())
            return QStringLiteral("файл не найден");
        if (named && info.isDir())
            return QStringLiteral("указана папка, а не файл");
        if (file.error() == QFileDevice::PermissionsError || (named && !info.isReadable()))
            return QStringLiteral("нет прав на чтение файла");
        return QStringLiteral("файл не удалось открыть");
    case QFileDevice::ReadError: return QStringLiteral("ошибка чтения с диска");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError: return writeFailureText(info.filePath(), file.error());
    case QFileDevice::ResourceError: return QStringLiteral("недостаточно ресурсов системы");
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError: return QStringLiteral("операция с файлом прервана");
    default: return QStringLiteral("ошибка работы с файлом");
    }
}

QString Files::systemErrorText(int systemError)
{
    switch (systemError) {
    case 0: return {};
    case ENOENT: return QStringLiteral("файл или папка не найдены");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("недостаточно места на диске");
    case EROFS: return QStringLiteral("диск доступен только для чтения");
    case EIO: return QStringLiteral("ошибка ввода-вывода диска");
    case EISDIR: return QStringLiteral("указана папка, а не файл");
    case ENOTDIR: return QStringLiteral("часть пути не является папкой");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    case EFBIG: return QStringLiteral("файл слишком велик");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят другой программой");
    default: return QStringLiteral("системная ошибка ") + QString::number(systemError);
    }
}

namespace {

// A failed write or commit: the disk that is full, else the cause the system names
// (`systemError`, the errno the failure left; a short write leaves the device without an error).
QString writeFailureOf(const QString& path, QFileDevice::FileError kind, qint64 needed, int systemError)
{
    const QString text = Files::writeFailureText(path, kind);
    if (text != u"ошибка записи на диск")
        return text;
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if (systemError == ENOSPC || (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < needed))
        return QStringLiteral("недостаточно места на диске");
    const QString cause = systemError != 0 ? Files::systemErrorText(systemError) : QString();
    return cause.isEmpty() ? text : text + QStringLiteral(" (") + cause + u')';
}

QString writeFailureOf(const QString& path, const QFileDevice& f, qint64 needed, int systemError)
{
    return writeFailureOf(path, f.error(), needed, systemError);
}

// The kind of a system error as Qt would report it.
QFileDevice::FileError failureKind(int systemError)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS: return QFileDevice::PermissionsError;
    case ENOSPC:
    case EDQUOT: return QFileDevice::ResourceError;
    default: return QFileDevice::WriteError;
    }
}

bool writeDescriptor(int fd, const QByteArray& bytes, int& error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Makes a file by a name beside `target` that no file has, by `make` (a system call that fails
// with EEXIST on a name taken), and sets `name` to it; false with errno set when it failed.
template <typename Make>
bool makeByFreshName(const QByteArray& folder, const QByteArray& fileName, QByteArray& name, const Make& make)
{
    // Asked of the system at once: a look-up first would wait for the folder as long again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + fileName + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (make(name))
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

// A file of a batch: written into its temporary file, not yet in its target's place.
struct PendingFile {
    qsizetype index = 0;
    QString path;
    QByteArray target;
    QByteArray temporary; // empty for a file without a name yet (O_TMPFILE)
    int fd = -1;
    int replaced = -1; // the file it replaces, held while it loses its name
    bool exists = false;
    dev_t device = 0;
    qint64 size = 0;
};

// Opens the temporary file of `target` and writes the bytes into it; why not otherwise.
QString writeTemporary(PendingFile& p, const QByteArray& bytes, FileAccess access)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(p.target)).absolutePath());
    struct stat old {};
    const bool exists = ::stat(p.target.constData(), &old) == 0;
    p.exists = exists;
    const mode_t mode = access == FileAccess::OwnerOnly ? (S_IRUSR | S_IWUSR) : exists ? (old.st_mode & 07777) : 0666;
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
    if (procFds)
        p.fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (p.fd < 0) {
        if (procFds && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Files::writeFailureText(p.path, failureKind(errno));
        if (!makeByFreshName(folder, QFile::encodeName(QFileInfo(p.path).fileName()), p.temporary,
                             [&](const QByteArray& name) {
                                 p.fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
                                 return p.fd >= 0;
                             }))
            return Files::writeFailureText(p.path, failureKind(errno));
    }
    // The mode of an existing file or owner-only, whatever the umask made of it.
    if ((access == FileAccess::OwnerOnly || exists) && ::fchmod(p.fd, mode) != 0)
        return Files::writeFailureText(p.path, QFileDevice::PermissionsError);
    int error = 0;
    if (!writeDescriptor(p.fd, bytes, error))
        return writeFailureOf(p.path, failureKind(error), bytes.size(), error);
    // A write the system cut short must never take the target's place.
    struct stat written {};
    if (::fstat(p.fd, &written) != 0 || written.st_size != bytes.size())
        return writeFailureOf(p.path, QFileDevice::WriteError, bytes.size(), errno != 0 ? errno : EFBIG);
    p.device = written.st_dev;
    p.size = bytes.size();
    return {};
}

// Puts the synced temporary file in its target's place.
QString commitTemporary(PendingFile& p)
{
    errno = 0;
    // The file replaced is freed when the last reference to it goes. A rename that drops the
    // last one frees it with its folder locked, and a disk that discards freed blocks makes
    // every other file of the folder wait for that: held open here, it is freed after the rename.
    if (p.exists)
        p.replaced = ::open(p.target.constData(), O_PATH | O_CLOEXEC);
    if (p.temporary.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(p.fd);
        // A new file takes its name directly; an existing one is replaced through a second name.
        if (!p.exists && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, p.target.constData(), AT_SYMLINK_FOLLOW) == 0)
            return {};
        if (!p.exists && errno != EEXIST)
            return writeFailureOf(p.path, failureKind(errno), p.size, errno);
        const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(p.target)).absolutePath());
        if (!makeByFreshName(
                folder, QFile::encodeName(QFileInfo(p.path).fileName()), p.temporary, [&](const QByteArray& name) {
                    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
                }))
            return writeFailureOf(p.path, failureKind(errno), p.size, errno);
    }
    if (::rename(p.temporary.constData(), p.target.constData()) != 0)
        return writeFailureOf(p.path, failureKind(errno), p.size, errno);
    p.temporary.clear();
    return {};
}

void discardTemporary(PendingFile& p)
{
    if (p.fd >= 0)
        ::close(p.fd);
    p.fd = -1;
    if (p.replaced >= 0)
        ::close(p.replaced);
    p.replaced = -1;
    if (!p.temporary.isEmpty())
        ::unlink(p.temporary.constData());
    p.temporary.clear();
}

} // namespace

bool Files::writeBytesAtomically(const QString& path, const QByteArray& bytes, const QString& backupPath,
                                 QString* error, FileAccess access) const
{
    return writeBlocksAtomically(
        path, [&](const BlockWrite& write) { write(bytes); }, backupPath, error, access);
}

bool Files::writeBlocksAtomically(const QString& path, const std::function<void(const BlockWrite&)>& produce,
                                  const QString& backupPath, QString* error, FileAccess access) const
{
    QSaveFile f(path);
    auto fail = [&](const QString& why) {
        f.cancelWriting();
        if (error)
            *error = why;
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail(writeFailureText(path, f.error()));
    // Set on the temporary file before anything is in it.
    if (access == FileAccess::OwnerOnly && ::fchmod(f.handle(), S_IRUSR | S_IWUSR) != 0)
        return fail(writeFailureText(path, QFileDevice::PermissionsError));
    qint64 written = 0;
    qint64 needed = 0;
    int writeError = 0;
    bool failed = false;
    produce([&](QByteArrayView block) {
        if (failed)
            return false;
        needed = written + block.size();
        errno = 0;
        if (f.write(block.data(), block.size()) != block.size()) {
            writeError = errno;
            failed = true;
            return false;
        }
        written = needed;
        return true;
    });
    if (failed)
        return fail(writeFailureOf(path, f, needed, writeError));
    // A write the system cut short (a size limit, a full disk at the flush) leaves the file
    // shorter than what was written into it: it must never take the target's place.
    errno = 0;
    struct stat written_ {};
    if (!f.flush() || ::fstat(f.handle(), &written_) != 0 || written_.st_size != written)
        return fail(writeFailureOf(path, f, written, errno != 0 ? errno : EFBIG));
    bool linked = false;
    if (!backupPath.isEmpty() && fileExists(path)) {
        // The file about to be replaced becomes the backup by a second name where the file
        // system allows it (the commit below gives `path` a new file), else by a copy. Not
        // for a symbolic link, whose target is what gets written.
        const QFileInfo old(path);
        linked = !old.isSymLink() && old.absoluteFilePath() != QFileInfo(backupPath).absoluteFilePath()
                 && (!fileExists(backupPath) || QFile::remove(backupPath))
                 && ::link(QFile::encodeName(path).constData(), QFile::encodeName(backupPath).constData()) == 0;
        if (!linked && !copyFile(path, backupPath, true))
            return fail(QStringLiteral("не удалось сохранить копию ") + backupPath);
    }
    errno = 0;
    if (!f.commit()) {
        const int systemError = errno;
        // The old file stays: its backup must not be a second name of it.
        if (linked)
            copyFile(path, backupPath, true);
        return fail(writeFailureOf(path, f, written, systemError));
    }
    return true;
}

namespace {

// Runs work(0) .. work(count - 1) on up to `threads` threads, this one among them.
template <typename Work>
void onThreads(qsizetype count, qsizetype threads, const Work& work)
{
    std::atomic<qsizetype> next = 0;
    auto run = [&] {
        for (qsizetype k = next++; k < count; k = next++)
            work(k);
    };
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < std::min(threads, count / 8); ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread& t : helpers)
        t.join();
}

} // namespace

QStringList Files::writeFilesAtomically(const QList<FileBytes>& files, FileAccess access) const
{
    QStringList failures(files.size());
    QString* const said = failures.data();
    // Each written file is held open until it has its name: at most this many at a time, each
    // such round synced once.
    constexpr qsizetype HeldOpen = 512;
    // The files are written, and the ones they replace freed, on a few threads: most of that
    // time is the system's, each file on its own.
    constexpr qsizetype Threads = 8;
    for (qsizetype from = 0; from < files.size(); from += HeldOpen) {
        QList<PendingFile> round(std::min(files.size(), from + HeldOpen) - from);
        PendingFile* const written = round.data();
        onThreads(round.size(), Threads, [&](qsizetype k) {
            PendingFile& p = written[k];
            p.index = from + k;
            p.path = files[p.index].path;
            // A symbolic link stays one: what it points to is written.
            const QFileInfo info(p.path);
            p.target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath());
            said[p.index] = writeTemporary(p, files[p.index].bytes, access);
            if (!said[p.index].isEmpty())
                discardTemporary(p);
        });
        QList<PendingFile> pending;
        for (PendingFile& p : round)
            if (said[p.index].isEmpty())
                pending << std::move(p);
        // One sync per file system: the bytes are on the disk before any name points at them.
        QList<std::pair<dev_t, int>> synced; // device, the system's error
        for (const PendingFile& p : pending)
            if (std::none_of(synced.cbegin(), synced.cend(), [&](const auto& d) { return d.first == p.device; }))
                synced.append({p.device, ::syncfs(p.fd) == 0 ? 0 : errno});
        // The names are given on this thread alone: they all wait for the one folder, and
        // threads taking turns at it wait longer. Each file replaced is freed on the others
        // meanwhile, once it has lost its name: a disk that discards freed blocks makes each
        // wait for that.
        PendingFile* const items = pending.data();
        std::atomic<qsizetype> named = 0;
        std::atomic<qsizetype> next = 0;
        auto release = [&] {
            for (qsizetype k = next++; k < pending.size(); k = next++) {
                for (qsizetype n = named.load(); n <= k; n = named.load())
                    named.wait(n);
                discardTemporary(items[k]);
            }
        };
        std::vector<std::thread> helpers;
        for (qsizetype t = 1; t < std::min(Threads, pending.size() / 8); ++t)
            helpers.emplace_back(release);
        for (qsizetype k = 0; k < pending.size(); ++k) {
            PendingFile& p = items[k];
            int error = 0;
            for (const auto& [device, syncError] : synced)
                if (device == p.device)
                    error = syncError;
            said[p.index] = error != 0 ? writeFailureOf(p.path, failureKind(error), p.size, error) : commitTemporary(p);
            named = k + 1;
            named.notify_all();
        }
        release();
        for (std::thread& t : helpers)
            t.join();
    }
    return failures;
}

bool Files::appendBytes(const QString& path, const QByteArray& bytes) const
{
    if (!fileExists(path))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

std::optional<QStringList> Files::readTextLines(const QString& path) const
{
    auto bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return TextCodec::decodeLines(*bytes);
}

bool Files::writeTextLines(const QString& path, const QStringList& lines, const QString& backupPath, QString* error,
                           FileAccess access) const
{
    return writeBytesAtomically(path, TextCodec::encodeLines(lines), backupPath, error, access);
}

qsizetype Files::readDescriptor(int fd, char* data, qsizetype size, int& error)
{
    qsizetype got = 0;
    error = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

} // namespace kvx::platform
