#include "project/project_file.h"

#include "definitions/definition_store.h"
#include "definitions/schema_version.h"
#include "document/busy_flag.h"
#include "document/document.h"
#include "document/grid_utilities.h"
#include "document/raster_record.h"
#include "frame/commands.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/settings_fields.h"
#include "frame/stored_text.h"
#include "frame/style_vocabularies.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"
#include "project/new_project.h"
#include "project/version_switch.h"
#include "project/xml_parameters.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <unordered_map>

namespace kvx::project {

using definitions::DefinitionStore;
using document::Document;
using document::ElementHandle;
using document::FlexGrid;
using document::SectionCopyTables;
using platform::Files;

namespace {

const QString DeclarationKey = QStringLiteral("Декларация");
const QString ContentsKey = QStringLiteral("Содержание");
const QString AppendixKey = QStringLiteral("Приложение");
const QString WidthsFieldId = QStringLiteral("МПШиринаГраф");
const QString OneFolderFieldId = QStringLiteral("МПВсеФайлыОдинПуть");
const QString VersionClassifier = QStringLiteral("dVersion");
const QString Converted2017Text = QStringLiteral("Версия 2017");
const QString Converted20173Text = QStringLiteral("Версия 2017 (>1 кад. округа)");
const QString CheckedText = QStringLiteral("Да");
const QString UncheckedText = QStringLiteral("Нет");
const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString PersonTableId = QStringLiteral("ФизЛицо");
const QString OrganisationTableId = QStringLiteral("ЮрЛицо");
const QString TimeFormat = QStringLiteral("HH:mm:ss");

// The old declaration fields that are now columns of row 1 of these two tables.
const QSet<QString>& personColumns()
{
    static const QSet<QString> ids = {
        "ДФЛФамилия", "ДФЛИмя", "ДФЛОтчество", "ДФЛДокумент", "ДФЛВыдан", "ДФЛИндекс", "ДФЛАдресСубъект",
        "ДФЛАдресГород", "ДФЛАдресРайон", "ДФЛАдресНП", "ДФЛАдресУлица", "ДФЛАдресДом", "ДФЛАдресКорп",
        "ДФЛАдресКв", "ДФЛАдресMail"};
    return ids;
}

const QSet<QString>& organisationColumns()
{
    static const QSet<QString> ids = {
        "ДЮЛИмя", "ДЮЛОГРН", "ДЮЛДата", "ДЮЛИНН", "ДЮЛСтрана", "ДЮЛДатаРег", "ДЮЛРН", "ДЮЛИндекс", "ДЮЛАдрес",
        "ДЮЛАдресСубъект", "ДЮЛАдресГород", "ДЮЛАдресРайон", "ДЮЛАдресНП", "ДЮЛАдресУлица", "ДЮЛАдресДом",
        "ДЮЛАдресКорп", "ДЮЛАдресMail"};
    return ids;
}

void call(const std::function<void()>& f)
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

QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(Files::fromStoredPath(folder));
}

bool isSameFolder(const QString& a, const QString& b)
{
    return cleanFolder(a).toUpper() == cleanFolder(b).toUpper();
}

// ---- Reading ------------------------------------------------------------------------------

// Copy and row numbers are plain digits in every file the program wrote: read those directly,
// anything else by the general rule.
std::optional<int> wholeNumber(QStringView text)
{
    const qsizetype n = text.size();
    if (n > 0 && n <= 9) {
        int v = 0;
        bool digits = true;
        for (QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return v;
    }
    return frame::readWholeNumber(text);
}

// The fields of a record: views of its line (frame::QuotedFields), or of texts the reader
// puts in their place.
using Fields = std::span<const QStringView>;

QStringView fieldAt(Fields f, qsizetype i)
{
    return i >= 0 && size_t(i) < f.size() ? f[size_t(i)] : QStringView();
}

QStringList toStringList(Fields f)
{
    QStringList out;
    out.reserve(qsizetype(f.size()));
    for (QStringView v : f)
        out.append(v.toString());
    return out;
}

enum class RecordKind { Header, OtherKind, Section, Raster, Field };

RecordKind kindOf(Fields fields)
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

// The kind of a line by its first field, without splitting the rest of it.
RecordKind lineKind(QStringView line)
{
    const qsizetype open = line.indexOf(u'"');
    if (open < 0)
        return RecordKind::Field;  // no fields: the caller finds none
    const QStringView rest = line.mid(open + 1);
    // Nearly every line is a field or cell record: a first letter that begins none of the
    // words tells it at once.
    const QChar letter = rest.isEmpty() ? QChar() : rest.front();
    if (letter != ProjectFileMarker.front() && letter != ProjectFamilyPrefix.front()
        && letter != SectionRecordKeyword.front() && letter != document::RasterRecordKeyword.front())
        return RecordKind::Field;
    auto is = [&](const QString& word) {
        return rest.startsWith(word) && rest.size() > word.size() && rest[word.size()] == u'"'
               && (rest.size() == word.size() + 1 || rest[word.size() + 1] != u'"');
    };
    if (is(ProjectFileMarker))
        return RecordKind::Header;
    if (rest.startsWith(ProjectFamilyPrefix))
        return RecordKind::OtherKind;
    if (is(SectionRecordKeyword))
        return RecordKind::Section;
    if (is(document::RasterRecordKeyword))
        return RecordKind::Raster;
    return RecordKind::Field;
}

// A file is a project file when its first record is the header, or, for files written without
// one, a record of the project kinds. An empty file is an empty project.
bool looksLikeProject(Fields f, bool anyText)
{
    if (f.empty())
        return !anyText;
    switch (kindOf(f)) {
    case RecordKind::Header: return true;
    case RecordKind::OtherKind: return false;
    case RecordKind::Section: return f.size() >= 3;
    case RecordKind::Raster: return f.size() >= 3;
    case RecordKind::Field: return f.size() >= 4;
    }
    return false;
}

class Reader {
public:
    Reader(Document& doc, const ProjectTables& tables, const QString& programFolder,
           const std::function<void(const QString&)>& progress)
        : doc_(doc), defs_(doc.definitions()), tables_(tables), programFolder_(programFolder), progress_(progress)
    {
    }

    template <typename Lines>
    ReadOutcome read(Lines& lines);

private:
    void applySection(Fields f);
    void applyRaster(Fields f);
    void applyField(int line, Fields f);
    void applyCell(int line, Fields f, int row, int copy);
    void reportProgress(int line);
    void unplaced(Fields f, project::UnplacedValue::Why why);
    bool isTable(int row)
    {
        if (tableRows_.empty()) {
            tableRows_.resize(size_t(defs_.fieldRowCount()));
            for (int i = 0; i < defs_.fieldRowCount(); ++i)
                tableRows_[size_t(i)] = defs_.FieldKind[i] == document::kinds::Table;
        }
        return tableRows_[size_t(row)];
    }
    // НомерГрафы for the table of a field row, its few column ids kept per table.
    int columnOf(int row, QStringView columnId)
    {
        auto it = columns_.find(row);
        if (it == columns_.end()) {
            std::vector<QString> ids;
            const QString& table = defs_.FieldId[row];
            for (int j = defs_.НомерНачальныйТаблицы(table); j >= 0 && j < defs_.columnRowCount()
                                                           && defs_.TableId[j].compare(table, Qt::CaseInsensitive) == 0;
                 ++j)
                ids.push_back(defs_.ColumnId[j]);
            it = columns_.emplace(row, std::move(ids)).first;
        }
        const std::vector<QString>& ids = it->second;
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == columnId)
                return int(i) + 1;
        return 0;
    }
    // The editor kind of a column row, read once per row.
    int columnKind(int columnRow)
    {
        if (columnKinds_.empty()) {
            columnKinds_.resize(size_t(defs_.columnRowCount()));
            for (int i = 0; i < defs_.columnRowCount(); ++i)
                columnKinds_[size_t(i)] =
                    frame::readWholeNumber(QStringLiteral("0") + defs_.ColumnKindCode[i]).value_or(0);
        }
        return columnKinds_[size_t(columnRow)];
    }

    Document& doc_;
    DefinitionStore& defs_;
    ProjectTables tables_;
    QString programFolder_;
    const std::function<void(const QString&)>& progress_;
    FileVersion version_;
    int versionRow_ = -1;
    qint64 unwritten_ = 0;
    int step_ = 1;
    int shown_ = 0;
    std::vector<int> columnKinds_;
    std::vector<bool> tableRows_;
    std::unordered_map<int, std::vector<QString>> columns_;
    QString lastId_;
    int lastRow_ = -1;
    ReadOutcome outcome_;
};

// The first version record of the lines.
FileVersion versionOfLines(const std::vector<QStringView>& lines, const DefinitionStore& defs)
{
    frame::QuotedFields f;
    for (QStringView line : lines) {
        if (!line.contains(VersionFieldId))
            continue;
        f.split(line);
        if (f.size() >= 3 && kindOf(f.views()) == RecordKind::Field && f[2] == VersionFieldId)
            return versionFromText(frame::DecodeStoredField(f.value(3)), defs);
    }
    return {};
}

// The lines of a decoded text, as TextCodec::splitLineViews cuts them.
class TextLines {
public:
    explicit TextLines(const QString& text) : text_(text), lines_(platform::TextCodec::splitLineViews(text)) {}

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
    FileVersion version(const DefinitionStore& defs) const { return versionOfLines(lines_, defs); }
    // The line breaks of the text: a last line without its break counts none.
    qsizetype breaks() const
    {
        qsizetype n = qsizetype(lines_.size());
        if (!text_.isEmpty() && !text_.endsWith(u'\n') && !text_.endsWith(u'\r'))
            --n;
        return n;
    }

private:
    const QString& text_;
    std::vector<QStringView> lines_;
};

// A line ends at the first CR or LF; CR LF is one break. `at` is where the line's end is
// looked for; the result is the end's position, or -1 without one.
qsizetype lineEnd(QByteArrayView bytes, qsizetype at)
{
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    const void* lfAt = std::memchr(data + at, '\n', size_t(n - at));
    const qsizetype lf = lfAt ? static_cast<const char*>(lfAt) - data : n;
    const void* crAt = std::memchr(data + at, '\r', size_t(lf - at));
    if (crAt)
        return static_cast<const char*>(crAt) - data;
    return lfAt ? lf : -1;
}

// The lines of windows-1251 bytes, cut as TextLines cuts the decoded text (the line ends are
// the same bytes) and decoded one at a time into one buffer: the file's text is never held
// whole. A line's view is valid until the next line is decoded. `Source` gives the lines as
// bytes (scan) and the file's last byte.
template <typename Source>
class EncodedLines {
public:
    template <typename... Args>
    explicit EncodedLines(Args&&... args) : source_(std::forward<Args>(args)...)
    {
        for (QChar c : {ProjectFileMarker.front(), ProjectFamilyPrefix.front(), SectionRecordKeyword.front(),
                        document::RasterRecordKeyword.front()})
            recordLetters_ += platform::TextCodec::encode(QStringView(&c, 1));
    }

