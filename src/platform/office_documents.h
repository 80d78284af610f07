#pragma once
// Office documents as the program handles them without an office program: a document is a ZIP
// package (OpenDocument, or the OOXML of ".docx" and ".xlsx") read and written here, and
// LibreOffice runs without a window only to convert between formats (".doc", ".xls", ".dot",
// ".xlt", PDF). A conversion works on copies in a temporary folder, with a profile of its own
// in which macros are switched off, under a time limit, all files of one call in one run.
//
//     const auto package = OfficePackage::read(bytes);          // nullopt: no package, or too big
//     QByteArray out = package->toBytes();                       // "mimetype" first, stored
//     const auto docs = OfficeDocuments::convert({odt1, odt2}, QStringLiteral("doc"), 120000);

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct zip;

namespace kvx::platform {

// A name within a package that is absolute ("/x", "\\x", "C:x") or climbs out of its root
// ("../x", "Pictures/../../y"); either separator counts.
bool leavesPackage(const QString& name);

// What a package may make the reader hold; an entry beyond them refuses the whole package.
struct OfficePackageLimits {
    int maxEntries = 2000;
    qint64 maxEntryBytes = qint64(64) * 1024 * 1024;
    qint64 maxTotalBytes = qint64(256) * 1024 * 1024;
};

// The entries of a package held in memory, read one at a time and at most up to a limit,
// whatever size an entry's header claims.
class OfficePackageReader {
public:
    explicit OfficePackageReader(const QByteArray& bytes);
    ~OfficePackageReader();
    OfficePackageReader(const OfficePackageReader&) = delete;
    OfficePackageReader& operator=(const OfficePackageReader&) = delete;

    bool isOpen() const { return archive_ != nullptr; }
    int entryCount() const;
    QString entryName(int index) const;
    // nullopt when the entry is missing, damaged or longer than the limit.
    std::optional<QByteArray> entry(const QString& name, qint64 limit, bool ignoreCase = false) const;
    std::optional<QByteArray> entryAt(int index, qint64 limit) const;

private:
    QByteArray bytes_;
    struct ::zip* archive_ = nullptr;
};

// An entry of a package packed once, written as it is into every package that holds it:
// deflated, or stored when its format is compressed already (and "mimetype" always).
struct PackedEntry {
    QByteArray name; // UTF-8
    QByteArray data; // as the archive holds it
    quint32 crc = 0;
    qint64 size = 0;
    bool deflated = false;

    static PackedEntry pack(const QString& name, const QByteArray& bytes);
    // ZIP bytes of the entries in their order; empty when they do not fit a ZIP archive.
    static QByteArray archive(const QList<PackedEntry>& entries);
};

// A whole package: its entries in their order.
class OfficePackage {
public:
    using Entry = std::pair<QString, QByteArray>;

    // nullopt when the bytes are no ZIP package, break a limit or name an entry that is
    // absolute or leaves the package ("../x").
    static std::optional<OfficePackage> read(const QByteArray& bytes, const OfficePackageLimits& limits = {});

    const QList<Entry>& entries() const { return entries_; }
    bool contains(const QString& name) const;
    std::optional<QByteArray> entry(const QString& name) const;
    // Replaces the entry of that name, or appends one.
    void setEntry(const QString& name, const QByteArray& bytes);
    void removeEntry(const QString& name);
    // Removes every entry whose name begins with one of the prefixes; returns how many went.
    int removeEntriesUnder(const QStringList& prefixes);
    // The text of the "mimetype" entry, empty when there is none.
    QString mimeType() const;

    // The package as ZIP bytes: "mimetype" first and stored, as OpenDocument requires; every
    // other entry in its order, deflated unless its format is compressed already.
    QByteArray toBytes() const;

private:
    QList<Entry> entries_;
};

struct OfficeConversion {
    // Per input, in order: the converted file's bytes, or nullopt when that one failed.
    QList<std::optional<QByteArray>> outputs;
    // Why the run failed as a whole (no LibreOffice, could not start, stopped at the time
    // limit); empty when it ran to its end.
    QString failure;
    bool ran() const { return failure.isEmpty(); }
};

class OfficeDocuments {
public:
    // The LibreOffice program that converts; empty when none is installed. KVX_SOFFICE names
    // another one (tests).
    static QString converterProgram();

    // Every file converted into the format of `extension` (without the dot: "doc", "xls",
    // "odt", "ods", "docx", "xlsx", "pdf") by one LibreOffice run. The originals are copied
    // first, so LibreOffice writes nothing (no lock file) beside them.
    static OfficeConversion convert(const QStringList& paths, const QString& extension, int timeLimitMs);

    // Writes a package to its file atomically, readable by its owner alone.
    static bool writePackage(const QString& path, const OfficePackage& package, QString* error = nullptr);
};

} // namespace kvx::platform
