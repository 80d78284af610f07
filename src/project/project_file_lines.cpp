// The lines the project reader walks: what of them is not inlined into the reader's walks.
#include "project/project_file_lines.h"

#include <QFile>

namespace kvx::project::file_lines {

FileVersion versionOfField(QStringView field, const definitions::DefinitionStore& defs)
{
    QString value = frame::DecodeStoredField(field);
    frame::dropControlCharacters(value);
    return versionFromText(value, defs);
}

FileVersion versionOfLines(const std::vector<QStringView>& lines, const definitions::DefinitionStore& defs)
{
    frame::QuotedFields f;
    for (QStringView line : lines) {
        // A cheap search first, so that only lines mentioning the id are split; the id may also
        // stand in a value, hence the check of the fields.
        if (!line.contains(VersionFieldId))
            continue;
        f.split(line);
        if (f.size() >= 3 && kindOf(f.views()) == RecordKind::Field && f[2] == VersionFieldId)
            return versionOfField(f.value(3), defs);
    }
    return {};
}

// The text is held by reference and the lines are views of it, so it must outlive this object.
TextLines::TextLines(const QString& text) : text_(text), lines_(platform::TextCodec::splitLineViews(text)) {}

FileVersion TextLines::version(const definitions::DefinitionStore& defs) const
{
    return versionOfLines(lines_, defs);
}

qsizetype TextLines::breaks() const
{
    qsizetype n = qsizetype(lines_.size());
    // "a\nb" is two lines but one break.
    if (!text_.isEmpty() && !text_.endsWith(u'\n') && !text_.endsWith(u'\r'))
        --n;
    return n;
}

QByteArray recordLetters()
{
    QByteArray letters;
    for (QChar c : {ProjectFileMarker.front(), ProjectFamilyPrefix.front(), SectionRecordKeyword.front(),
                    document::RasterRecordKeyword.front()})
        letters += platform::TextCodec::encode(QStringView(&c, 1));
    return letters;
}

// Gives the line's size when controls run to its end, so check the result before indexing.
qsizetype afterControls(QByteArrayView line, qsizetype at)
{
    while (at < line.size() && frame::isWindows1251DroppedControl(uchar(line[at])))
        ++at;
    return at;
}

bool FileBlocks::rewind()
{
    buffer_.resize(0);
    const bool atEnd = !file_.seek(0);
    // Reported as the end: with the buffer empty, the scan then gives no lines.
    if (atEnd)
        failed_ = true;
    return atEnd;
}

bool FileBlocks::readBlock(qsizetype& start)
{
    // The unfinished line moves to the front: with 1000 bytes held and `start` 900, 100 stay and
    // the block lands after them.
    buffer_.remove(0, start);
    start = 0;
    const qsizetype held = buffer_.size();
    buffer_.resize(held + block_);
    const qint64 got = file_.read(buffer_.data() + held, block_);
    if (got < 0)
        failed_ = true;
    buffer_.resize(held + std::max<qint64>(got, 0));
    // The empty read at the end leaves `last_` alone, as breaks() needs the file's last byte.
    if (got > 0)
        last_ = static_cast<unsigned char>(buffer_.back());
    return got <= 0;
}

} // namespace kvx::project::file_lines
