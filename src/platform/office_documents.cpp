/*
 * Reads, edits and writes zip-based office packages in memory, and converts documents by running
 * LibreOffice. OfficePackage::read takes the parts out through OfficePackageReader under limits on
 * count and size, and keeps them as an ordered list of names and bytes. toBytes compresses each
 * part with PackedEntry::pack, and PackedEntry::archive lays out the zip records by hand; an empty
 * array from it means failure. convert is independent of all that: it copies its inputs into a
 * work folder, runs the converter there with a profile of its own, and finds the outputs again by
 * number.
 */
#include "platform/office_documents.h"

#include "platform/files.h"
#include "platform/processes.h"
#include "platform/work_folder.h"
#include "platform/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <zip.h>
#include <zlib.h>

#include <algorithm>

namespace kvx::platform {

// ---- Reading ------------------------------------------------------------------------------

OfficePackageReader::OfficePackageReader(const QByteArray& bytes) : bytes_(bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the buffer here: libzip reads straight from these bytes, so they
    // must stay in place while archive_ is open.
    zip_source_t* source = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &error);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        // The archive takes the source over only when opening succeeds; after a failure it still
        // has to be freed here.
        if (!archive_)
            zip_source_free(source);
    }
    zip_error_fini(&error);
}

OfficePackageReader::~OfficePackageReader()
{
    // Closes without writing anything back, and releases the source along with the archive.
    if (archive_)
        zip_discard(archive_);
}

int OfficePackageReader::entryCount() const
{
    if (!archive_)
        return 0;
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    // A count that does not fit an int is reported as 0, the same as an archive that did not open.
    return n < 0 || n > INT_MAX ? 0 : int(n);
}

QString OfficePackageReader::entryName(int index) const
{
    // With flags 0 libzip returns names as UTF-8, converting those it takes for an older encoding.
    // A bad index gives an empty string.
    const char* name = archive_ ? zip_get_name(archive_, zip_uint64_t(index), 0) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

std::optional<QByteArray> OfficePackageReader::entry(const QString& name, qint64 limit, bool ignoreCase) const
{
    if (!archive_)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(archive_, name.toUtf8().constData(), ignoreCase ? ZIP_FL_NOCASE : 0);
    if (index < 0)
        return std::nullopt;
    return entryAt(int(index), limit);
}

std::optional<QByteArray> OfficePackageReader::entryAt(int index, qint64 limit) const
{
    if (!archive_ || index < 0)
        return std::nullopt;
    // A part whose header already claims more is refused unread; one that streams more than
    // it claims is stopped at the limit, so memory stays bounded either way.
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The claimed size counts only if the archive states one; otherwise the limit in the reading
    // loop does the work alone.
    if (zip_stat_index(archive_, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size > zip_uint64_t(limit))
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(archive_, zip_uint64_t(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray out;
    // The claim is at most `limit` at this point, so a false header cannot cause a larger
    // reservation.
    if (stat.valid & ZIP_STAT_SIZE)
        out.reserve(qsizetype(stat.size));
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        // A negative count is a read failure, such as damaged data or a wrong checksum. What was
        // read so far is dropped, so callers get a whole part or nothing; a part of exactly
        // `limit` bytes still passes.
        if (n < 0 || out.size() + n > limit) {
            zip_fclose(file);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buffer, qsizetype(n));
    }
    zip_fclose(file);
    return out;
}

// True for a name that would point outside the folder the package is unpacked to: absolute, with a
// drive letter, or climbing above its start.
bool leavesPackage(const QString& name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() > 1 && name[1] == u':'))
        return true;
    // "a/../b" goes 1, 0, 1 and stays inside; "a/../../b" goes 1, 0, -1 and leaves. The depth is
    // tested at each step, so a later folder name cannot make up for an earlier climb.
    int depth = 0;
    for (const QString& step : QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        depth += step == u".." ? -1 : step == u"." ? 0 : 1;
        if (depth < 0)
            return true;
    }
    return false;
}

// All or nothing: too many entries, a name leading outside, or one unreadable or oversized part
// refuses the whole package.
std::optional<OfficePackage> OfficePackage::read(const QByteArray& bytes, const OfficePackageLimits& limits)
{
    const OfficePackageReader reader(bytes);
    if (!reader.isOpen())
        return std::nullopt;
    const int count = reader.entryCount();
    if (count > limits.maxEntries)
        return std::nullopt;
    OfficePackage package;
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = reader.entryName(i);
        // Tested before folders are skipped, so a folder entry with such a name refuses the
        // package too.
        if (leavesPackage(name))
            return std::nullopt;
        if (name.isEmpty() || name.endsWith(u'/'))
            continue; // folders carry nothing
        // Each part may use what the total has left: with 100 bytes allowed and 70 read, the next
        // may hold 30 at most. An accepted part fits the remainder, so it does not drop below
        // zero.
        const std::optional<QByteArray> data =
            reader.entryAt(i, std::min(limits.maxEntryBytes, limits.maxTotalBytes - total));
        if (!data)
            return std::nullopt;
        // Repeated names count each time, though setEntry keeps only the last one's bytes.
        total += data->size();
        package.setEntry(name, *data);
    }
    return package;
}

