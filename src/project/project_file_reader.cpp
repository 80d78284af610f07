// Reading a project file: its records split and placed in the document, the version first.
#include "project/project_file.h"
#include "project/project_file_io.h"
#include "project/project_file_lines.h"

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/document.h"
#include "document/grid_utilities.h"
#include "document/raster_record.h"
#include "document/section_keys.h"
#include "frame/numbers.h"
#include "frame/stored_text.h"
#include "frame/style_vocabularies.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/text_codec.h"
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
#include <unordered_set>

namespace kvx::project {

using namespace file_io;
using namespace file_lines;
using definitions::DefinitionStore;
using document::Document;
using document::ElementHandle;
using document::FlexGrid;
using document::SectionCopyTables;
using platform::Files;

namespace {

const QString PersonTableId = QStringLiteral("ФизЛицо");
const QString OrganisationTableId = QStringLiteral("ЮрЛицо");

// The old declaration fields that are now columns of row 1 of these two tables.
const QSet<QString>& personColumns()
{
    static const QSet<QString> ids = {"ДФЛФамилия",    "ДФЛИмя",     "ДФЛОтчество",     "ДФЛДокумент",
                                      "ДФЛВыдан",      "ДФЛИндекс",  "ДФЛАдресСубъект", "ДФЛАдресГород",
                                      "ДФЛАдресРайон", "ДФЛАдресНП", "ДФЛАдресУлица",   "ДФЛАдресДом",
                                      "ДФЛАдресКорп",  "ДФЛАдресКв", "ДФЛАдресMail"};
    return ids;
}

const QSet<QString>& organisationColumns()
{
    static const QSet<QString> ids = {
        "ДЮЛИмя",     "ДЮЛОГРН",       "ДЮЛДата",     "ДЮЛИНН",          "ДЮЛСтрана",     "ДЮЛДатаРег",
        "ДЮЛРН",      "ДЮЛИндекс",     "ДЮЛАдрес",    "ДЮЛАдресСубъект", "ДЮЛАдресГород", "ДЮЛАдресРайон",
        "ДЮЛАдресНП", "ДЮЛАдресУлица", "ДЮЛАдресДом", "ДЮЛАдресКорп",    "ДЮЛАдресMail"};
    return ids;
}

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

QStringView fieldAt(Fields f, qsizetype i)
{
    return i >= 0 && size_t(i) < f.size() ? f[size_t(i)] : QStringView();
}

QStringList toStringList(Fields f)
{
    // A section record's copy flags, hundreds of them, share two texts.
    static const QString one = QStringLiteral("1");
    static const QString zero = QStringLiteral("0");
    QStringList out;
    out.reserve(qsizetype(f.size()));
    for (QStringView v : f)
        out.append(v == one ? one : v == zero ? zero : v.toString());
    return out;
}

// The kind of a line by its first field, without splitting the rest of it.
RecordKind lineKind(QStringView line)
{
    const qsizetype open = line.indexOf(u'"');
    if (open < 0)
        return RecordKind::Field; // no fields: the caller finds none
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

// The mark a line break is stored as, which DecodeStoredField makes a break again.
const QString& breakMark()
{
    static const QString mark = frame::EncodeStoredText(QStringLiteral("\n"));
    return mark;
}

// Where the mark first stands in a text from `from` on, -1 nowhere: a Horspool search, since
// record texts are long XML with many a '<' and few marks.
qsizetype breakMarkIn(QStringView text, qsizetype from)
{
    const QStringView mark = breakMark();
    const qsizetype k = mark.size();
    // How far the mark moves on by the text's character under its last one.
    static const std::array<qsizetype, 128> shifts = [&] {
        std::array<qsizetype, 128> by;
        by.fill(k);
        for (qsizetype j = 0; j + 1 < k; ++j)
            if (mark[j].unicode() < 128)
                by[mark[j].unicode()] = k - 1 - j;
        return by;
    }();
    static const bool wide = std::any_of(mark.begin(), mark.end(), [](QChar c) { return c.unicode() >= 128; });
    const char16_t* const m = mark.utf16();
    const char16_t* const t = text.utf16();
    for (qsizetype i = from; i + k <= text.size();) {
        const char16_t last = t[i + k - 1];
        if (last == m[k - 1] && std::equal(m, m + k - 1, t + i))
            return i;
        i += last < 128 ? shifts[last] : wide ? 1 : k;
    }
    return -1;
}

// Whether a long text holds a character below 256: its bytes looked through by memchr, each
// byte found checked for being the character's.
bool holdsSmall(QStringView text, char16_t c)
{
    const char* const bytes = reinterpret_cast<const char*>(text.utf16());
    const size_t size = 2 * size_t(text.size());
    for (size_t at = 0; at < size;) {
        const void* found = std::memchr(bytes + at, char(c), size - at);
        if (!found)
            return false;
        at = size_t(static_cast<const char*>(found) - bytes);
        if (text[qsizetype(at / 2)] == c)
            return true;
        ++at;
    }
    return false;
}

// A value as the split of its field and DecodeStoredField leave it when it holds no line
// break: each mark made CR LF, the value itself when it holds none; nothing when it holds a
// break.
std::optional<QString> decodedPlain(const QString& value)
{
    static const QString lineBreak = frame::DecodeStoredField(breakMark());
    const QStringView v = value;
    if (holdsSmall(v, u'\n') || holdsSmall(v, u'\r'))
        return std::nullopt;
    qsizetype at = breakMarkIn(v, 0);
    if (at < 0)
        return value;
    QString out;
    out.reserve(v.size());
    qsizetype from = 0;
    for (; at >= 0; at = breakMarkIn(v, from)) {
        out.append(v.sliced(from, at - from));
        out.append(lineBreak);
        from = at + breakMark().size();
    }
    out.append(v.sliced(from));
    return out;
}

// A line: whether it is empty, holds anything but blanks, its kind and its fields.
bool isEmptyLine(QStringView line)
{
    return line.isEmpty();
}
bool holdsText(QStringView line)
{
    return !line.trimmed().isEmpty();
}
RecordKind kindOfLine(QStringView line)
{
    return lineKind(line);
}
Fields fieldsOf(frame::QuotedFields& split, QStringView line)
{
    split.split(line);
    return split.views();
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
    {}

    template <typename Lines>
    ReadOutcome read(Lines& lines);
    // The project of `made` read as read() reads the lines writeProjectText(made, madeTables)
    // would give, from the records walkProjectRecords hands over.
    ReadOutcome adopt(Document& made, const ProjectTables& madeTables);

private:
    // Each false for a record too damaged to apply (too few fields, a number that is none).
    bool applySection(Fields f);
    bool applyRaster(Fields f);
    bool applyField(int line, Fields f);
    bool applyCell(int line, Fields f, int row, int copy);
    // The line without its control characters: the line itself when it has none, else a text
    // held until the next call; `dropped` says how many. `lines` tells whether it has any.
    template <typename Lines>
    QStringView withoutControls(const Lines& lines, QStringView line, int& dropped)
    {
        dropped = 0;
        if (!lines.holdsDroppedControl(line)) [[likely]]
            return line;
        return cleanedLine(line, dropped);
    }
    [[gnu::noinline]] QStringView cleanedLine(QStringView line, int& dropped)
    {
        cleaned_ = line.toString();
        dropped = frame::dropControlCharacters(cleaned_);
        return cleaned_;
    }
    void applyCellStyle(FlexGrid& grid, int cellRow, int c, int row, const QString& text);
    // The version taken and the previous project dropped.
    void beginProject(FileVersion found);
    // From the first field record of a walk on: the version, the previous project dropped, the
    // section and raster records held so far applied and the copies built.
    void startFields(Fields versionRecord);
    // Whether a record of that key and id goes to the field row its id names, as applyField
    // takes it: a field's record, not one of the declarant's that go to their tables.
    static bool goesToItsRow(const QString& key, const QString& id)
    {
        const QStringView k = key;
        return kindOf(Fields(&k, 1)) == RecordKind::Field
               && !(key == document::sections::Declaration
                    && (personColumns().contains(id) || organisationColumns().contains(id)));
    }
    void adoptRecord(Fields f);
    void adoptField(const file_io::FieldRecord& r);
    void adoptTable(const file_io::TableRecords& t);
    bool takeTable(const file_io::TableRecords& t, int row, FlexGrid& grid);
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
            for (int j = defs_.НомерНачальныйТаблицы(table);
                 j >= 0 && j < defs_.columnRowCount() && defs_.TableId[j].compare(table, Qt::CaseInsensitive) == 0; ++j)
                ids.push_back(defs_.ColumnId[j]);
            it = columns_.emplace(row, std::move(ids)).first;
        }
        const std::vector<QString>& ids = it->second;
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == columnId)
                return int(i) + 1;
        return 0;
    }
    // How applyField places a value in a field row, by the row's kind, read once per row.
    enum class Placed { Text, Combo, DateTime, Check, Table, Nothing };
    Placed placedKind(int row)
    {
        if (placed_.empty()) {
            placed_.resize(size_t(defs_.fieldRowCount()));
            for (int i = 0; i < defs_.fieldRowCount(); ++i) {
                const QString& kind = defs_.FieldKind[i];
                placed_[size_t(i)] = isTable(i)                                                       ? Placed::Table
                                     : document::isTextKind(kind)                                     ? Placed::Text
                                     : kind == document::kinds::Combo                                 ? Placed::Combo
                                     : kind == document::kinds::Date || kind == document::kinds::Time ? Placed::DateTime
                                     : kind == document::kinds::CheckYes || kind == document::kinds::CheckNo
                                         ? Placed::Check
                                         : Placed::Nothing;
            }
        }
        return placed_[size_t(row)];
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
    std::vector<Placed> placed_;
    std::unordered_map<int, std::vector<QString>> columns_;
    QString cleaned_;
    QString lastId_;
    int lastRow_ = -1;
    ReadOutcome outcome_;
    // A walk of another project's records: the records so far (the line of the next), the
    // section and raster records before the first field record, the grids records wrote into.
    int line_ = 0;
    bool started_ = false;
    std::vector<QStringList> held_;
    std::unordered_set<const FlexGrid*> written_;
    // By the other project's field row: the row a record of it goes to when applyField would
    // put its value into a field of that row (any other is -1), -2 until looked up.
    std::vector<int> adoptedRows_;
    // The same for the other project's table rows; and by them, how many of a table's first
    // columns its records name as they stand.
    std::vector<int> adoptedTables_;
    std::vector<int> agreedColumns_;
};

template <typename Lines>
ReadOutcome Reader::read(Lines& lines)
{
    ReadOutcome& out = outcome_;

    // The first record tells a project file; a NUL before it, a file that is no text (a binary
    // or a UTF-16 one). Empty lines are passed over everywhere: one stray empty line must not
    // drop the rest of the file.
    bool anyText = false;
    bool binary = false;
    frame::QuotedFields fields;
    Fields first;
    lines.each([&](size_t, auto raw) {
        if (isEmptyLine(raw))
            return true;
        binary = binary || raw.contains(QChar(0));
        int dropped = 0;
        const QStringView line = withoutControls(lines, raw, dropped);
        anyText = anyText || holdsText(line);
        first = fieldsOf(fields, line);
        return first.empty();
    });
    if (binary || !looksLikeProject(first, anyText)) {
        out.result = ReadOutcome::Result::NotAProjectFile;
        return out;
    }
    // The project will be replaced: what shows it lets go now, not while questions are asked.
    tell(&ProjectObserver::releasing);

    // The version first: the first version record, passing over the header and section and
    // raster records.
    beginProject(lines.version(defs_));

    // A line's control characters are dropped, and it is told, where the record is read: the
    // section and raster records here, the others in the main pass.
    auto cleaned = [&](int line, int dropped) {
        if (dropped > 0)
            out.cleanedLines.append({line, dropped});
    };
    // Every section record before any page is built, wherever it stands in the file.
    lines.eachPossibleRecord([&](size_t i, auto raw) {
        int dropped = 0;
        const QStringView line = withoutControls(lines, raw, dropped);
        const RecordKind k = kindOfLine(line);
        if (k == RecordKind::Section || k == RecordKind::Raster) {
            cleaned(int(i + 1), dropped);
            const Fields f = fieldsOf(fields, line);
            if (fields.openAtEnd() || !(k == RecordKind::Section ? applySection(f) : applyRaster(f)))
                out.damagedLines.append(int(i + 1));
        }
        return true;
    });
    doc_.buildCopies();
    project::SetTableColumnsByVersion(doc_, false);

    step_ = int(std::max<qsizetype>(1, lines.breaks() / 50));
    lines.each([&](size_t i, auto raw) {
        reportProgress(int(i + 1));
        if (isEmptyLine(raw))
            return true;
        int dropped = 0;
        const QStringView line = withoutControls(lines, raw, dropped);
        if (kindOfLine(line) != RecordKind::Field)
            return true;
        cleaned(int(i + 1), dropped);
        const Fields f = fieldsOf(fields, line);
        // A line of text that holds no whole record is passed over, and told.
        if (f.empty() ? holdsText(line) : fields.openAtEnd() || !applyField(int(i + 1), f))
            out.damagedLines.append(int(i + 1));
        return true;
    });
    std::sort(out.cleanedLines.begin(), out.cleanedLines.end());
    std::sort(out.damagedLines.begin(), out.damagedLines.end());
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
    progress_(QStringLiteral("Открытие файла: ") + QString::number(2 * p) + QStringLiteral("% ") + QString(p, u':')
              + QString(50 - p, u'.'));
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

bool Reader::applySection(Fields f)
{
    const std::optional<int> count = wholeNumber(fieldAt(f, 2));
    if (!count)
        return false;
    const int s = defs_.НомерРаздела(fieldAt(f, 1).toString());
    if (!SectionCopyTables::isSection(s) || s >= defs_.sectionCount())
        return true; // a section of another version
    const qint64 n = std::max(0, *count);
    SectionCopyTables& sections = doc_.sectionCopies();
    // A later record of the section replaces an earlier one whole: no copy it does not name
    // stays added or chosen from the earlier.
    for (int c = 1; c <= SectionCopyTables::MaxCopies; ++c) {
        sections.setAdded(s, c, false);
        if (tables_.printFlags)
            tables_.printFlags->setChosen(s, c, false);
    }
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
    if (version_.converted2017 && code >= 6 && code != 33 && s == defs_.НомерРаздела(document::sections::Contents)) {
        const int a = defs_.НомерРаздела(document::sections::Appendix);
        if (SectionCopyTables::isSection(a) && a < defs_.sectionCount()) {
            sections.setCopyCount(a, std::max(1, sections.copyCount(a)));
            sections.setAdded(a, 1, true);
        }
    }
    return true;
}

bool Reader::applyRaster(Fields f)
{
    const std::optional<document::RasterLine> line = document::parseRasterRecord(toStringList(f), programFolder_);
    if (!line)
        return false;
    const int s = defs_.НомерРаздела(line->sectionKey);
    if (s < 0 || s >= defs_.sectionCount() || !tables_.rasters)
        return true;
    if (document::RasterRecord* target = tables_.rasters->find(s, line->copy))
        *target = line->record;
    return true;
}

bool Reader::applyField(int line, Fields f)
{
    if (f.size() < 3)
        return false;
    std::array<QStringView, 6> asCell;
    if (f[0] == document::sections::Declaration) {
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
        return true;
    }
    const std::optional<int> copy = wholeNumber(f[1]);
    if (!copy)
        return false;
    const int s = doc_.sectionOfRow(row);
    if (!SectionCopyTables::isCopy(*copy) || !doc_.sectionCopies().added(s, *copy) || !doc_.hasCopy(s, *copy)) {
        unplaced(f, project::UnplacedValue::Why::NoCopy);
        return true;
    }
    const QString& kind = defs_.FieldKind[row];
    if (isTable(row))
        return applyCell(line, f, row, *copy);
    if (f.size() < 4)
        return false;
    const ElementHandle h = doc_.Элемент(document::elementCode(*copy, row));
    if (document::isTextKind(kind)) {
        QString value = frame::DecodeStoredField(f[3]);
        if (row == versionRow_ && version_.converted2017)
            value = versionText(defs_.SchemaVersionCode, defs_);
        h.setText(value);
    } else if (kind == document::kinds::Combo) {
        h.setText(frame::DecodeStoredField(f[3]));
    } else if (kind == document::kinds::Date || kind == document::kinds::Time) {
        h.setText(f[3].toString()); // a text that is no date or time leaves the field as built
    } else if (kind == document::kinds::CheckYes || kind == document::kinds::CheckNo) {
        h.setChecked(f[3].toString().toUpper() == CheckedText.toUpper());
    }
    return true;
}

bool Reader::applyCell(int line, Fields f, int row, int copy)
{
    if (f.size() < 5)
        return false;
    FlexGrid* grid = doc_.Элемент(document::elementCode(copy, row)).grid();
    const std::optional<int> cellRow = wholeNumber(f[3]);
    if (!cellRow || *cellRow < 0)
        return false;
    if (!grid)
        return true;
    const int c = columnOf(row, f[4]);
    if (c <= 0) {
        unplaced(f, project::UnplacedValue::Why::NoColumn);
        return true;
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
            return true;
        }
        unwritten_ += unwritten;
        grid->setRows(*cellRow + 1); // numbered once all records are in
    }
    const QString text = fieldAt(f, 5).toString();
    if (started_)
        written_.insert(grid);
    grid->setTextMatrix(*cellRow, c, text);
    applyCellStyle(*grid, *cellRow, c, row, text);
    return true;
}

// A cell of a style column shows what its text names.
void Reader::applyCellStyle(FlexGrid& grid, int cellRow, int c, int row, const QString& text)
{
    const int first = defs_.TableFirstColumnRow.value(row, -1);
    const int columnRow = first + c - 1;
    if (first < 0 || columnRow >= defs_.columnRowCount())
        return;
    const int k = columnKind(columnRow);
    if (k == int(frame::StyleImageList::PointSymbols) || k == int(frame::StyleImageList::LineStyles)) {
        const int picture = k == 1 ? frame::pointSymbolPicture(text) : frame::lineStylePicture(text);
        if (picture > 0) {
            grid.setPicture(cellRow, c, {k, picture});
            grid.setPictureAlignment(cellRow, c, document::PictureAlignRightCentre);
        }
    } else if (k == 3) {
        quint32 back = quint32(frame::ColorFromName(text));
        if (back == 0)
            back = 1; // 0 is the grid's own background
        grid.setBackColor(cellRow, c, back);
        grid.setForeColor(cellRow, c, quint32(frame::ContrastColor(qint32(back))));
    }
}

ReadOutcome Reader::adopt(Document& made, const ProjectTables& madeTables)
{
    // The first record is the header: a project's. The writer writes the section and raster
    // records next, then the version record, then every field and table.
    tell(&ProjectObserver::releasing);
    file_io::RecordSinks sinks;
    sinks.record = [&](Fields f) { adoptRecord(f); };
    sinks.table = [&](const file_io::TableRecords& t) { adoptTable(t); };
    sinks.field = [&](const file_io::FieldRecord& r) { adoptField(r); };
    file_io::walkProjectRecords(made, madeTables, sinks);
    if (!started_)
        startFields({});
    document::RenumberAllGrids(doc_);
    return outcome_;
}

void Reader::adoptRecord(Fields f)
{
    ++line_;
    if (f.empty())
        return;
    const RecordKind kind = kindOf(f);
    if (!started_) {
        if (kind != RecordKind::Field) {
            if (kind == RecordKind::Section || kind == RecordKind::Raster)
                held_.push_back(toStringList(f));
            return;
        }
        startFields(f);
    }
    if (kind == RecordKind::Field)
        applyField(line_, f);
}

// The project read is of the version found (06 when none is); from here on the previous one
// is gone.
void Reader::beginProject(FileVersion found)
{
    outcome_.versionFound = found.known;
    version_ = found.known ? found : FileVersion{};
    outcome_.version = version_;
    if (version_.code != defs_.SchemaVersionCode) {
        defs_.applySchemaVersion(version_.code);
        tell(&ProjectObserver::versionApplied, version_.code);
    }
    doc_.unload();
    if (tables_.printFlags)
        tables_.printFlags->clear();
    if (tables_.rasters)
        tables_.rasters->clear();
    versionRow_ = defs_.НомерЗакладки(VersionFieldId);
}

void Reader::startFields(Fields versionRecord)
{
    started_ = true;
    beginProject(versionRecord.size() >= 3 && versionRecord[2] == VersionFieldId
                     ? versionFromText(frame::DecodeStoredField(fieldAt(versionRecord, 3)), defs_)
                     : version_);
    for (const QStringList& record : held_) {
        const std::vector<QStringView> views(record.cbegin(), record.cend());
        if (kindOf(views) == RecordKind::Section)
            applySection(views);
        else
            applyRaster(views);
    }
    held_.clear();
    doc_.buildCopies();
    project::SetTableColumnsByVersion(doc_, false);
}

// A field's record, placed as applyField places the fields the split of its line gives: its
// row looked up once for all the copies, its value taken as it stands where neither the split
// nor the decoding would change it.
void Reader::adoptField(const file_io::FieldRecord& r)
{
    const QString& v = r.value;
    auto general = [&] {
        const QString split = file_io::splitFieldOf(v);
        adoptRecord(std::array<QStringView, 4>{r.key, r.copy, r.id, split});
    };
    if (!started_)
        return general();
    if (adoptedRows_.size() <= size_t(r.row))
        adoptedRows_.resize(size_t(r.row) + 1, -2);
    int& row = adoptedRows_[size_t(r.row)];
    if (row == -2) {
        row = goesToItsRow(r.key, r.id) ? defs_.НомерЗакладки(r.id) : -1;
        if (row < 0 || row >= doc_.fieldRowCount() || placedKind(row) == Placed::Table)
            row = -1;
    }
    const int c = r.copyNumber; // its copy field, read
    if (row < 0 || !SectionCopyTables::isCopy(c) || !doc_.sectionCopies().added(doc_.sectionOfRow(row), c)
        || !doc_.hasCopy(doc_.sectionOfRow(row), c))
        return general();
    ++line_;
    const ElementHandle h = doc_.Элемент(document::elementCode(c, row));
    auto decoded = [&] {
        if (std::optional<QString> d = decodedPlain(v))
            return *std::move(d);
        return frame::DecodeStoredField(QStringView(file_io::splitFieldOf(v)));
    };
    switch (placedKind(row)) {
    case Placed::Text:
        h.setText(row == versionRow_ && version_.converted2017 ? versionText(defs_.SchemaVersionCode, defs_)
                                                               : decoded());
        break;
    case Placed::Combo: h.setText(decoded()); break;
    case Placed::DateTime: h.setText(file_io::splitFieldOf(v)); break;
    case Placed::Check:
        h.setChecked(v == CheckedText
                     || (v != UncheckedText && file_io::splitFieldOf(v).toUpper() == CheckedText.toUpper()));
        break;
    case Placed::Table:
    case Placed::Nothing: break;
    }
}

// The records of a table, each as applyCell would place it; the rows' texts taken whole from
// the other project's grid when every record would go where it stands there.
void Reader::adoptTable(const file_io::TableRecords& t)
{
    if (!started_)
        startFields({});
    // The table's row, looked up once for all its copies; -1 for one whose records go where
    // no table of a field row is, or are not field records.
    if (adoptedTables_.size() <= size_t(t.row))
        adoptedTables_.resize(size_t(t.row) + 1, -2);
    int& row = adoptedTables_[size_t(t.row)];
    if (row == -2) {
        row = goesToItsRow(t.key, t.id) ? defs_.НомерЗакладки(t.id) : -1;
        if (row >= doc_.fieldRowCount() || (row >= 0 && !isTable(row)))
            row = -1;
    }
    const std::optional<int> copy = wholeNumber(t.copy);
    FlexGrid* grid = nullptr;
    if (row >= 0 && copy && SectionCopyTables::isCopy(*copy)) {
        const int s = doc_.sectionOfRow(row);
        if (doc_.sectionCopies().added(s, *copy) && doc_.hasCopy(s, *copy))
            grid = doc_.Элемент(document::elementCode(*copy, row)).grid();
    }
    if (grid && takeTable(t, row, *grid))
        return;
    std::array<QStringView, 6> record{t.key, t.copy, t.id};
    auto cell = [&](int r, int c, const QString& text) {
        const QString number = QString::number(r);
        const QString value = file_io::splitFieldOf(text);
        record[3] = number;
        record[4] = t.defs.ColumnId[t.firstColumn + c - 1];
        record[5] = value;
        adoptRecord(record);
    };
    for (int r = 1; r <= t.lastRow; ++r) {
        bool wrote = false;
        for (int c = 1; c <= t.columns; ++c)
            if (const QString text = t.grid.textMatrix(r, c); !text.isEmpty()) {
                cell(r, c, text);
                wrote = true;
            }
        if (r == t.lastRow && r > 1 && !wrote && t.columns > 0)
            cell(r, t.filler, QString());
    }
}

// The table's records placed at once, when each would go to the row and column it names in
// a grid no record has written into yet and none would be dropped: the rows' texts moved
// from the other grid, then set as the records would leave them (a line break as the split
// gives it, no text where no record is, row numbers as the new grid has them) and the style
// columns shown. False, with nothing changed, otherwise; true at once for a table of no records.
bool Reader::takeTable(const file_io::TableRecords& t, int row, FlexGrid& grid)
{
    FlexGrid& from = t.grid;
    // What the records are: their count, the last column and rows, the rows none fills.
    qsizetype records = 0;
    int lastColumn = 0;
    int fillerRow = 0; // the row of the one empty record, if any
    int rows = grid.rows();
    qint64 unwritten = 0;
    // A text with a line break (column 0's, looked at with the others, only costs the setting
    // of the texts as they are), or past the defined columns.
    bool broken = false;
    for (int r = 1; r <= t.lastRow; ++r) {
        bool wrote = false;
        const int last = from.lastTextColumn(r);
        if (const int filled = from.filledCells(r, 1, t.columns); filled > 0) {
            records += filled;
            wrote = true;
            int c = std::min(t.columns, last); // the last record's column
            while (from.textView(r, c).isEmpty())
                --c;
            lastColumn = std::max(lastColumn, c);
        }
        broken = broken || last > t.columns || from.textsHoldLineBreak(r);
        if (!wrote && r == t.lastRow && r > 1 && t.columns > 0) {
            ++records;
            wrote = true;
            fillerRow = r;
            lastColumn = std::max(lastColumn, t.filler);
        }
        if (wrote && rows < r + 1) {
            if (r >= FlexGrid::MaxRows || unwritten_ + unwritten + (r - rows) > MaxUnwrittenRows)
                return false;
            unwritten += r - rows;
            rows = r + 1;
        }
    }
    if (records == 0)
        return true;
    if (written_.contains(&grid) || grid.rows() != 2 || grid.lastTextColumn(1) > 0)
        return false;
    // The columns' ids name the columns they stand in, checked once for all the copies.
    if (agreedColumns_.size() <= size_t(t.row))
        agreedColumns_.resize(size_t(t.row) + 1, 0);
    for (int& agreed = agreedColumns_[size_t(t.row)]; agreed < t.columns; ++agreed)
        if (columnOf(row, t.defs.ColumnId[t.firstColumn + agreed]) != agreed + 1)
            return false;
    if (lastColumn >= grid.cols()) {
        const int shown = grid.cols();
        grid.setCols(lastColumn + 1);
        for (int col = shown; col <= lastColumn; ++col)
            grid.setColWidth(col, 0);
    }
    const QString firstNumber = grid.textMatrix(1, 0);
    grid.takeRowTexts(from);
    unwritten_ += unwritten;
    line_ += int(records);
    written_.insert(&grid);
    for (int r = 1; r <= t.lastRow; ++r) {
        if (const QString number = r == 1 ? firstNumber : QString(); grid.textView(r, 0) != number)
            grid.setTextMatrix(r, 0, number);
        if (!broken)
            continue;
        for (int c = 1; c < grid.cols(); ++c) {
            const QString text = grid.textMatrix(r, c);
            const QString placed = c <= t.columns ? file_io::splitFieldOf(text) : QString();
            if (placed != text)
                grid.setTextMatrix(r, c, placed);
        }
    }
    // The style columns, for every record of theirs.
    const int first = defs_.TableFirstColumnRow.value(row, -1);
    for (int c = 1; c <= std::min(t.columns, grid.cols() - 1); ++c) {
        const int columnRow = first + c - 1;
        if (first < 0 || columnRow >= defs_.columnRowCount())
            break;
        const int k = columnKind(columnRow);
        if (k != int(frame::StyleImageList::PointSymbols) && k != int(frame::StyleImageList::LineStyles) && k != 3)
            continue;
        for (int r = 1; r <= t.lastRow; ++r)
            if (!grid.textView(r, c).isEmpty() || (r == fillerRow && c == t.filler))
                applyCellStyle(grid, r, c, row, grid.textMatrix(r, c));
    }
    return true;
}
} // namespace

