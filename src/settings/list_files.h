#pragma once
// The user's list files in the program folder: their names per schema version, the header
// line of the pick-list files, the position-based cutting of their lines, and writing them
// whole (a temporary file renamed over the old one, after a "_bak" copy where the file keeps
// one). Text is windows-1251 with CR LF line ends.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kvx::settings {

// Field pick lists: "listkvx.txt" below version 3, "listkvx03.txt" from version 3 on.
QString pickListFilePath(int schemaVersionCode);
QString pickListBackupPath(int schemaVersionCode);
// Column pick lists: "listtkvx.txt" / "listtkvx03.txt".
QString columnListFilePath(int schemaVersionCode);
QString columnListBackupPath(int schemaVersionCode);
// Grid settings: "inikvx_bak.txt" for version 2, "inikvx_03_bak.txt" for the others (the
// file itself is named by the definitions, which read its size lines).
QString gridSettingsBackupPath(int schemaVersionCode);
// The engineer list and the picker's search history, one of each for all versions.
QString engineerListFilePath();
QString searchHistoryFilePath();

// The first line of a pick-list file: the marker, "583" and the program's version.
QString listFileHeader();

// One pick-list file as read: its item lines (empty lines passed over) when its first line
// begins with the marker.
struct ListFileContent {
    enum class State { Missing, Empty, BadHeader, Good };
    State state = State::Missing;
    QStringList lines;  // the lines after the header
};
ListFileContent readListFile(const QString& path);

// The status-bar text of a pick-list file whose first line lacks the marker.
inline const QString BadListFileMessage = QStringLiteral("Некорректная структура файла списков.");

// Cuts the leading quoted field off `rest` by the position of the first comma: the field is
// what stands between the opening quote and the quote before that comma, and `rest` becomes
// what follows the comma. Nothing when the comma is missing or leaves no room for two quotes.
std::optional<QString> takeLeadingField(QStringView& rest);
// The last field of a line: `rest` without its first and last character, decoded
// ("<ENTER>" to CR LF, doubled quotes to one). Nothing when `rest` is shorter than 3.
std::optional<QString> lastField(QStringView rest);

// A pick-list line: the plain fields as they are, the last one encoded, each in quotes.
QString listFileLine(const QStringList& plainFields, const QString& item);

// Copies an existing file to `backupPath` (a failure is ignored), then replaces the file by the
// header and `lines`, readable by its owner alone. False when the file could not be written;
// the old one is then intact.
bool writeListFile(const QString& path, const QString& backupPath, const QStringList& lines);

// Replaces a file by `bytes` through a temporary file; with `ownerOnly` the new file is
// readable and writable by its owner alone.
bool replaceFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);

} // namespace kvx::settings
