#pragma once
// What the project file's reader, writer and commands share inside project/: the texts its
// records hold, telling the project's observers, and the reading and writing of a file as the opening
// and saving commands use them.

#include "project/project_file.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <type_traits>

class QFile;

namespace kvx::document {
class FlexGrid;
}

namespace kvx::project::file_io {

inline const QString CheckedText = QStringLiteral("Да");
inline const QString UncheckedText = QStringLiteral("Нет");

// Tells every project observer: tell(&ProjectObserver::projectSaved, path).
template <typename... P, typename... A>
void tell(void (ProjectObserver::*what)(P...), const A&... a)
{
    projectObservers().notify([&](ProjectObserver* o) { (o->*what)(a...); });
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

// Writes the project's records as the file's bytes to `sink`, a block at a time: whether every
// character had a windows-1251 byte, and how many control characters were left out.
struct WrittenBlocks {
    bool lossless = true;
    int droppedControls = 0;
};
WrittenBlocks writeProjectBlocks(document::Document& doc, const ProjectTables& tables,
                                 const std::function<bool(QByteArrayView)>& sink);

// The project of `made` (a document on definitions of its own) read into `doc` as the text
// writeProjectText(made, madeTables) would be, without that text: its records handed over one
// by one, its tables whole, their rows' texts taken from `made`'s grids where nothing else
// has been written into the table they go to.
ReadOutcome readProjectOf(document::Document& doc, document::Document& made, const ProjectTables& madeTables,
                          const ProjectTables& tables, const QString& programFolder);

// A table as its cell records carry it: one record for each non-empty cell of rows 1 .. lastRow
// and columns 1 .. columns (column c stands for the definition's column row firstColumn + c - 1),
// row by row, and for the last row, when it has none and is not row 1, one empty cell of column
// `filler`. Each record's fields: key, copy, id, the row's number, the column's id, the text.
struct TableRecords {
    const QString& key;
    const QString& copy;
    const QString& id;
    int row;                                  // the table's field row in `defs`
    const definitions::DefinitionStore& defs; // the project's, whose column ids the records name
    document::FlexGrid& grid;
    int firstColumn;
    int columns;
    int filler;
    int lastRow;
};

// A field's record (key, copy, id, value) as the walked project holds it: `row` its field row
// there, the value not yet split.
struct FieldRecord {
    const QString& key;
    const QString& copy;
    int copyNumber;
    const QString& id;
    int row;
    const QString& value;
};

// Where the project's records go: each as the reader's split of its line gives its fields (a
// line break of a value marked "<ENTER>"), without the text of the file; a table's whole; a
// field's to `field` when it is set.
struct RecordSinks {
    std::function<void(std::span<const QStringView>)> record;
    std::function<void(const TableRecords&)> table;
    std::function<void(const FieldRecord&)> field;
};
void walkProjectRecords(document::Document& doc, const ProjectTables& tables, const RecordSinks& sinks);

// A value as the reader's split of its quoted text gives it: a line break marked "<ENTER>"
// (the doubled quotes of the text halved again).
QString splitFieldOf(const QString& value);

} // namespace kvx::project::file_io
