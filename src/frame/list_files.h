#pragma once
// The user's list files of both editors, as one reader and writer: the header line, reading a
// file's item lines, the position-based cutting of its lines, an item line, and the writers
// (a whole rewrite or an append of the lines a file lacks), each through a temporary file
// renamed over the old one, after a "_bak" copy. Text is windows-1251 with CR LF line ends.
// Where each file lies is its editor's (settings/list_files.h, nested-editor/editing).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kvx::frame {

// The first line of a pick-list file: the marker, "583" and the program's version.
QString listFileHeader();

// One pick-list file as read: its item lines (empty lines passed over) when its first line
// begins with the marker.
struct ListFileContent {
    enum class State { Missing, Empty, BadHeader, Good };
    State state = State::Missing;
    QStringList lines; // the lines after the header
};
ListFileContent readListFile(const QString& path);
// The same of a file's bytes.
ListFileContent listFileContent(QByteArrayView bytes);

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

// The text of a list file with the candidate lines it does not hold yet added, compared as
// whole lines: the old bytes stand as they are (header included, even one without the marker),
// a new line never joins an old last line that lacks its line end, and empty old bytes start
// with the header. Nothing when no line is new.
std::optional<QByteArray> appendedListFile(QByteArrayView old, const QStringList& candidates);
// appendedListFile on the file (a missing one starts empty), written as writeListFile writes;
// `backupPath` holds the file as it was before. False when it could not be written.
bool appendListFileLines(const QString& path, const QString& backupPath, const QStringList& candidates);

// Replaces a file by `bytes` through a temporary file; with `ownerOnly` the new file is
// readable and writable by its owner alone.
bool replaceFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);

// The family of drop-down list editors of the table cells (`CmT`): element j serves the
// column at row j of the active column table.
class ColumnListEditors {
public:
    virtual ~ColumnListEditors();
    virtual bool exists(int columnRow) const = 0;
    virtual QStringList items(int columnRow) const = 0;
    virtual void setItems(int columnRow, const QStringList& items) = 0;
    virtual void addItem(int columnRow, const QString& item) = 0;
};

} // namespace kvx::frame
