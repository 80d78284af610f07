#include "platform/zip.h"

#include "platform/files.h"
#include "platform/work_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace kvx::platform {
namespace {

QString errorText(zip_error_t* e)
{
    return zipErrorText(zip_error_code_zip(e), zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0);
}

QString archiveError(zip_t* a)
{
    return errorText(zip_get_error(a));
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Null, and why under the name the user knows, when the archive does not open.
zip_t* openArchive(const QString& path, int flags, const QString& shownName, QString* error)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        setError(error, shownName + QStringLiteral(": ") + errorText(&e));
        zip_error_fini(&e);
    }
    return archive;
}

// Owns an archive opened for reading.
struct ReadArchive {
    explicit ReadArchive(const QString& path, QString* error) : archive(openArchive(path, ZIP_RDONLY, path, error)) {}
    ~ReadArchive()
    {
        if (archive)
            zip_discard(archive);
    }
    zip_t* archive = nullptr;
};

// Adds a source under the entry name, deflated or stored by its extension; the source is
// the archive's once added, else freed here.
bool addSource(zip_t* a, const QString& entryName, zip_source_t* source, const QString& sourceName, int level,
               QString* error)
{
    if (!source) {
        setError(error, sourceName + QStringLiteral(": ") + archiveError(a));
        return false;
    }
    const zip_int64_t index = zip_file_add(a, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        setError(error, entryName + QStringLiteral(": ") + archiveError(a));
        return false;
    }
    const bool deflated = ZipWriter::deflates(entryName);
    if (zip_set_file_compression(a, zip_uint64_t(index), deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 deflated ? zip_uint32_t(level) : 0)
        != 0) {
        setError(error, entryName + QStringLiteral(": ") + archiveError(a));
        return false;
    }
    return true;
}

// A packing's partial files beside its target "<name>": its lock ".<name>.XXXXXX", held locked
// (an open file description's fcntl lock, which the system drops with the process) for as long
// as the packing runs; the archive it writes, ".<name>.XXXXXX.zip"; and libzip's own
// ".<name>.XXXXXX.zip.YYYYYY" while it closes the archive. A packing of an earlier version wrote
// ".<name>.XXXXXX" and ".<name>.XXXXXX.YYYYYY" without a lock.
//
// The lock names a file name may belong to: each prefix ".<name>.<extension>.XXXXXX" of it
// that ends the name or is followed by a dot. None when it is no partial of such an archive.
QStringList lockNamesOf(const QString& fileName, const QRegularExpression& lockEnd)
{
    QStringList locks;
    if (!fileName.startsWith(u'.'))
        return locks;
    for (QRegularExpressionMatchIterator it = lockEnd.globalMatch(fileName); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() >= 2)
            locks << fileName.left(m.capturedEnd());
    }
    return locks;
}

