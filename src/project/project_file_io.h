#pragma once
// What the project file's reader, writer and commands share inside project/: the texts its
// records hold, the hooks' guarded call, and the reading and writing of a file as the opening
// and saving commands use them.

#include "project/project_file.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

class QFile;

namespace kvx::project::file_io {

inline const QString CheckedText = QStringLiteral("Да");
inline const QString UncheckedText = QStringLiteral("Нет");

inline void call(const std::function<void()>& f)
{
    if (f)
        f();
}

template <typename A>
void call(const std::function<void(A)>& f, const std::remove_cvref_t<A>& a)
{
    if (f)
        f(a);
}

// The size of the blocks a project file is read in.
inline constexpr qsizetype FileReadBlock = 1 << 20;

// Reads the open file a block at a time, its bytes never held whole; `readFailed` tells a read
// error met on the way. The project read is the same whatever the block's size.
ReadOutcome readProjectFile(document::Document& doc, QFile& file, const ProjectTables& tables,
                            const QString& programFolder, const std::function<void(const QString&)>& progress,
                            bool& readFailed, qsizetype block = FileReadBlock);

// A project file that another program saved in UTF-8: read so, its first record is a project's.
bool isUtf8Project(QByteArrayView bytes);

// Whether a file whose first block is `head` may be UTF-8 (isUtf8Project then reads it whole):
// the mark, or the head valid UTF-8 up to its last LF (a break no sequence crosses; a
// Cyrillic letter added makes the test one of validity alone).
bool mayBeUtf8(const QByteArray& head);

// Writes the project's records as the file's bytes to `sink`, a block at a time; false when a
// character had no windows-1251 byte.
bool writeProjectBlocks(document::Document& doc, const ProjectTables& tables,
                        const std::function<bool(QByteArrayView)>& sink);

// The project of `made` (a document on definitions of its own) read into `doc` as the text
// writeProjectText(made, madeTables) would be, without that text: its records handed over one
// by one.
ReadOutcome readProjectOf(document::Document& doc, document::Document& made, const ProjectTables& madeTables,
                          const ProjectTables& tables, const QString& programFolder);

// The project's records one by one, each as the reader's split of its line gives its fields
// (a line break of a value marked "<ENTER>"), without the text of the file.
void writeProjectRecords(document::Document& doc, const ProjectTables& tables,
                         const std::function<void(const QStringList&)>& record);

} // namespace kvx::project::file_io