bool OfficePackage::contains(const QString& name) const
{
    for (const Entry& e : entries_)
        if (e.first == name)
            return true;
    return false;
}

// Compares names exactly, including case. An empty part yields an empty array, a missing one
// nullopt.
std::optional<QByteArray> OfficePackage::entry(const QString& name) const
{
    for (const Entry& e : entries_)
        if (e.first == name)
            return e.second;
    return std::nullopt;
}

// Replacing in place keeps names unique and leaves the part at its position; a new name goes to
// the end. toBytes writes the parts in this order, apart from "mimetype".
void OfficePackage::setEntry(const QString& name, const QByteArray& bytes)
{
    for (Entry& e : entries_)
        if (e.first == name) {
            e.second = bytes;
            return;
        }
    entries_.append({name, bytes});
}

void OfficePackage::removeEntry(const QString& name)
{
    entries_.removeIf([&](const Entry& e) { return e.first == name; });
}

// Prefixes are compared as plain text: "Basic" also removes "Basics.xml", so a folder needs its
// closing slash. An empty prefix removes everything. Returns how many parts went.
int OfficePackage::removeEntriesUnder(const QStringList& prefixes)
{
    return int(entries_.removeIf([&](const Entry& e) {
        for (const QString& p : prefixes)
            if (e.first.startsWith(p))
                return true;
        return false;
    }));
}

// OpenDocument packages state their type in this part; for a package without it, as Office Open
// XML ones are, the result is empty.
QString OfficePackage::mimeType() const
{
    const std::optional<QByteArray> m = entry(QStringLiteral("mimetype"));
    return m ? QString::fromUtf8(*m).trimmed() : QString();
}

// ---- Writing ------------------------------------------------------------------------------

