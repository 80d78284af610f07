#pragma once
// ZIP archives on libzip. An archive is written into a temporary file beside its target and
// renamed over the target only when it closed whole, so a failed run leaves the earlier
// archive as it was. While it packs, a writer holds a lock on a file of its own beside the
// target; the partial files of a packing that was stopped midway (killed, its lock freed by
// the system) are removed by the next writer into that folder and at the program's start.
// Entry names are written in UTF-8; text is deflated, formats that are compressed already
// (pdf, jpg, png, tif, zip) are stored.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct zip;

namespace kvx::platform {

struct ZipEntry {
    QString name;
    qint64 size = 0;
    qint64 compressedSize = 0;
    bool stored = false; // not deflated
};

class ZipWriter {
public:
    // Nothing is written until `commit`; the target's folder must exist by then.
    explicit ZipWriter(const QString& targetPath);
    ~ZipWriter(); // discards what was not committed
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds the file under the entry name ("Images/план.pdf"); its bytes are read at commit.
    bool addFile(const QString& entryName, const QString& sourcePath, QString* error = nullptr);
    bool addBytes(const QString& entryName, const QByteArray& bytes, QString* error = nullptr);
    // Writes the archive, owner-only, and renames it over the target (an archive without
    // entries is not written: libzip leaves no file for it).
    bool commit(QString* error = nullptr);

    // The deflate level of the entries added after it: 1 (fastest) to 9 (smallest), 6 unless
    // set (a third of the time of 9 for nearly the same size); 0 is the library's own.
    void setCompressionLevel(int level) { level_ = level; }
    // Whether an entry of that name is deflated.
    static bool deflates(const QString& entryName);

private:
    bool open(QString* error);
    void discard();
    void releaseLock();

    QString target_;
    QString lock_; // the packing's lock, held while it runs
    int lockFd_ = -1;
    QString temporary_;
    struct ::zip* archive_ = nullptr;
    int level_ = 6;
    QList<QByteArray> buffers_; // the bytes of addBytes, kept until the archive is closed
};

// What went wrong in libzip, in the user's words: the system's cause when there is one
// (`systemError`, an errno: "недостаточно места на диске"), else the kind of the failure.
QString zipErrorText(int zipError, int systemError);

// Removes the partial files that packings into the folder of archives with this extension
// left when they were stopped midway: every one whose packing's lock is no longer held (a live
// packing's files stay).
void removeStaleZipPartials(const QString& folder, const QString& extension = QStringLiteral("zip"));

// The entries of an archive in their order; nullopt (and why) when it does not open.
std::optional<QList<ZipEntry>> zipEntries(const QString& path, QString* error = nullptr);
// One entry's bytes; nullopt when the archive or the entry is not there.
std::optional<QByteArray> zipEntryBytes(const QString& path, const QString& entryName);

} // namespace kvx::platform
