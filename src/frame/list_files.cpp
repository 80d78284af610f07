#include "frame/list_files.h"

#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/stored_text.h"
#include "platform/files.h"
#include "platform/text_codec.h"

#include <QSet>

namespace kvx::frame {

ColumnListEditors::~ColumnListEditors() = default;

QString listFileHeader()
{
    return ListFileMarker + QStringLiteral(",\"583\",\"") + versionText() + u'"';
}

ListFileContent listFileContent(QByteArrayView bytes)
{
    ListFileContent out;
    out.state = ListFileContent::State::Empty;
    // A stray empty line (a file edited by hand) must not hide the items after it: the next
    // save would drop them for good. So empty lines are passed over, not taken as the end.
    const std::vector<QByteArrayView> lines = platform::TextCodec::splitByteLines(bytes);
    for (QByteArrayView line : lines) {
        if (line.isEmpty())
            continue;
        if (out.state == ListFileContent::State::Empty) {
            if (!platform::TextCodec::decode(line).startsWith(ListFileMarker)) {
                out.state = ListFileContent::State::BadHeader;
                return out;
            }
            out.state = ListFileContent::State::Good;
            out.lines.reserve(qsizetype(lines.size()));
            continue;
        }
        out.lines.append(platform::TextCodec::decode(line));
    }
    return out;
}

ListFileContent readListFile(const QString& path)
{
    const std::optional<QByteArray> bytes = platform::Files().readBytes(path);
    if (!bytes)
        return {};
    return listFileContent(*bytes);
}

std::optional<QString> takeLeadingField(QStringView& rest)
{
    const qsizetype comma = rest.indexOf(u',');
    // The field needs its two quotes before the comma.
    if (comma < 2)
        return std::nullopt;
    const QString field = rest.mid(1, comma - 2).toString();
    rest = rest.mid(comma + 1);
    return field;
}

std::optional<QString> lastField(QStringView rest)
{
    if (rest.size() < 3)
        return std::nullopt;
    return DecodeStoredText(rest.mid(1, rest.size() - 2));
}

QString listFileLine(const QStringList& plainFields, const QString& item)
{
    const QString last = EncodeStoredText(item);
    qsizetype size = last.size() + 2;
    for (const QString& f : plainFields)
        size += f.size() + 3;
    QString line;
    line.reserve(size);
    for (const QString& f : plainFields) {
        line += u'"';
        line += f;
        line += QLatin1String("\",");
    }
    line += u'"';
    line += last;
    line += u'"';
    return line;
}

bool writeListFile(const QString& path, const QString& backupPath, const QStringList& lines)
{
    platform::Files& fs = SharedFileSystem();
    if (fs.fileExists(path))
        fs.copyFile(path, backupPath, true);
    QStringList all;
    all.reserve(lines.size() + 1);
    all.append(listFileHeader());
    all.append(lines);
    // The lists keep what users typed into the fields: names and addresses among them.
    return replaceFile(path, platform::TextCodec::encodeLines(all), true);
}

std::optional<QByteArray> appendedListFile(QByteArrayView old, const QStringList& candidates)
{
    QByteArray bytes = old.toByteArray();
    if (bytes.isEmpty())
        platform::TextCodec::appendEncoded(listFileHeader() + QStringLiteral("\r\n"), bytes);
    // Lines are compared as bytes: each byte decodes to a character of its own, so equal bytes
    // are equal lines, and a character the code page lacks compares as the "?" it is stored as.
    const std::vector<QByteArrayView> oldLines = platform::TextCodec::splitByteLines(old);
    QSet<QByteArrayView> known;
    known.reserve(qsizetype(oldLines.size()));
    for (QByteArrayView line : oldLines)
        known.insert(line);
    QSet<QByteArray> added;
    QByteArray line;
    for (const QString& candidate : candidates) {
        line.truncate(0); // keeps the buffer for the next line
        platform::TextCodec::appendEncoded(candidate, line);
        if (known.contains(line) || added.contains(line))
            continue;
        if (added.isEmpty() && !bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes.append("\r\n");
        bytes.append(line);
        bytes.append("\r\n");
        added.insert(line);
    }
    if (added.isEmpty() && !old.isEmpty())
        return std::nullopt;
    return bytes;
}

bool appendListFileLines(const QString& path, const QString& backupPath, const QStringList& candidates)
{
    platform::Files& fs = SharedFileSystem();
    QByteArray old;
    const bool exists = fs.fileExists(path);
    if (exists) {
        if (std::optional<QByteArray> bytes = fs.readBytes(path)) {
            old = std::move(*bytes);
        } else {
            fs.copyFile(path, backupPath, true);
            return false; // never replace a file that could not be read
        }
    }
    const std::optional<QByteArray> bytes = appendedListFile(old, candidates);
    if (!bytes) {
        if (exists)
            fs.copyFile(path, backupPath, true);
        return true;
    }
    // The file replaced becomes the backup by a second name where it can, not by a copy.
    if (platform::Files().writeBytesAtomically(path, *bytes, exists ? backupPath : QString(), nullptr,
                                               platform::FileAccess::OwnerOnly))
        return true;
    if (exists)
        fs.copyFile(path, backupPath, true);
    return false;
}

bool replaceFile(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    return platform::Files().writeBytesAtomically(
        path, bytes, {}, nullptr, ownerOnly ? platform::FileAccess::OwnerOnly : platform::FileAccess::Shared);
}

} // namespace kvx::frame
