#pragma once
// File and folder operations of the program, in place of the Windows file-system object.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kvx::platform {

// Who may read a file the program writes: anything that can hold personal data (projects,
// lists, protocols) is its owner's alone.
enum class FileAccess { Shared, OwnerOnly };

class Files {
public:
    // Paths written on Windows ("C:\plans\a.kvx") are read as well as Linux ones:
    // "\" counts as a folder separator wherever a path is taken apart.
    static QString fromStoredPath(const QString& path);
    static QString fileName(const QString& path);     // last part, after either separator
    static QString parentFolder(const QString& path); // everything before the last separator
    static QString baseName(const QString& path);     // file name without its extension
    static QString extension(const QString& path);    // after a dot in the last part, or ""
    // The path without the extension of its last part; a dot in a folder name or at the end
    // of the path starts none, so such a path comes back unchanged.
    static QString withoutExtension(const QString& path);
    static QString join(const QString& folder, const QString& name);

    bool fileExists(const QString& path) const;
    bool folderExists(const QString& path) const;
    // Creates the folder and its missing parents; true when it exists afterwards.
    bool createFolder(const QString& path) const;
    bool deleteFile(const QString& path) const;
    bool copyFile(const QString& from, const QString& to, bool overwrite) const;
    bool moveFile(const QString& from, const QString& to) const;
    std::optional<qint64> fileSize(const QString& path) const;
    QStringList filesIn(const QString& folder, const QStringList& nameFilters = {}) const;
    // The folders directly in a folder (full paths).
    QStringList foldersIn(const QString& folder) const;

    // What stands for the drives of a Windows machine: the mount points of the mounted,
    // ready file systems, sorted.
    QStringList drives() const;
    // True when the text is one of those mount points now (mounted and ready).
    bool driveExists(const QString& drive) const;

    std::optional<QByteArray> readBytes(const QString& path) const;
    // Writes a temporary file beside the target, flushes it and renames it over the target,
    // so the old file stays whole when anything fails. With a backup path the old file
    // is first copied there. On failure returns false and fills `error` with the cause in
    // the user's words (writeFailureText). An owner-only file is never readable by others,
    // not even while it is written.
    bool writeBytesAtomically(const QString& path, const QByteArray& bytes, const QString& backupPath = {},
                              QString* error = nullptr, FileAccess access = FileAccess::Shared) const;
    // As writeBytesAtomically, the bytes made a block at a time by `produce`, which hands each
    // block to the function it is given (false once a write has failed), so a large file
    // is never held whole.
    using BlockWrite = std::function<bool(QByteArrayView)>;
    bool writeBlocksAtomically(const QString& path, const std::function<void(const BlockWrite&)>& produce,
                               const QString& backupPath = {}, QString* error = nullptr,
                               FileAccess access = FileAccess::Shared) const;
    // Many files, each written as writeBytesAtomically writes one (no backup), with one sync
    // for them all in place of one per file: every file's bytes go into a temporary file beside
    // it, the file systems they are on are synced, then each takes its target's place. A kill
    // at any point leaves each target old or new. Per file, in order: empty when it was written,
    // else why not (writeFailureText's words).
    struct FileBytes {
        QString path;
        QByteArray bytes;
    };
    QStringList writeFilesAtomically(const QList<FileBytes>& files, FileAccess access = FileAccess::Shared) const;
    // Why writing `path` failed, from the error kind and the state of its folder: the folder
    // missing, no space left, no right to write, or else a write error.
    static QString writeFailureText(const QString& path, QFileDevice::FileError kind);
    // Why opening or reading the file failed, by the error's kind and the file's state, in the
    // user's words (Qt and the system speak English): "файл не найден", "нет прав на чтение".
    static QString fileErrorText(const QFileDevice& file);
    // The system's error number in the user's words.
    static QString systemErrorText(int systemError);
    // Reads from an open descriptor until `size` bytes, its end or an error, retrying an
    // interrupted read; the bytes read, and the system's error number in `error` (0 if none).
    static qsizetype readDescriptor(int fd, char* data, qsizetype size, int& error);

    // Appends to an existing file (it is not created); flushed before returning.
    bool appendBytes(const QString& path, const QByteArray& bytes) const;

    // windows-1251 text files, any line end read, CR LF written.
    std::optional<QStringList> readTextLines(const QString& path) const;
    bool writeTextLines(const QString& path, const QStringList& lines, const QString& backupPath = {},
                        QString* error = nullptr, FileAccess access = FileAccess::Shared) const;
};

} // namespace kvx::platform
