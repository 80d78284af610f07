#pragma once
// The lines the project reader walks, inside project/: a decoded text (TextLines), or
// windows-1251 bytes decoded a line at a time (EncodedLines) over bytes held by the caller
// (HeldBytes) or a file read block by block (FileBlocks). Every source cuts its lines as
// TextCodec::splitLineViews cuts a text, and offers the reader the same three walks: every line,
// the lines that may be section or raster records, and the first version record.
//
// The walks are templates so that the reader's per-line work is inlined into them: a large
// project has a million lines.

#include "document/raster_record.h"
#include "frame/stored_text.h"
#include "frame/text_normalisation.h"
#include "platform/text_codec.h"
#include "project/project_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

class QFile;

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::project::file_lines {

// The fields of a record: views of its line (frame::QuotedFields), or of texts the reader
// puts in their place.
using Fields = std::span<const QStringView>;

enum class RecordKind { Header, OtherKind, Section, Raster, Field };

inline RecordKind kindOf(Fields fields)
{
    const QStringView first = fields.front();
    if (first == ProjectFileMarker)
        return RecordKind::Header;
    if (first.startsWith(ProjectFamilyPrefix))
        return RecordKind::OtherKind;
    if (first == SectionRecordKeyword)
        return RecordKind::Section;
    if (first == document::RasterRecordKeyword)
        return RecordKind::Raster;
    return RecordKind::Field;
}

// The version a version record's value field names, read without control characters.
FileVersion versionOfField(QStringView field, const definitions::DefinitionStore& defs);
// The first version record of the lines.
FileVersion versionOfLines(const std::vector<QStringView>& lines, const definitions::DefinitionStore& defs);

// The lines of a decoded text, as TextCodec::splitLineViews cuts them.
class TextLines {
public:
    explicit TextLines(const QString& text);

    // f(index, line) for every line, until it returns false.
    template <typename F>
    void each(F&& f)
    {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (!f(i, lines_[i]))
                return;
    }
    // f for every line that may be a section or raster record (here: every line).
    template <typename F>
    void eachPossibleRecord(F&& f)
    {
        each(f);
    }
    FileVersion version(const definitions::DefinitionStore& defs) const;
    // Whether a line given holds a control character the reader drops.
    static bool holdsDroppedControl(QStringView line) { return frame::holdsDroppedControl(line); }
    // The line breaks of the text: a last line without its break counts none.
    qsizetype breaks() const;

private:
    const QString& text_;
    std::vector<QStringView> lines_;
};

// A line ends at the first CR or LF; CR LF is one break. `at` is where the line's end is
// looked for; the result is the end's position, or -1 without one. `dropped` tells whether the
// line up to there holds a control character the reader drops.
inline qsizetype lineEnd(QByteArrayView bytes, qsizetype at, bool& dropped)
{
    return frame::windows1251LineEnd(bytes, at, dropped);
}

// The windows-1251 bytes of the first letters of the record keywords.
QByteArray recordLetters();
// Where the control bytes of a line from `at` on end.
[[gnu::noinline]] qsizetype afterControls(QByteArrayView line, qsizetype at);

// The lines of windows-1251 bytes, cut as TextLines cuts the decoded text (the line ends are
// the same bytes) and decoded one at a time into one buffer: the file's text is never held
// whole. A line's view is valid until the next line is decoded. `Source` gives the lines as
// bytes (scan) and the file's last byte.
template <typename Source>
class EncodedLines {
public:
    template <typename... Args>
    explicit EncodedLines(Args&&... args) : source_(std::forward<Args>(args)...), recordLetters_(recordLetters())
    {}
    // Whether the line given last holds a control character the reader drops: told where the
    // line was cut.
    bool holdsDroppedControl(QStringView) const { return dropped_; }

    // f(index, line) for every line, until it returns false.
    template <typename F>
    void each(F&& f)
    {
        size_t i = 0;
        source_.scan([&](QByteArrayView line, bool dropped) { return f(i++, decoded(line, dropped)); });
    }
    // Only the lines whose first field begins with the first letter of a record keyword are
    // decoded (lineKind calls every other line a field or cell record), control characters
    // before that letter passed over, as the reader drops them; lines are counted.
    template <typename F>
    void eachPossibleRecord(F&& f)
    {
        size_t i = 0;
        source_.scan([&](QByteArrayView line, bool dropped) __attribute__((always_inline)) {
            const qsizetype quote = line.indexOf('"');
            qsizetype letter = quote + 1;
            if (quote >= 0 && letter < line.size() && frame::isWindows1251DroppedControl(uchar(line[letter])))
                letter = afterControls(line, letter); // a damaged line: out of the way of the others
            if (quote >= 0 && letter < line.size() && recordLetters_.contains(line[letter]))
                f(i, decoded(line, dropped));
            ++i;
            return true;
        });
        lines_ = i;
    }
    // The first version record: the lines holding the field's id, in order.
    FileVersion version(const definitions::DefinitionStore& defs)
    {
        const QByteArray id = platform::TextCodec::encode(VersionFieldId);
        frame::QuotedFields f;
        FileVersion found;
        source_.scan([&](QByteArrayView line, bool) {
            if (!line.contains(id))
                return true;
            f.split(decoded(line));
            if (f.size() >= 3 && kindOf(f.views()) == RecordKind::Field && f[2] == VersionFieldId) {
                found = versionOfField(f.value(3), defs);
                return false;
            }
            return true;
        });
        return found;
    }
    // Known once eachPossibleRecord has run.
    qsizetype breaks() const
    {
        qsizetype n = qsizetype(lines_);
        const int last = source_.lastByte();
        if (last >= 0 && last != '\n' && last != '\r')
            --n;
        return n;
    }
    Source& source() { return source_; }

private:
    QStringView decoded(QByteArrayView line, bool dropped = false)
    {
        dropped_ = dropped;
        platform::TextCodec::decodeInto(line, line_);
        return line_;
    }

    Source source_;
    QByteArray recordLetters_;
    QString line_;
    bool dropped_ = false;
    size_t lines_ = 0;
};

// Bytes held by the caller.
class HeldBytes {
public:
    explicit HeldBytes(QByteArrayView bytes) : bytes_(bytes) {}
    template <typename F>
    void scan(F&& onLine) const
    {
        for (qsizetype start = 0, n = bytes_.size(); start < n;) {
            bool dropped = false;
            const qsizetype end = lineEnd(bytes_, start, dropped);
            const qsizetype stop = end < 0 ? n : end;
            if (!onLine(bytes_.sliced(start, stop - start), dropped))
                return;
            start = end < 0 ? n : end + 1 < n && bytes_[end] == '\r' && bytes_[end + 1] == '\n' ? end + 2 : end + 1;
        }
    }
    int lastByte() const { return bytes_.isEmpty() ? -1 : static_cast<unsigned char>(bytes_.back()); }

private:
    QByteArrayView bytes_;
};

// A file read block by block, from its start at every scan: only a block and the line that
// crosses it are held. A read error ends the scan and is kept.
class FileBlocks {
public:
    FileBlocks(QFile& file, qsizetype block) : file_(file), block_(std::max<qsizetype>(1, block)) {}
    template <typename F>
    void scan(F&& onLine)
    {
        bool atEnd = rewind();
        qsizetype start = 0;
        for (;;) {
            const qsizetype n = buffer_.size();
            if (start < n) {
                bool dropped = false;
                const qsizetype end = lineEnd(buffer_, start, dropped);
                // A CR at the end of the block may be the first half of CR LF.
                if (end >= 0 && (buffer_[end] == '\n' || end + 1 < n || atEnd)) {
                    if (!onLine(QByteArrayView(buffer_).sliced(start, end - start), dropped))
                        return;
                    start = end + 1 < n && buffer_[end] == '\r' && buffer_[end + 1] == '\n' ? end + 2 : end + 1;
                    continue;
                }
                if (end < 0 && atEnd) {
                    onLine(QByteArrayView(buffer_).sliced(start, n - start), dropped);
                    return;
                }
            } else if (atEnd) {
                return;
            }
            atEnd = readBlock(start);
        }
    }
    int lastByte() const { return last_; }
    bool failed() const { return failed_; }

private:
    // Empties the buffer and goes back to the file's start: true when it cannot.
    bool rewind();
    // Drops the bytes before `start` (made 0) and appends the next block: true at the end.
    bool readBlock(qsizetype& start);

    QFile& file_;
    qsizetype block_;
    QByteArray buffer_;
    int last_ = -1;
    bool failed_ = false;
};

} // namespace kvx::project::file_lines
