#pragma once
// What the program reads from the user's own list files, without a window: the engineer list,
// the classifier picker's search history and the lines of the field pick lists. Each reader
// takes any bytes; a line ends at CR LF, LF or CR alike. The windows fill their combos from
// what these give, and write the files through them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvx::settings {

// The engineer list ("cadastral.txt", see engineer_list.h): one engineer per line, its values
// joined by TAB, a line break in a value written "<ENTER>".
struct EngineerList {
    QStringList entries;  // line breaks restored
    QStringList captions; // caption n offers entry n
    friend bool operator==(const EngineerList&, const EngineerList&) = default;
};

// The caption an entry is offered under: surname, name and patronymic, then the registry
// number in parentheses when there is one; empty when the entry has fewer than two fields.
QString engineerCaption(const QString& entry);

// The engineers of a file's bytes in file order: each line cleaned (trimmed, runs of spaces
// collapsed); a line of no value or without a caption is passed over.
EngineerList engineerListOf(QByteArrayView bytes);

// The line an engineer's values are stored as: joined by TAB, cleaned, every line break (of
// any form) written "<ENTER>"; empty when no value is left.
QString engineerLine(const QStringList& values);

// The file with `line` put first, the old bytes after it as they stand, no line end after the
// last line. Nothing when a line of the file is already `line` as the file would hold it (a
// character the code page lacks compares as the "?" it is stored as) and as it is read.
std::optional<QByteArray> engineerFileWith(QByteArrayView old, const QString& line);

// The search history ("clsflist.txt"): every line cleaned, without empty and dash lines.
QStringList searchHistoryOf(QByteArrayView bytes);

// The bytes that append `text` as a new last line (a line end put first when the old last line
// lacks one). Nothing when a line of the file is equal to it as the file would hold it.
std::optional<QByteArray> searchHistoryAddition(QByteArrayView old, const QString& text);

// One item line of a field pick-list file: "section key","field id","item", cut by position
// as frame/list_files.h says, the item decoded. Nothing when the line cannot be cut so.
struct PickListLine {
    QString section;
    QString field;
    QString item;
    friend bool operator==(const PickListLine&, const PickListLine&) = default;
};
std::optional<PickListLine> cutPickListLine(const QString& line);

} // namespace kvx::settings