namespace {

// What deflates an entry, one per thread, reset between entries: setting one up costs more
// than deflating a small part.
class Deflater {
public:
    // Negative window bits leave out the zlib header and trailer, which zip entries do not have.
    // If the setup fails, ready_ stays false and pack stores its parts uncompressed.
    Deflater()
    {
        // Raw deflate at level 3, zlib's fastest way of matching: on XML the levels above it
        // take twice as long and more for a part about a tenth smaller.
        ready_ = deflateInit2(&stream_, 3, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    // zlib's internal state points back at the z_stream it was set up with, so a copy would not
    // work.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::optional<QByteArray> deflate(const QByteArray& bytes)
    {
        // The reset also clears whatever a failed earlier call left behind.
        if (!ready_ || deflateReset(&stream_) != Z_OK)
            return std::nullopt;
        // deflateBound gives the worst case for this input, so a single call with Z_FINISH must
        // reach the end; any other result counts as failure.
        QByteArray out(qsizetype(deflateBound(&stream_, uLong(bytes.size()))), Qt::Uninitialized);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        stream_.avail_in = uInt(bytes.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        stream_.avail_out = uInt(out.size());
        if (::deflate(&stream_, Z_FINISH) != Z_STREAM_END)
            return std::nullopt;
        out.truncate(qsizetype(stream_.total_out));
        return out;
    }

private:
    // Zeroed so that zlib finds null allocator pointers and uses its own.
    z_stream stream_{};
    bool ready_ = false;
};

// Zip numbers are little-endian whatever the machine: 0x0102 is written as 02 01.
void put16(QByteArray& out, quint32 v)
{
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A fixed time (1 January 1980) keeps the bytes of one document the same from run to run.
constexpr quint32 DosTime = 0;
// Day in bits 0 to 4, month from bit 5, years since 1980 from bit 9: (0 << 9) | (1 << 5) | 1 =
// 0x21.
constexpr quint32 DosDate = 0x21;
// The flag that declares a name to be UTF-8; it is set only for names outside ASCII, which read
// the same either way.
constexpr quint32 Utf8Names = 1u << 11;

bool isAscii(const QByteArray& name)
{
    return std::all_of(name.cbegin(), name.cend(), [](char c) { return uchar(c) < 0x80; });
}

} // namespace

PackedEntry PackedEntry::pack(const QString& name, const QByteArray& bytes)
{
    PackedEntry e;
    e.name = name.toUtf8();
    e.size = bytes.size();
    // The checksum and `size` describe the original bytes, not the deflated ones. The inner call
    // supplies the starting value.
    e.crc = quint32(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), size_t(bytes.size())));
    // OpenDocument wants "mimetype" stored as it is, so that the type can be read from the file's
    // first bytes.
    e.deflated = name != u"mimetype" && ZipWriter::deflates(name);
    if (e.deflated) {
        // Each thread has its own compressor, so entries can be packed on several threads without
        // locking.
        thread_local Deflater deflater;
        if (std::optional<QByteArray> d = deflater.deflate(bytes))
            e.data = *std::move(d);
        else
            e.deflated = false;
    }
    // Also reached when deflating failed: the entry is then stored, and the method written in its
    // header follows from `deflated`.
    if (!e.deflated)
        e.data = bytes;
    return e;
}

QByteArray PackedEntry::archive(const QList<PackedEntry>& entries)
{
    // The end record counts entries in 16 bits, and the larger zip64 records are not written. An
    // empty list is no failure: it gives the bare end record of 22 bytes.
    if (entries.size() > 0xFFFF)
        return {};
    // End record 22, local header 30, directory header 46, and each name twice. One entry "a.xml"
    // with 100 packed bytes takes 22 + 76 + 10 + 100 = 208.
    qint64 total = 22;
    for (const PackedEntry& e : entries)
        total += 30 + 46 + 2 * e.name.size() + e.data.size();
    // Within this bound all offsets and packed sizes fit their 32-bit fields.
    if (total > qint64(0xFFFFFFFF))
        return {};
    QByteArray out;
    out.reserve(qsizetype(total));
    // The 26 bytes that local and directory headers share, in the same order. With the signature
    // they complete the 30 bytes of the local header.
    auto header = [&](const PackedEntry& e) {
        put16(out, e.deflated ? 20 : 10); // the version needed to extract
        put16(out, isAscii(e.name) ? 0 : Utf8Names);
        put16(out, e.deflated ? 8 : 0);
        put16(out, DosTime);
        put16(out, DosDate);
        put32(out, e.crc);
        put32(out, quint32(e.data.size()));
        put32(out, quint32(e.size));
        put16(out, quint32(e.name.size()));
        put16(out, 0); // no extra field
    };
    QList<quint32> offsets;
    for (const PackedEntry& e : entries) {
        // Taken before the signature is written, as the directory must point to the start of the
        // local header.
        offsets << quint32(out.size());
        put32(out, 0x04034b50);
        header(e);
        out += e.name;
        out += e.data;
    }
    const quint32 directory = quint32(out.size());
    // Same order as the loop above, so offsets[i] belongs to entries[i].
    for (qsizetype i = 0; i < entries.size(); ++i) {
        put32(out, 0x02014b50);
        put16(out, 20); // made by: MS-DOS attributes, version 2.0
        header(entries[i]);
        put16(out, 0); // no comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, 0); // external attributes
        put32(out, offsets[i]);
        out += entries[i].name;
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk, then entries in all; they are equal, as the archive is a single piece.
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    // 12 bytes of the end record are already written and do not belong to the directory. In the
    // 208-byte example the directory starts at 135 and `out` holds 198 bytes here: 198 - 135 - 12
    // = 51, one header of 46 and a name of 5.
    put32(out, quint32(out.size()) - directory - 12);
    put32(out, directory);
    put16(out, 0);
    return out;
}

QByteArray OfficePackage::toBytes() const
{
    const QString mimetype = QStringLiteral("mimetype");
    QList<PackedEntry> packed;
    // Put first wherever it stands in the list, since programs recognise OpenDocument files by a
    // leading "mimetype".
    if (const std::optional<QByteArray> m = entry(mimetype))
        packed << PackedEntry::pack(mimetype, *m);
    for (const Entry& e : entries_)
        if (e.first != mimetype)
            packed << PackedEntry::pack(e.first, e.second);
    return PackedEntry::archive(packed);
}

bool OfficeDocuments::writePackage(const QString& path, const OfficePackage& package, QString* error)
{
    const QByteArray bytes = package.toBytes();
    // Even a package without parts gives 22 bytes, so empty means that archive() refused the count
    // or the size. Nothing has been written to `path` by then.
    if (bytes.isEmpty()) {
        if (error)
            *error = Files::writeFailureText(path, QFileDevice::WriteError);
        return false;
    }
    return Files().writeBytesAtomically(path, bytes, {}, error, FileAccess::OwnerOnly);
}

// ---- Conversion ---------------------------------------------------------------------------

QString OfficeDocuments::converterProgram()
{
    const QString named = qEnvironmentVariable("KVX_SOFFICE");
    // A set variable decides alone: if it names nothing executable, the result is empty and the
    // search path is not tried.
    if (!named.isEmpty())
        return QFileInfo(named).isExecutable() ? named : QString();
    for (const char* name : {"soffice", "libreoffice"})
        if (const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name)); !found.isEmpty())
            return found;
    return {};
}

namespace {

// The profile's settings before its first start: no macro of a document runs, whatever the
// document asks for.
const char ProfileSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"DisableMacrosExecution\""
    " oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"MacroSecurityLevel\""
    " oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "</oor:items>\n";

} // namespace

// `outputs` has one slot per path, in the same order, and a slot stays nullopt when its file gave
// nothing. `failure` is set when the run as a whole failed. `extension` also serves as the suffix
// of the output files, so it must be a bare one such as "pdf".
OfficeConversion OfficeDocuments::convert(const QStringList& paths, const QString& extension, int timeLimitMs)
{
    OfficeConversion result;
    for (qsizetype i = 0; i < paths.size(); ++i)
        result.outputs.append(std::nullopt);
    if (paths.isEmpty())
        return result;
    const QString program = converterProgram();
    if (program.isEmpty()) {
        result.failure = QStringLiteral("LibreOffice не установлен");
        return result;
    }
    WorkFolder work;
    if (!work.isValid()) {
        result.failure = QStringLiteral("не удалось создать временную папку");
        return result;
    }
    const QDir dir(work.path());
    dir.mkpath(QStringLiteral("in"));
    // A profile of its own keeps the run apart from the user's settings and from a LibreOffice
    // already open. The settings file must be there before the program starts, as it is read at
    // startup.
    dir.mkpath(QStringLiteral("profile/user"));
    QFile settings(dir.filePath(QStringLiteral("profile/user/registrymodifications.xcu")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write(ProfileSettings) < 0) {
        result.failure = QStringLiteral("не удалось подготовить профиль LibreOffice");
        return result;
    }
    // Closing flushes the buffered settings to disk before the converter reads them.
    settings.close();

    // Numbered copies: the outputs are found again by number, whatever the originals are named.
    QStringList inputs;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QString suffix = QFileInfo(paths[i]).suffix().toLower();
        if (suffix.isEmpty())
            suffix = QStringLiteral("dat");
        const QString input = dir.filePath(QStringLiteral("in/%1.%2").arg(i + 1).arg(suffix));
        // A file that cannot be copied is left out, but the others keep their numbers, so only its
        // own slot stays empty.
        if (QFile::copy(paths[i], input))
            inputs << input;
    }
    if (inputs.isEmpty()) {
        result.failure = QStringLiteral("не удалось скопировать файлы");
        return result;
    }
    const QString outFolder = dir.filePath(QStringLiteral("out"));
    // This option expects a file URL, not a plain path.
    QStringList arguments{QStringLiteral("-env:UserInstallation=")
                              + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--invisible"),
                          QStringLiteral("--nologo"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--nolockcheck"),
                          QStringLiteral("--nodefault"),
                          QStringLiteral("--convert-to"),
                          extension,
                          QStringLiteral("--outdir"),
                          outFolder};
    arguments << inputs;
    const ProcessOutcome outcome = Processes::RunWithTimeLimit(program, arguments, timeLimitMs, work.path());
    // The time limit covers the whole batch. After a timeout or a failed exit no output is
    // collected, not even from files already converted.
    if (outcome.timedOut) {
        result.failure = QStringLiteral("LibreOffice не закончил работу за отведенное время");
        return result;
    }
    if (!outcome.succeeded() || outcome.exitCode != 0) {
        result.failure = outcome.started ? QStringLiteral("LibreOffice завершился с ошибкой")
                                         : QStringLiteral("LibreOffice не запустился");
        return result;
    }
    // With "pdf", the third path was copied as number 3, is looked for as "3.pdf" and fills
    // outputs[2]. A missing or empty output leaves its slot unset even though the program reported
    // success.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QFile out(QDir(outFolder).filePath(QStringLiteral("%1.%2").arg(i + 1).arg(extension)));
        if (out.open(QIODevice::ReadOnly))
            if (QByteArray bytes = out.readAll(); !bytes.isEmpty())
                result.outputs[i] = std::move(bytes);
    }
    return result;
}

} // namespace kvx::platform