    // f(index, line) for every line, until it returns false.
    template <typename F>
    void each(F&& f)
    {
        size_t i = 0;
        source_.scan([&](QByteArrayView line) { return f(i++, decoded(line)); });
    }
    // Only the lines whose first field begins with the first letter of a record keyword are
    // decoded (lineKind calls every other line a field or cell record); lines are counted.
    template <typename F>
    void eachPossibleRecord(F&& f)
    {
        size_t i = 0;
        source_.scan([&](QByteArrayView line) {
            const qsizetype quote = line.indexOf('"');
            if (quote >= 0 && quote + 1 < line.size() && recordLetters_.contains(line[quote + 1]))
                f(i, decoded(line));
            ++i;
            return true;
        });
        lines_ = i;
    }
    // The first version record: the lines holding the field's id, in order.
    FileVersion version(const DefinitionStore& defs)
    {
        const QByteArray id = platform::TextCodec::encode(VersionFieldId);
        frame::QuotedFields f;
        FileVersion found;
        source_.scan([&](QByteArrayView line) {
            if (!line.contains(id))
                return true;
            f.split(decoded(line));
            if (f.size() >= 3 && kindOf(f.views()) == RecordKind::Field && f[2] == VersionFieldId) {
                found = versionFromText(frame::DecodeStoredField(f.value(3)), defs);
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
    QStringView decoded(QByteArrayView line)
    {
        platform::TextCodec::decodeInto(line, line_);
        return line_;
    }

    Source source_;
    QByteArray recordLetters_;
    QString line_;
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
            const qsizetype end = lineEnd(bytes_, start);
            const qsizetype stop = end < 0 ? n : end;
            if (!onLine(bytes_.sliced(start, stop - start)))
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
    static constexpr qsizetype Block = 1 << 20;

    explicit FileBlocks(QFile& file) : file_(file) {}
    template <typename F>
    void scan(F&& onLine)
    {
        buffer_.resize(0);
        bool atEnd = !file_.seek(0);
        if (atEnd)
            failed_ = true;
        qsizetype start = 0;
        for (;;) {
            const qsizetype n = buffer_.size();
            if (start < n) {
                const qsizetype end = lineEnd(buffer_, start);
                // A CR at the end of the block may be the first half of CR LF.
                if (end >= 0 && (buffer_[end] == '\n' || end + 1 < n || atEnd)) {
                    if (!onLine(QByteArrayView(buffer_).sliced(start, end - start)))
                        return;
                    start = end + 1 < n && buffer_[end] == '\r' && buffer_[end + 1] == '\n' ? end + 2 : end + 1;
                    continue;
                }
                if (end < 0 && atEnd) {
                    onLine(QByteArrayView(buffer_).sliced(start, n - start));
                    return;
                }
            } else if (atEnd) {
                return;
            }
            buffer_.remove(0, start);
            start = 0;
            const qsizetype held = buffer_.size();
            buffer_.resize(held + Block);
            const qint64 got = file_.read(buffer_.data() + held, Block);
            if (got < 0)
                failed_ = true;
            buffer_.resize(held + std::max<qint64>(got, 0));
            if (got > 0)
                last_ = static_cast<unsigned char>(buffer_.back());
            atEnd = got <= 0;
        }
    }
    int lastByte() const { return last_; }
    bool failed() const { return failed_; }

private:
    QFile& file_;
    QByteArray buffer_;
    int last_ = -1;
    bool failed_ = false;
};

template <typename Lines>
ReadOutcome Reader::read(Lines& lines)
{
    ReadOutcome& out = outcome_;

    // The first record tells a project file. Empty lines are passed over everywhere: one stray
    // empty line must not drop the rest of the file.
    bool anyText = false;
    frame::QuotedFields fields;
    lines.each([&](size_t, QStringView line) {
        if (line.isEmpty())
            return true;
        anyText = anyText || !line.trimmed().isEmpty();
        fields.split(line);
        return fields.isEmpty();
    });
    if (!looksLikeProject(fields.views(), anyText)) {
        out.result = ReadOutcome::Result::NotAProjectFile;
        return out;
    }
    // The project will be replaced: what shows it lets go now, not while questions are asked.
    call(projectFileHooks().releasing);

    // The version first: the first version record, passing over the header and section and
    // raster records.
    version_ = lines.version(defs_);
    out.versionFound = version_.known;
    if (!version_.known)
        version_ = FileVersion{};
    out.version = version_;
    if (version_.code != defs_.SchemaVersionCode) {
        defs_.applySchemaVersion(version_.code);
        call(projectFileHooks().versionApplied, version_.code);
    }

    // From here on the previous project is gone.
    doc_.unload();
    if (tables_.printFlags)
        tables_.printFlags->clear();
    if (tables_.rasters)
        tables_.rasters->clear();
    versionRow_ = defs_.НомерЗакладки(VersionFieldId);

    // Every section record before any page is built, wherever it stands in the file.
    lines.eachPossibleRecord([&](size_t, QStringView line) {
        const RecordKind k = lineKind(line);
        if (k == RecordKind::Section || k == RecordKind::Raster) {
            fields.split(line);
            if (k == RecordKind::Section)
                applySection(fields.views());
            else
                applyRaster(fields.views());
        }
        return true;
    });
    doc_.buildCopies();
    project::SetTableColumnsByVersion(doc_, false);

    step_ = int(std::max<qsizetype>(1, lines.breaks() / 50));
    lines.each([&](size_t i, QStringView line) {
        reportProgress(int(i + 1));
        if (!line.isEmpty() && lineKind(line) == RecordKind::Field) {
            fields.split(line);
            if (!fields.isEmpty())
                applyField(int(i + 1), fields.views());
        }
        return true;
    });
    document::RenumberAllGrids(doc_);
    return out;
}

void Reader::reportProgress(int line)
{
    if (!progress_)
        return;
    const int p = std::min(50, line / (step_ + 1));
    if (p <= shown_)
        return;
    shown_ = p;
    progress_(QStringLiteral("Открытие файла: ") + QString::number(2 * p) + QStringLiteral("% ")
              + QString(p, u':') + QString(50 - p, u'.'));
}

// A field record (section, copy, id, value) or a cell record (section, copy, table, row, column,
// text) with a value that found no place; empty values carry nothing.
void Reader::unplaced(Fields f, project::UnplacedValue::Why why)
{
    project::UnplacedValue v;
    v.sectionKey = fieldAt(f, 0).toString();
    v.copy = wholeNumber(fieldAt(f, 1)).value_or(0);
    v.fieldId = fieldAt(f, 2).toString();
    v.why = why;
    if (f.size() >= 5) {
        v.gridRow = wholeNumber(f[3]).value_or(0);
        v.columnId = f[4].toString();
        v.value = fieldAt(f, 5).toString();
    } else {
        v.value = frame::DecodeStoredField(fieldAt(f, 3));
    }
    if (!v.value.isEmpty())
        outcome_.unplaced.append(v);
}

void Reader::applySection(Fields f)
{
    const int s = defs_.НомерРаздела(fieldAt(f, 1).toString());
    if (!SectionCopyTables::isSection(s) || s >= defs_.sectionCount())
        return;
    const std::optional<int> count = wholeNumber(fieldAt(f, 2));
    if (!count)
        return;
    const qint64 n = std::max(0, *count);
    SectionCopyTables& sections = doc_.sectionCopies();
    sections.setCopyCount(s, int(n));
    const bool several = defs_.SectionMultiCopy.value(s);
    const int stored = int(std::min<qint64>(n, SectionCopyTables::MaxCopies));
    for (int c = 1; c <= stored; ++c)
        sections.setAdded(s, c, fieldAt(f, 2 + c) == QLatin1String("1") && (several || c == 1));
    if (qint64(f.size()) - 3 > n && tables_.printFlags) {
        for (int c = 1; c <= stored; ++c)
            tables_.printFlags->setChosen(s, c, fieldAt(f, 2 + n + c) == QLatin1String("1") && (several || c == 1));
    }
    // A file of the earlier edition of version 06 had no appendix section: its contents record
    // brings it.
    const int code = defs_.SchemaVersionCode;
    if (version_.converted2017 && code >= 6 && code != 33 && s == defs_.НомерРаздела(ContentsKey)) {
        const int a = defs_.НомерРаздела(AppendixKey);
        if (SectionCopyTables::isSection(a) && a < defs_.sectionCount()) {
            sections.setCopyCount(a, std::max(1, sections.copyCount(a)));
            sections.setAdded(a, 1, true);
        }
    }
}

void Reader::applyRaster(Fields f)
{
    const std::optional<document::RasterLine> line = document::parseRasterRecord(toStringList(f), programFolder_);
    if (!line)
        return;
    const int s = defs_.НомерРаздела(line->sectionKey);
    if (s < 0 || s >= defs_.sectionCount() || !tables_.rasters)
        return;
    if (document::RasterRecord* target = tables_.rasters->find(s, line->copy))
        *target = line->record;
}

void Reader::applyField(int line, Fields f)
{
    if (f.size() < 3)
        return;
    std::array<QStringView, 6> asCell;
    if (f[0] == DeclarationKey) {
        const QString id = f[2].toString();
        const bool person = personColumns().contains(id);
        if (person || organisationColumns().contains(id)) {
            asCell = {f[0], f[1], person ? PersonTableId : OrganisationTableId, u"1", f[2], fieldAt(f, 3)};
            f = asCell;
        }
    }
    // Records of one field or table mostly follow each other.
    if (f[2] != lastId_) {
        lastId_ = f[2].toString();
        lastRow_ = defs_.НомерЗакладки(lastId_);
    }
    const int row = lastRow_;
    if (row < 0 || row >= doc_.fieldRowCount()) {
        unplaced(f, project::UnplacedValue::Why::NoField);
        return;
    }
    const std::optional<int> copy = wholeNumber(f[1]);
    const int s = doc_.sectionOfRow(row);
    if (!copy || !SectionCopyTables::isCopy(*copy) || !doc_.sectionCopies().added(s, *copy) || !doc_.hasCopy(s, *copy)) {
        unplaced(f, project::UnplacedValue::Why::NoCopy);
        return;
    }
    const QString& kind = defs_.FieldKind[row];
    if (isTable(row)) {
        applyCell(line, f, row, *copy);
        return;
    }
    if (f.size() < 4)
        return;
    const ElementHandle h = doc_.Элемент(document::elementCode(*copy, row));
    if (document::isTextKind(kind)) {
        QString value = frame::DecodeStoredField(f[3]);
        if (row == versionRow_ && version_.converted2017)
            value = versionText(defs_.SchemaVersionCode, defs_);
        h.setText(value);
    } else if (kind == document::kinds::Combo) {
        h.setText(frame::DecodeStoredField(f[3]));
    } else if (kind == document::kinds::Date || kind == document::kinds::Time) {
        h.setText(f[3].toString());  // a text that is no date or time leaves the field as built
    } else if (kind == document::kinds::CheckYes || kind == document::kinds::CheckNo) {
        h.setChecked(f[3].toString().toUpper() == CheckedText.toUpper());
    }
}

void Reader::applyCell(int line, Fields f, int row, int copy)
{
    if (f.size() < 5)
        return;
    FlexGrid* grid = doc_.Элемент(document::elementCode(copy, row)).grid();
    const std::optional<int> cellRow = wholeNumber(f[3]);
    if (!grid || !cellRow || *cellRow < 0)
        return;
    const int c = columnOf(row, f[4]);
    if (c <= 0) {
        unplaced(f, project::UnplacedValue::Why::NoColumn);
        return;
    }
    // A defined column the grid is not built with (one never shown, added by a calculation
    // and saved with the table) comes back hidden.
    if (c >= grid->cols()) {
        const int shown = grid->cols();
        grid->setCols(c + 1);
        for (int col = shown; col <= c; ++col)
            grid->setColWidth(col, 0);
    }
    if (grid->rows() < *cellRow + 1) {
        // The rows between the last one and this record's are filled by no record.
        const qint64 unwritten = qint64(*cellRow) - grid->rows();
        if (*cellRow >= FlexGrid::MaxRows || unwritten_ + unwritten > MaxUnwrittenRows) {
            outcome_.skippedLines.append(line);
            return;
        }
        unwritten_ += unwritten;
        grid->setRows(*cellRow + 1);  // numbered once all records are in
    }
    const QString text = fieldAt(f, 5).toString();
    grid->setTextMatrix(*cellRow, c, text);

    const int first = defs_.TableFirstColumnRow.value(row, -1);
    const int columnRow = first + c - 1;
    if (first < 0 || columnRow >= defs_.columnRowCount())
        return;
    const int k = columnKind(columnRow);
    if (k == int(frame::StyleImageList::PointSymbols) || k == int(frame::StyleImageList::LineStyles)) {
        const int picture = k == 1 ? frame::pointSymbolPicture(text) : frame::lineStylePicture(text);
        if (picture > 0) {
            grid->setPicture(*cellRow, c, {k, picture});
            grid->setPictureAlignment(*cellRow, c, document::PictureAlignRightCentre);
        }
    } else if (k == 3) {
        quint32 back = quint32(frame::ColorFromName(text));
        if (back == 0)
            back = 1;  // 0 is the grid's own background
        grid->setBackColor(*cellRow, c, back);
        grid->setForeColor(*cellRow, c, quint32(frame::ContrastColor(qint32(back))));
    }
}

// ---- Writing ------------------------------------------------------------------------------

bool isStyleColumn(const QString& kindCode)
{
    return kindCode == QLatin1String("1") || kindCode == QLatin1String("2") || kindCode == QLatin1String("3");
}

// Writes records as text, or straight as the file's bytes (no text of the whole file first),
// a line at a time. With a block sink the bytes go to it whenever a block is full, so a large
// project is never held whole and the buffer stays warm.
class Writer {
public:
    using BlockSink = std::function<bool(QByteArrayView)>;
    explicit Writer(QString& text) : text_(&text) {}
    explicit Writer(QByteArray& bytes, const BlockSink* sink = nullptr) : bytes_(&bytes), sink_(sink)
    {
        if (sink_)
            bytes_->reserve(BlockSize + (1 << 12));
    }

    Writer& field(const QString& value)
    {
        if (!line_.isEmpty())
            line_ += u',';
        appendField(line_, value);
        return *this;
    }
    // Fields written once by appendField for many records (a row's key, copy, table and row).
    Writer& fields(const QString& written)
    {
        if (!line_.isEmpty())
            line_ += u',';
        line_ += written;
        return *this;
    }
    // A table cell's text as the grid holds it, Latin-1 or UTF-16, without a copy of its own.
    Writer& field(QAnyStringView value)
    {
        if (!line_.isEmpty())
            line_ += u',';
        value.visit([this](auto v) {
            if constexpr (std::is_same_v<decltype(v), QUtf8StringView>)
                appendField(line_, QStringView(v.toString()));
            else
                appendField(line_, v);
        });
        return *this;
    }
    template <typename View>
    static void appendField(QString& line, View value)
    {
        line += u'"';
        if (std::any_of(value.begin(), value.end(), [](auto c) { return isSpecial(c); }))
            line += frame::EncodeStoredText(value.toString());
        else
            line += value;
        line += u'"';
    }
    static void appendField(QString& line, const QString& value) { appendField(line, QStringView(value)); }
    static bool isSpecial(QChar c) { return c == u'"' || c == u'\r' || c == u'\n'; }
    static bool isSpecial(char c) { return c == '"' || c == '\r' || c == '\n'; }
    Writer& field(int n) { return field(QString::number(n)); }
    void end()
    {
        line_ += QLatin1String("\r\n");
        if (text_)
            text_->append(line_);
        else if (!platform::TextCodec::appendEncoded(line_, *bytes_))
            lossless_ = false;
        line_.resize(0);
        if (sink_ && bytes_->size() >= BlockSize)
            flush();
    }
    // Hands what is buffered to the sink.
    void flush()
    {
        if (sink_ && !bytes_->isEmpty())
            (*sink_)(*bytes_);
        if (sink_)
            bytes_->resize(0);
    }
    // Every character had a windows-1251 byte (the bytes' writer; the text keeps them all).
    bool lossless() const { return lossless_; }

private:
    static constexpr qsizetype BlockSize = 1 << 18;
    QString* text_ = nullptr;
    QByteArray* bytes_ = nullptr;
    const BlockSink* sink_ = nullptr;
    QString line_;
    bool lossless_ = true;
};

void writeRecords(Document& doc, const ProjectTables& tables, Writer& w);

} // namespace

// ---- Print flags, hooks, state -------------------------------------------------------------

bool SectionCopyPrintFlags::chosen(int section, int copy) const
{
    if (section < 0 || section >= Sections || copy < 0 || copy > LastCopy)
        return false;
    return flags_[size_t(section + copy * Sections)];
}

bool SectionCopyPrintFlags::setChosen(int section, int copy, bool on)
{
    if (section < 0 || section >= Sections || copy < 0 || copy > LastCopy)
        return false;
    flags_[size_t(section + copy * Sections)] = on;
    return true;
}

SectionCopyPrintFlags& SectionCopyPrintFlag()
{
    static SectionCopyPrintFlags flags;
    return flags;
}

ProjectFileHooks& projectFileHooks()
{
    static ProjectFileHooks hooks;
    return hooks;
}

ProjectFileState& projectFileState()
{
    static ProjectFileState state;
    return state;
}

// ---- Versions -------------------------------------------------------------------------------

FileVersion versionFromText(const QString& value, const DefinitionStore& defs)
{
    FileVersion v;
    const QString code = defs.НайтиВКлассификаторе(value, VersionClassifier, false);
    if (!code.isEmpty()) {
        const int n = frame::readWholeNumber(code).value_or(0);
        if (definitions::isKnownSchemaVersion(n)) {
            v.code = n;
            v.known = true;
            v.migrationCode = n;
            return v;
        }
    }
    const QString trimmed = value.trimmed();
    if (trimmed == Converted20173Text) {
        v.code = 63;
        v.known = v.converted2017 = true;
        v.migrationCode = 20173;
        return v;
    }
    const double digits = frame::DigitsValue(value);
    if (digits == 2017) {
        v.code = 6;
        v.known = v.converted2017 = true;
        v.migrationCode = trimmed == Converted2017Text ? 2017 : 0;
        return v;
    }
    if (digits < 100 && definitions::isKnownSchemaVersion(int(digits))) {
        v.code = int(digits);
        v.known = true;
    }
    return v;
}

QString classifierVersionText(int code, const DefinitionStore& defs)
{
    return defs.НайтиВКлассификатореТекст(QStringLiteral("0") + QString::number(code), VersionClassifier);
}

QString versionText(int code, const DefinitionStore& defs)
{
    const QString text = classifierVersionText(code, defs);
    return text.isEmpty() ? QString::number(code) : text;
}

void applyColumnWidthSetting(Document& doc)
{
    DefinitionStore& defs = doc.definitions();
    const int row = defs.НомерЗакладки(WidthsFieldId);
    if (row < 0 || !doc.Элемент(row).checked())
        defs.ColumnWidthPercent = defs.ColumnWidthDefault;
}

QString plansFolder()
{
    return Files::join(platform::ProgramFolder::path(), frame::PlansFolderName);
}

void showProjectStatus(const QString& text)
{
    call(projectFileHooks().status, text);
}

// ---- Reading and writing --------------------------------------------------------------------

ProjectTables programTables()
{
    return {&SectionCopyPrintFlag(), &document::RasterTable()};
}

FileVersion projectFileVersion(const QString& text, const DefinitionStore& defs)
{
    return versionOfLines(platform::TextCodec::splitLineViews(text), defs);
}

namespace {

template <typename Lines>
ReadOutcome readLines(Document& doc, Lines& lines, const ProjectTables& tables, const QString& programFolder,
                      const std::function<void(const QString&)>& progress)
{
    document::BusyScope busy;
    const bool wasLoading = doc.loading();
    doc.setLoading(true);
    Reader reader(doc, tables, programFolder, progress);
    ReadOutcome out = reader.read(lines);
    doc.setLoading(wasLoading);
    if (out.result == ReadOutcome::Result::Read)
        doc.setModified(out.version.converted2017);
    return out;
}

} // namespace

ReadOutcome readProject(Document& doc, QByteArrayView bytes, const ProjectTables& tables, const QString& programFolder,
                        const std::function<void(const QString&)>& progress)
{
    // Project files are text: a NUL byte says this is something else.
    if (bytes.contains('\0')) {
        ReadOutcome out;
        out.result = ReadOutcome::Result::NotAProjectFile;
        return out;
    }
    EncodedLines<HeldBytes> lines(bytes);
    return readLines(doc, lines, tables, programFolder, progress);
}

ReadOutcome readProjectText(Document& doc, const QString& text, const ProjectTables& tables,
                            const QString& programFolder, const std::function<void(const QString&)>& progress)
{
    TextLines lines(text);
    return readLines(doc, lines, tables, programFolder, progress);
}

QByteArray writeProject(Document& doc, const ProjectTables& tables, bool* lossless)
{
    QByteArray out;
    out.reserve(1 << 16);
    Writer w(out);
    writeRecords(doc, tables, w);
    if (lossless)
        *lossless = w.lossless();
    return out;
}

QString writeProjectText(Document& doc, const ProjectTables& tables)
{
    QString out;
    out.reserve(1 << 16);
    Writer w(out);
    writeRecords(doc, tables, w);
    return out;
}

namespace {

void writeRecords(Document& doc, const ProjectTables& tables, Writer& w)
{
    DefinitionStore& defs = doc.definitions();
    const SectionCopyTables& sections = doc.sectionCopies();
    const int sectionCount = std::min(defs.sectionCount(), SectionCopyTables::MaxSections);

    w.field(ProjectFileMarker).field(QStringLiteral("583")).field(frame::versionText()).end();

    auto highestAdded = [&](int s) {
        int last = 0;
        for (int c = 1; c <= SectionCopyTables::MaxCopies; ++c)
            if (sections.added(s, c))
                last = c;
        return last;
    };
    for (int s = 0; s < sectionCount; ++s) {
        // A section a new project has needs its flag written even without copies: a count of 0
        // would read back as the new project's copy 1.
        const int n = std::max({sections.copyCount(s), highestAdded(s), defs.SectionRequired.value(s) ? 1 : 0});
        w.field(SectionRecordKeyword).field(defs.SectionKeys[s]).field(n);
        for (int c = 1; c <= n; ++c)
            w.field(sections.added(s, c) ? 1 : 0);
        for (int c = 1; c <= n; ++c)
            w.field(tables.printFlags && tables.printFlags->chosen(s, c) ? 1 : 0);
        w.end();
    }

    if (tables.rasters) {
        const QString programFolder = platform::ProgramFolder::path();
        for (int s = 0; s < sectionCount; ++s) {
            for (int c = 1; c <= SectionCopyTables::MaxCopies; ++c) {
                const document::RasterRecord* r = tables.rasters->find(s, c);
                if (!r || !r->Registered || !sections.added(s, c))
                    continue;
                for (const QString& v : document::rasterRecordValues(defs.SectionKeys[s], c, *r, programFolder))
                    w.field(v);
                w.end();
            }
        }
    }

    // The version comes first and always, whether or not its copy is present.
    const int versionRow = defs.НомерЗакладки(VersionFieldId);
    w.field(versionRow >= 0 ? defs.SectionKey[versionRow] : QStringLiteral("Титульный"))
        .field(1)
        .field(VersionFieldId)
        .field(versionText(defs.SchemaVersionCode, defs))
        .end();
    for (int s = 0; s < sectionCount; ++s) {
        const int first = defs.SectionFirstFieldRow[size_t(s)];
        const int end = std::min(defs.SectionFirstFieldRow[size_t(s + 1)], doc.fieldRowCount());
        const QString& key = defs.SectionKeys[s];
        for (int c = 1; c <= SectionCopyTables::MaxCopies; ++c) {
            if (!sections.added(s, c) || !doc.hasCopy(s, c))
                continue;
            const QString copy = QString::number(c);
            for (int row = first; row < end; ++row) {
                if (doc.sectionOfRow(row) != s)
                    continue;
                const QString& kind = defs.FieldKind[row];
                const QString& id = defs.FieldId[row];
                const ElementHandle h = doc.Элемент(document::elementCode(c, row));
                if (!h.isControl())
                    continue;
                auto record = [&](const QString& value) { w.field(key).field(copy).field(id).field(value).end(); };
                if (row == versionRow) {
                    continue;
                } else if (document::isTextKind(kind) || kind == document::kinds::Combo) {
                    const QString text = h.text();
                    if (!text.isEmpty())
                        record(text);
                } else if (kind == document::kinds::Date || kind == document::kinds::Time) {
                    const QDateTime v = h.dateTime();
                    if (v.isValid())
                        record(kind == document::kinds::Date ? v.date().toString(DateFormat)
                                                              : v.time().toString(TimeFormat));
                } else if (kind == document::kinds::CheckYes || kind == document::kinds::CheckNo) {
                    record(h.checked() ? CheckedText : UncheckedText);
                } else if (kind == document::kinds::Table) {
                    const FlexGrid* g = h.grid();
                    const int firstColumn = defs.НомерНачальныйТаблицы(id);
                    if (!g || firstColumn < 0)
                        continue;
                    // The columns of the grid that have a definition.
                    int columns = 0;
                    while (columns + 1 < g->cols() && firstColumn + columns < defs.columnRowCount()
                           && defs.TableId[firstColumn + columns] == id)
                        ++columns;
                    // An empty last row is written as one empty cell, so the table keeps its rows;
                    // not a style cell, which would read back painted.
                    int filler = 1;
                    while (filler < columns && isStyleColumn(defs.ColumnKindCode[firstColumn + filler - 1]))
                        ++filler;
                    const int lastRow = g->rows() - 1;
                    QString tablePrefix;
                    for (const QString& f : {key, copy, id}) {
                        Writer::appendField(tablePrefix, f);
                        tablePrefix += u',';
                    }
                    QString rowPrefix;
                    for (int r = 1; r <= lastRow; ++r) {
                        rowPrefix.resize(0);
                        rowPrefix += tablePrefix;
                        Writer::appendField(rowPrefix, QString::number(r));
                        auto cell = [&](int col, QAnyStringView text) {
                            w.fields(rowPrefix).field(defs.ColumnId[firstColumn + col - 1]).field(text).end();
                        };
                        bool wrote = false;
                        for (int col = 1; col <= columns; ++col) {
                            const QAnyStringView text = g->textView(r, col);
                            if (!text.isEmpty()) {
                                cell(col, text);
                                wrote = true;
                            }
                        }
                        if (r == lastRow && r > 1 && !wrote && columns > 0)
                            cell(filler, QStringView());
                    }
                }
            }
        }
    }
}

} // namespace

// ---- Opening --------------------------------------------------------------------------------

namespace {

// The records of a file that were read but not loaded, one line each. The values a converted
// file could not place go to the migration, which carries them or lists them in its protocol.
QStringList droppedRecords(const ReadOutcome& read)
{
    QStringList out;
    for (int line : read.skippedLines)
        out << QStringLiteral("строка ") + QString::number(line)
                   + QStringLiteral(" файла: в таблице больше строк, чем программа может загрузить");
    if (!read.version.converted2017)
        for (const project::UnplacedValue& v : read.unplaced)
            if (v.fieldId != VersionFieldId)  // read before the copies, wherever it stands
                out << unplacedValueText(v);
    return out;
}

// A project file that another program saved in UTF-8: read so, its first record is a project's.
bool isUtf8Project(QByteArrayView bytes)
{
    if (!platform::TextCodec::isUtf8Text(bytes))
        return false;
    const QString text = platform::TextCodec::decodeText(bytes);
    frame::QuotedFields fields;
    for (QStringView line : platform::TextCodec::splitLineViews(text)) {
        fields.split(line);
        if (!fields.isEmpty())
            return looksLikeProject(fields.views(), true);
    }
    return false;
}

// Whether a file whose first block is `head` may be UTF-8 (isUtf8Project then reads it whole):
// the mark, or the head valid UTF-8 up to its last LF (a break no sequence crosses; a
// Cyrillic letter added makes the test one of validity alone).
bool mayBeUtf8(const QByteArray& head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return true;
    const qsizetype lf = head.lastIndexOf('\n');
    if (lf < 0)
        return true;
    return platform::TextCodec::isCyrillicUtf8(head.left(lf + 1) + "\xD0\x96");
}

QString droppedRecordsMessage(const QString& status, const QStringList& dropped)
{
    constexpr qsizetype Shown = 20;
    QString text = status + QStringLiteral(" При сохранении проекта они не будут записаны:");
    for (qsizetype i = 0; i < std::min(Shown, dropped.size()); ++i)
        text += QStringLiteral("\r\n") + dropped[i];
    if (dropped.size() > Shown)
        text += QStringLiteral("\r\n... и еще ") + QString::number(dropped.size() - Shown) + u'.';
    return text;
}

// What follows a successful read: the version text, the flags, the file name and the hooks.
OpenOutcome finishOpening(Document& doc, OpenOutcome out, const QString& path, OpenMode mode)
{
    platform::Prompts& prompts = platform::prompts();
    const bool converted2017 = out.read.version.converted2017;
    out.opened = true;

    DefinitionStore& defs = doc.definitions();
    auto checked = [&](const QString& id) {
        const int row = defs.НомерЗакладки(id);
        return row >= 0 && doc.Элемент(row).checked();
    };
    applyColumnWidthSetting(doc);
    const int versionRow = defs.НомерЗакладки(VersionFieldId);
    if (versionRow >= 0) {
        const ElementHandle v = doc.Элемент(versionRow);
        static const QStringList texts = {"Версия 02", "Версия 03", "Версия 06"};
        if (!texts.contains(v.text()))
            v.setText(classifierVersionText(defs.SchemaVersionCode, defs));
    }
    doc.setModified(converted2017 || mode == OpenMode::Unnamed);

    ProjectFileState& state = projectFileState();
    state.askForFileName = mode == OpenMode::Unnamed;
    if (mode == OpenMode::Template) {
        state.TextFile = newProjectName(doc);
        state.OpenedProjectPath.clear();
    } else if (mode == OpenMode::Unnamed) {
        state.TextFile = path;
        state.OpenedProjectPath.clear();
    } else {
        const QString folder = Files::parentFolder(path);
        const QString base = Files::baseName(path);
        if (checked(OneFolderFieldId) || (!folder.isEmpty() && isSameFolder(folder, plansFolder())))
            state.TextFile = base;
        else
            state.TextFile = folder.isEmpty() ? base : folder + u'/' + base;
        state.OpenedProjectPath = path;
        if (!folder.isEmpty())
            state.openFolder = folder;
    }
    ProjectFileHooks& hooks = projectFileHooks();
    запомнитьПараметрыXML(doc);
    call(hooks.projectReplaced);
    // Told over the project's pages, once they show it.
    if (!out.read.versionFound)
        prompts.information(QStringLiteral("При открытии в файле не найдено сведений о версии XML-схемы. "
                                           "Выбрана версия \"06\" по умолчанию."));
    if (mode == OpenMode::Project)
        call(hooks.addRecentFile, path);
    // What the reader dropped would vanish at the next save: the user is told what it was.
    const QStringList dropped = droppedRecords(out.read);
    out.status = dropped.isEmpty() ? QStringLiteral("Файл успешно открыт.")
                                   : QStringLiteral("Файл открыт. Не загружено записей: ")
                                         + QString::number(dropped.size()) + u'.';
    showProjectStatus(out.status);
    if (!dropped.isEmpty())
        prompts.warning(droppedRecordsMessage(out.status, dropped));
    if (mode == OpenMode::Project)
        call(hooks.notifyProjectOpened, path);
    if (converted2017)
        MigrateOpenedProject(doc, out.read.version.migrationCode, out.read.unplaced);
    const int code = defs.SchemaVersionCode;
    if (code == 3 || code == 33 || code == 6 || code == 63)
        call(hooks.fillEngineerList);
    call(hooks.refreshSendStatus);
    if (definitions::remindsOfNewVersion(code))
        definitions::PromptNewSchemaVersion();
    return out;
}

} // namespace

OpenOutcome Открыть(Document& doc, const QString& path, bool& converted2017, OpenMode mode)
{
    platform::Prompts& prompts = platform::prompts();
    OpenOutcome out;
    converted2017 = false;
    auto fail = [&](const QString& message, platform::MessageIcon icon = platform::MessageIcon::Warning) {
        out.status = QStringLiteral("Файл не открыт.");
        showProjectStatus(out.status);
        prompts.message(message, icon, platform::MessageButtons::Ok, platform::Answer::Ok, {});
        return out;
    };

    showProjectStatus(QStringLiteral("Открытие файла: ") + path);
    const Files files;
    if (!files.fileExists(path))
        return fail(QStringLiteral("Файл не существует. ") + path);
    if (path.size() < 5)
        return fail(QStringLiteral("Длина имени файла меньше необходимой."));
    if (path.right(4).toUpper() != u'.' + ProjectExtension.toUpper())
        return fail(QStringLiteral("Расширение файла не соответствует необходимому расширению *.") + ProjectExtension
                    + u'.');

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Возникла ошибка при открытии файла: ") + QString::number(int(file.error())) + u' '
                    + file.errorString() + QStringLiteral(" Файл не был открыт."));
    auto readError = [&] {
        return fail(QStringLiteral("Возникла ошибка при открытии файла: ") + QString::number(int(file.error())) + u' '
                    + file.errorString() + QStringLiteral(" Файл не был открыт."));
    };

    // Checked whole before anything changes, so a file that is no project leaves all as it was;
    // then read a block at a time, its bytes never held whole.
    QByteArray head;
    bool nul = false;
    for (;;) {
        const QByteArray block = file.read(FileBlocks::Block);
        if (file.error() != QFileDevice::NoError)
            return readError();
        if (block.isEmpty())
            break;
        nul = nul || block.contains('\0');
        if (head.isEmpty())
            head = block;
    }
    if (nul)
        return fail(QStringLiteral("Файл не является файлом технического плана. ") + path);
    bool utf8 = false;
    if (file.size() <= head.size()) {
        utf8 = isUtf8Project(head);
    } else if (mayBeUtf8(head)) {
        const QByteArray bytes = file.seek(0) ? file.readAll() : QByteArray();
        if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
            return readError();
        utf8 = isUtf8Project(bytes);
    }
    if (utf8)
        return fail(QStringLiteral("Файл записан в кодировке UTF-8, а файл технического плана должен быть в кодировке "
                                   "Windows-1251. Сохраните файл в кодировке Windows-1251 и откройте его снова. ")
                    + path);
    EncodedLines<FileBlocks> lines(file);
    out.read = readLines(doc, lines, programTables(), platform::ProgramFolder::path(),
                         [](const QString& t) { showProjectStatus(t); });
    if (lines.source().failed())
        return readError();
    if (out.read.result == ReadOutcome::Result::NotAProjectFile)
        return fail(QStringLiteral("Файл не является файлом технического плана. ") + path);
    converted2017 = out.read.version.converted2017;
    return finishOpening(doc, out, path, mode);
}

OpenOutcome Открыть(const QString& path, bool& converted2017, OpenMode mode)
{
    return Открыть(document::document(), path, converted2017, mode);
}

OpenOutcome AdoptProject(Document& doc, Document& made, const QString& name)
{
    // The project file's own form carries every value, copy and table row of the project; its
    // reader then replaces the open project as opening that file would.
    OpenOutcome out;
    out.read =
        readProjectText(doc, writeProjectText(made, ProjectTables{}), programTables(), platform::ProgramFolder::path());
    if (out.read.result == ReadOutcome::Result::NotAProjectFile)
        return out;
    doc.calculatedValues() = made.calculatedValues();
    return finishOpening(doc, out, name, OpenMode::Unnamed);
}

QString ProjectDialogStartFolder()
{
    ProjectFileState& state = projectFileState();
    const Files files;
    if (!files.folderExists(state.openFolder))
        state.openFolder = files.folderExists(plansFolder()) ? plansFolder() : platform::ProgramFolder::path();
    return state.openFolder;
}

void ShowOpenDialog()
{
    ProjectFileHooks& hooks = projectFileHooks();
    if (hooks.askToSave && hooks.askToSave() == 2)
        return;
    showProjectStatus(QStringLiteral("Выберите файл для открытия..."));
    ProjectFileState& state = projectFileState();
    platform::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.startFolder = ProjectDialogStartFolder();
    request.filters = {QStringLiteral("Dovadev evevedize (*.kvx *.KVX)"),
                       QStringLiteral("Dovadev evevedize XML-файл (*.xml *.XML)"), QStringLiteral("Все файлы (*)")};
    const std::optional<QString> chosen = platform::prompts().openFile(request);
    if (!chosen)
        return;
    const QString name = chosen->trimmed();
    if (!Files::parentFolder(name).isEmpty())
        state.openFolder = Files::parentFolder(name);
    if (name.isEmpty()) {
        showProjectStatus(QStringLiteral("Файл не был выбран."));
        platform::prompts().warning(QStringLiteral("Файл не был выбран."));
        return;
    }
    if (Files::extension(name).trimmed().toUpper() == QLatin1String("XML")) {
        if (hooks.openTechnicalPlanXml)
            hooks.openTechnicalPlanXml(name);
        else
            frame::reportNotAvailable(QStringLiteral("Открыть XML-файл технического плана"));
        return;
    }
    bool converted = false;
    Открыть(name, converted);
}

// ---- Saving ---------------------------------------------------------------------------------

QString backupPath(const QString& path)
{
    const QString folder = Files::parentFolder(path);
    const QString name = Files::fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString bak = dot < 0 ? name + QStringLiteral("_bak") : name.left(dot) + QStringLiteral("_bak") + name.mid(dot);
    return folder.isEmpty() ? bak : folder + u'/' + bak;
}

SaveOutcome SaveProject(Document& doc, const QString& path)
{
    SaveOutcome out;
    out.path = path;
    showProjectStatus(QStringLiteral("Сохранение файла: ") + path);
    bool lossless = true;
    const Files files;
    const QString folder = Files::parentFolder(path);
    if (!folder.isEmpty() && !files.folderExists(folder))
        files.createFolder(folder);
    const ProjectTables tables = programTables();
    const auto produce = [&](const Files::BlockWrite& write) {
        QByteArray block;
        Writer w(block, &write);
        writeRecords(doc, tables, w);
        w.flush();
        lossless = w.lossless();
    };
    // A project holds the customers' and the engineer's personal data.
    if (!files.writeBlocksAtomically(path, produce, backupPath(path), &out.error, platform::FileAccess::OwnerOnly)) {
        out.status = QStringLiteral("Файл не сохранен.");
        showProjectStatus(out.status);
        platform::prompts().warning(QStringLiteral("Не удалось сохранить файл ") + path + QStringLiteral(". Ошибка: ")
                                    + out.error + QStringLiteral(". Прежний файл не изменен."));
        return out;
    }
    out.saved = true;
    doc.setModified(false);
    projectFileState().OpenedProjectPath = path;
    projectFileState().askForFileName = false;
    call(projectFileHooks().projectSaved, path);
    call(projectFileHooks().saveUserLists);
    out.status = QStringLiteral("Файл успешно сохранен.");
    showProjectStatus(out.status);
    if (!lossless)
        platform::prompts().warning(QStringLiteral("Файл сохранен, но некоторые символы не поддерживаются "
                                                   "кодировкой файла и записаны знаком \"?\"."));
    return out;
}

SaveOutcome SaveProject(const QString& path)
{
    return SaveProject(document::document(), path);
}

QString projectFilePath(Document& doc)
{
    const ProjectFileState& state = projectFileState();
    const QString name = state.TextFile.trimmed();
    if (name.isEmpty())
        return {};
    const QString withExtension = name + u'.' + ProjectExtension;
    if (!Files::parentFolder(name).isEmpty())
        return Files::fromStoredPath(withExtension);
    // A bare name: the file it was opened from, else the plan's own folder, else the plans folder.
    if (!state.OpenedProjectPath.isEmpty() && Files::baseName(state.OpenedProjectPath) == name)
        return state.OpenedProjectPath;
    DefinitionStore& defs = doc.definitions();
    const int oneFolder = defs.НомерЗакладки(OneFolderFieldId);
    const int planFolder = defs.НомерЗакладки(frame::PlanFolderFieldId);
    if (oneFolder >= 0 && doc.Элемент(oneFolder).checked() && planFolder >= 0) {
        const QString folder = doc.Элемент(planFolder).text().trimmed();
        if (!folder.isEmpty())
            return Files::join(Files::fromStoredPath(folder), withExtension);
    }
    return Files::join(plansFolder(), withExtension);
}

SaveOutcome SaveCurrentProject()
{
    Document& doc = document::document();
    const QString path = projectFilePath(doc);
    if (path.isEmpty()) {
        SaveOutcome out;
        out.status = QStringLiteral("Файл не сохранен.");
        out.error = QStringLiteral("не задано имя файла");
        showProjectStatus(out.status);
        return out;
    }
    return SaveProject(doc, path);
}

void SaveBeforeOutput(Document& doc)
{
    const int row = doc.definitions().НомерЗакладки(AutoSaveFieldId);
    if (!doc.modified() || row < 0 || !doc.Элемент(row).checked())
        return;
    if (!frame::runCommand(QStringLiteral("Save")))
        SaveCurrentProject();
}

} // namespace kvx::project