// A lock being made: its name ".<name>~XXXXXX" until it is locked and renamed; one left by a
// packing stopped in that instant is empty and soon stale.
QRegularExpression lockInMaking(const QString& extension)
{
    return QRegularExpression(QStringLiteral("^\\..+\\.") + QRegularExpression::escape(extension)
                                  + QStringLiteral("~[A-Za-z0-9]{6}$"),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

QString zipErrorText(int zipError, int systemError)
{
    // The system's cause says most (a full disk behind a failed seek or write).
    if (systemError != 0)
        return Files::systemErrorText(systemError);
    switch (zipError) {
    case ZIP_ER_OK: return {};
    case ZIP_ER_MEMORY: return QStringLiteral("недостаточно памяти");
    case ZIP_ER_NOENT: return QStringLiteral("файл не найден");
    case ZIP_ER_EXISTS: return QStringLiteral("файл уже существует");
    case ZIP_ER_OPEN: return QStringLiteral("файл не удалось открыть");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL: return QStringLiteral("ошибка чтения с диска");
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_REMOVE: return QStringLiteral("ошибка записи на диск");
    case ZIP_ER_NOZIP: return QStringLiteral("файл не является ZIP-архивом");
    case ZIP_ER_MULTIDISK: return QStringLiteral("многотомные ZIP-архивы не поддерживаются");
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("ZIP-архив поврежден");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("способ сжатия не поддерживается");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("ZIP-архив зашифрован");
    case ZIP_ER_RDONLY: return QStringLiteral("ZIP-архив открыт только для чтения");
    case ZIP_ER_ZLIB: return QStringLiteral("ошибка сжатия данных");
    default: return QStringLiteral("ошибка работы с ZIP-архивом");
    }
}

void removeStaleZipPartials(const QString& folder, const QString& extension)
{
    const QDir dir(folder);
    const QRegularExpression lockEnd(QStringLiteral("\\.") + QRegularExpression::escape(extension)
                                         + QStringLiteral("\\.[A-Za-z0-9]{6}(?=\\.|$)"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression making = lockInMaking(extension);
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-60);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QStringList locks = lockNamesOf(name, lockEnd);
        bool stale = !locks.isEmpty();
        for (const QString& lock : locks)
            stale = stale && !lockIsHeld(dir.filePath(lock));
        if (!stale && making.match(name).hasMatch())
            stale = QFileInfo(dir.filePath(name)).lastModified() < settled;
        if (stale)
            QFile::remove(dir.filePath(name));
    }
}

namespace {

// The packing's lock, made and locked under a name no partial has, then renamed to its own:
// a lock is never seen free while its packing runs.
bool makeLock(const QString& target, QString& lockPath, int& fd, QString* error)
{
    fd = makeHeldLock(Files::join(Files::parentFolder(target), u'.' + Files::fileName(target)), &lockPath);
    if (fd < 0) {
        lockPath.clear();
        setError(error, Files::writeFailureText(target, QFileDevice::OpenError));
        return false;
    }
    return true;
}

} // namespace

ZipWriter::ZipWriter(const QString& targetPath) : target_(targetPath) {}

ZipWriter::~ZipWriter()
{
    discard();
}

bool ZipWriter::deflates(const QString& entryName)
{
    static const QSet<QString> compressed{QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                          QStringLiteral("zip")};
    return !compressed.contains(Files::extension(entryName).toLower());
}

bool ZipWriter::open(QString* error)
{
    if (archive_)
        return true;
    const QString extension = Files::extension(target_);
    removeStaleZipPartials(Files::parentFolder(target_), extension.isEmpty() ? QStringLiteral("zip") : extension);
    if (!makeLock(target_, lock_, lockFd_, error))
        return false;
    // The archive is made owner-only before anything is in it; libzip keeps the mode of the
    // file it replaces.
    temporary_ = lock_ + QStringLiteral(".zip");
    const int fd = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        setError(error, Files::writeFailureText(target_, QFileDevice::OpenError));
        temporary_.clear();
        discard();
        return false;
    }
    ::close(fd);
    archive_ = openArchive(temporary_, ZIP_TRUNCATE, target_, error);
    if (!archive_) {
        discard();
        return false;
    }
    return true;
}

bool ZipWriter::addFile(const QString& entryName, const QString& sourcePath, QString* error)
{
    if (!open(error))
        return false;
    return addSource(archive_, entryName, zip_source_file(archive_, QFile::encodeName(sourcePath).constData(), 0, -1),
                     sourcePath, level_, error);
}

bool ZipWriter::addBytes(const QString& entryName, const QByteArray& bytes, QString* error)
{
    if (!open(error))
        return false;
    buffers_.append(bytes);
    return addSource(archive_, entryName,
                     zip_source_buffer(archive_, buffers_.last().constData(), zip_uint64_t(bytes.size()), 0), entryName,
                     level_, error);
}

bool ZipWriter::commit(QString* error)
{
    if (!open(error))
        return false;
    if (zip_close(archive_) != 0) {
        setError(error, target_ + QStringLiteral(": ") + archiveError(archive_));
        discard();
        return false;
    }
    archive_ = nullptr;
    buffers_.clear();
    ::chmod(QFile::encodeName(temporary_).constData(), S_IRUSR | S_IWUSR);
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        setError(error, Files::writeFailureText(target_, QFileDevice::RenameError));
        discard();
        return false;
    }
    temporary_.clear();
    releaseLock();
    return true;
}

void ZipWriter::releaseLock()
{
    // The name goes before the lock, so no other packing ever sees it free.
    if (!lock_.isEmpty())
        QFile::remove(lock_);
    lock_.clear();
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
}

void ZipWriter::discard()
{
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
    buffers_.clear();
    if (!temporary_.isEmpty()) {
        QFile::remove(temporary_);
        temporary_.clear();
    }
    releaseLock();
}

std::optional<QList<ZipEntry>> zipEntries(const QString& path, QString* error)
{
    ReadArchive a(path, error);
    if (!a.archive)
        return std::nullopt;
    QList<ZipEntry> out;
    const zip_int64_t n = zip_get_num_entries(a.archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(a.archive, zip_uint64_t(i), 0, &st) != 0)
            continue;
        ZipEntry e;
        e.name = QString::fromUtf8(zip_get_name(a.archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        e.size = qint64(st.size);
        e.compressedSize = qint64(st.comp_size);
        e.stored = st.comp_method == ZIP_CM_STORE;
        out.append(e);
    }
    return out;
}

std::optional<QByteArray> zipEntryBytes(const QString& path, const QString& entryName)
{
    ReadArchive a(path, nullptr);
    if (!a.archive)
        return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(a.archive, entryName.toUtf8().constData(), ZIP_FL_ENC_GUESS, &st) != 0)
        return std::nullopt;
    zip_file_t* f = zip_fopen_index(a.archive, st.index, 0);
    if (!f)
        return std::nullopt;
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    if (read != zip_int64_t(st.size))
        return std::nullopt;
    return bytes;
}

} // namespace kvx::platform