namespace {

// The reader's run on the document: loading, busy, the modified flag after.
template <typename Read>
ReadOutcome readWith(Document& doc, const ProjectTables& tables, const QString& programFolder,
                     const std::function<void(const QString&)>& progress, Read&& read)
{
    document::BusyScope busy;
    const bool wasLoading = doc.loading();
    doc.setLoading(true);
    Reader reader(doc, tables, programFolder, progress);
    ReadOutcome out = read(reader);
    doc.setLoading(wasLoading);
    if (out.result == ReadOutcome::Result::Read)
        doc.setModified(out.version.converted2017);
    return out;
}

template <typename Lines>
ReadOutcome readLines(Document& doc, Lines& lines, const ProjectTables& tables, const QString& programFolder,
                      const std::function<void(const QString&)>& progress)
{
    return readWith(doc, tables, programFolder, progress, [&](Reader& reader) { return reader.read(lines); });
}

} // namespace

FileVersion projectFileVersion(const QString& text, const DefinitionStore& defs)
{
    return versionOfLines(platform::TextCodec::splitLineViews(text), defs);
}

ReadOutcome readProject(Document& doc, QByteArrayView bytes, const ProjectTables& tables, const QString& programFolder,
                        const std::function<void(const QString&)>& progress)
{
    EncodedLines<HeldBytes> lines(bytes);
    return readLines(doc, lines, tables, programFolder, progress);
}

