/*
 * Builds the paths of the user's list files and reads, cuts and writes their lines. Writing puts
 * listFileHeader() first, and readListFile() accepts a file only by the marker that header starts
 * with, so the two must change together. A line made by listFileLine() is taken apart again with
 * takeLeadingField() for each plain field in turn and lastField() for the item.
 */
#include "settings/list_files.h"

#include "frame/names.h"
#include "frame/file_paths.h"
#include "frame/stored_text.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"

namespace kvx::settings {
namespace {

QString inProgramFolder(const QString& name)
{
    return platform::ProgramFolder::filePath(name);
}

// The version digits stand directly after the name, without an underscore: for the backup, code 3
// gives "03_bak.txt" and code 2 gives "_bak.txt".
QString listSuffix(int schemaVersionCode, bool backup)
{
    if (schemaVersionCode < 3)
        return backup ? QStringLiteral("_bak.txt") : QStringLiteral(".txt");
    return backup ? QStringLiteral("03_bak.txt") : QStringLiteral("03.txt");
}

} // namespace

QString pickListFilePath(int code)
{
    return inProgramFolder(QStringLiteral("list") + frame::shortCodeLower() + listSuffix(code, false));
}

QString pickListBackupPath(int code)
{
    return inProgramFolder(QStringLiteral("list") + frame::shortCodeLower() + listSuffix(code, true));
}

QString columnListFilePath(int code)
{
    return inProgramFolder(QStringLiteral("listt") + frame::shortCodeLower() + listSuffix(code, false));
}

QString columnListBackupPath(int code)
{
    return inProgramFolder(QStringLiteral("listt") + frame::shortCodeLower() + listSuffix(code, true));
}

// The test is for exactly 2, not for below 3 as in listSuffix(), and the digits follow an
// underscore here.
QString gridSettingsBackupPath(int code)
{
    const QString suffix = code == 2 ? QStringLiteral("_bak.txt") : QStringLiteral("_03_bak.txt");
    return inProgramFolder(QStringLiteral("ini") + frame::shortCodeLower() + suffix);
}

QString engineerListFilePath()
{
    return inProgramFolder(QStringLiteral("cadastral.txt"));
}

QString searchHistoryFilePath()
{
    return inProgramFolder(QStringLiteral("clsflist.txt"));
}

QString listFileHeader()
{
    return frame::ListFileMarker + QStringLiteral(",\"583\",\"") + frame::versionText() + u'"';
}

ListFileContent readListFile(const QString& path)
{
    ListFileContent out;
    // A stray empty line (a file edited by hand) must not hide the items after it: the next
    // save would drop them for good. So empty lines are passed over, not taken as the end.
    std::optional<QStringList> lines = frame::ReadStoredTextLines(path);
    if (!lines)
        return out;
    if (lines->isEmpty()) {
        out.state = ListFileContent::State::Empty;
        return out;
    }
    if (!lines->first().startsWith(frame::ListFileMarker)) {
        out.state = ListFileContent::State::BadHeader;
        return out;
    }
    out.state = ListFileContent::State::Good;
    // A file of the header alone gives Good with no lines.
    out.lines = lines->mid(1);
    return out;
}

// With "12","ab","x" the comma is at 4, so the field is the 2 characters from position 1, and
// `rest` becomes "ab","x". The quotes are counted, not checked. When nothing is returned, `rest`
// is unchanged.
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

// Commas inside the item do no harm, since the rest is taken whole. An empty item is only its 2
// quotes and gives nothing.
std::optional<QString> lastField(QStringView rest)
{
    if (rest.size() < 3)
        return std::nullopt;
    return frame::DecodeStoredText(rest.mid(1, rest.size() - 2).toString());
}

// Plain fields are not escaped, so a comma in one would shift the cuts when the line is read.
QString listFileLine(const QStringList& plainFields, const QString& item)
{
    QString line;
    for (const QString& f : plainFields)
        line += u'"' + f + QStringLiteral("\",");
    return line + u'"' + frame::EncodeStoredText(item) + u'"';
}

bool writeListFile(const QString& path, const QString& backupPath, const QStringList& lines)
{
    platform::Files& fs = frame::SharedFileSystem();
    // The old file is copied first, as the replacement below leaves nothing of it.
    if (fs.fileExists(path))
        fs.copyFile(path, backupPath, true);
    QStringList all;
    all.reserve(lines.size() + 1);
    all.append(listFileHeader());
    all.append(lines);
    // The lists keep what users typed into the fields: names and addresses among them.
    return replaceFile(path, platform::TextCodec::encodeLines(all), true);
}

bool replaceFile(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    return platform::Files().writeBytesAtomically(path, bytes, {}, nullptr,
                                                  ownerOnly ? platform::FileAccess::OwnerOnly
                                                            : platform::FileAccess::Shared);
}

} // namespace kvx::settings
