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
    // A stray empty line (a file edited by hand) must not hide the items after it: the next
    // save would drop them for good. So empty lines are passed over, not taken as the end.
    QStringList lines = platform::TextCodec::decodeLines(bytes);
    lines.removeIf([](const QString& l) { return l.isEmpty(); });
    if (lines.isEmpty()) {
        out.state = ListFileContent::State::Empty;
        return out;
    }
    if (!lines.first().startsWith(ListFileMarker)) {
        out.state = ListFileContent::State::BadHeader;
        return out;
    }
    out.state = ListFileContent::State::Good;
    lines.removeFirst();
    out.lines = std::move(lines);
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
    return DecodeStoredText(rest.mid(1, rest.size() - 2).toString());
}

QString listFileLine(const QStringList& plainFields, const QString& item)
{
    QString line;
    for (const QString& f : plainFields)
        line += u'"' + f + QStringLiteral("\",");
    return line + u'"' + EncodeStoredText(item) + u'"';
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
    QSet<QString> known;
    if (bytes.isEmpty())
        platform::TextCodec::appendEncoded(listFileHeader() + QStringLiteral("\r\n"), bytes);
    else
        for (const QString& line : platform::TextCodec::decodeLines(old))
            known.insert(line);
    bool added = false;
    for (const QString& candidate : candidates) {
        // A character the code page lacks is stored as "?": compare the line as it reads back.
        const QString line = platform::TextCodec::canEncode(candidate)
                                 ? candidate
                                 : platform::TextCodec::decode(platform::TextCodec::encode(candidate));
        if (known.contains(line))
            continue;
        if (!added && !bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes.append("\r\n");
        added = true;
        known.insert(line);
        platform::TextCodec::appendEncoded(line + QStringLiteral("\r\n"), bytes);
    }
    if (!added && !old.isEmpty())
        return std::nullopt;
    return bytes;
}

bool appendListFileLines(const QString& path, const QString& backupPath, const QStringList& candidates)
{
    platform::Files& fs = SharedFileSystem();
    QByteArray old;
    if (fs.fileExists(path)) {
        fs.copyFile(path, backupPath, true);
        if (std::optional<QByteArray> bytes = fs.readBytes(path))
            old = std::move(*bytes);
        else
            return false; // never replace a file that could not be read
    }
    const std::optional<QByteArray> bytes = appendedListFile(old, candidates);
    return !bytes || replaceFile(path, *bytes, true);
}

bool replaceFile(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    return platform::Files().writeBytesAtomically(
        path, bytes, {}, nullptr, ownerOnly ? platform::FileAccess::OwnerOnly : platform::FileAccess::Shared);
}

} // namespace kvx::frame