ReadOutcome readProjectText(Document& doc, const QString& text, const ProjectTables& tables,
                            const QString& programFolder, const std::function<void(const QString&)>& progress)
{
    TextLines lines(text);
    return readLines(doc, lines, tables, programFolder, progress);
}

ReadOutcome file_io::readProjectOf(Document& doc, Document& made, const ProjectTables& madeTables,
                                   const ProjectTables& tables, const QString& programFolder)
{
    return readWith(doc, tables, programFolder, {},
                    [&](Reader& reader) { return reader.adopt(made, madeTables); });
}

ReadOutcome file_io::readProjectFile(Document& doc, QFile& file, const ProjectTables& tables,
                                     const QString& programFolder, const std::function<void(const QString&)>& progress,
                                     bool& readFailed, qsizetype block)
{
    EncodedLines<FileBlocks> lines(file, block);
    ReadOutcome out = readLines(doc, lines, tables, programFolder, progress);
    readFailed = lines.source().failed();
    return out;
}

bool file_io::isUtf8Project(QByteArrayView bytes)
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

bool file_io::mayBeUtf8(const QByteArray& head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return true;
    const qsizetype lf = head.lastIndexOf('\n');
    if (lf < 0)
        return true;
    return platform::TextCodec::isCyrillicUtf8(head.left(lf + 1) + "\xD0\x96");
}

} // namespace kvx::project
