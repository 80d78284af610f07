// Writing a project file: the header, the section and raster records, the version, then
// every field and table cell of the copies added.
#include "project/project_file.h"
#include "project/project_file_io.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "document/section_keys.h"
#include "frame/names.h"
#include "frame/stored_text.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace kvx::project {

using namespace file_io;
using definitions::DefinitionStore;
using document::Document;
using document::ElementHandle;
using document::FlexGrid;
using document::SectionCopyTables;
using platform::Files;

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("HH:mm:ss");

bool isStyleColumn(const QString& kindCode)
{
    return kindCode == QLatin1String("1") || kindCode == QLatin1String("2") || kindCode == QLatin1String("3");
}

// Writes records as text, or straight as the file's bytes: each piece is encoded into the
// writer's own buffer as it comes, no text of a line or of the file first. With a block sink
// the bytes go to it whenever a block is full, so a large project is never held whole and the
// buffer stays warm.
class Writer {
public:
    using BlockSink = std::function<bool(QByteArrayView)>;
    explicit Writer(QString& text) : text_(&text) {}
    explicit Writer(const file_io::RecordSinks& records) : records_(&records) {}
    explicit Writer(QByteArray& bytes, const BlockSink* sink = nullptr) : bytes_(&bytes), sink_(sink)
    {
        used_ = bytes_->size();
        bytes_->resize(std::max(used_ + (1 << 12), sink_ ? BlockSize + (1 << 12) : qsizetype(0)));
        data_ = bytes_->data();
    }

    Writer& field(const QString& value)
    {
        if (records_) {
            record_.append(asSplit(value));
            return *this;
        }
        return field(QAnyStringView(value));
    }
    // Fields written once by appendField for many records (a row's key, copy, table and row),
    // encoded once for the bytes; the values themselves for the records.
    struct Fields {
        QString text;
        QByteArray bytes;
        bool lossless = true;
        QStringList values;
    };
    Fields prepared(QString written, const QStringList& values) const
    {
        Fields f;
        if (records_) {
            for (const QString& v : values)
                f.values.append(asSplit(v));
            return f;
        }
        if (bytes_)
            f.lossless = platform::TextCodec::appendEncoded(written, f.bytes);
        f.text = std::move(written);
        return f;
    }
    // `row` set to the fields of `table` and a row number after them.
    void prepareRow(Fields& row, const Fields& table, int number) const
    {
        row.lossless = table.lossless;
        if (records_) {
            row.values = table.values;
            row.values.append(QString::number(number));
        } else if (bytes_) {
            char digits[16];
            const qsizetype n = std::to_chars(digits, digits + sizeof digits, number).ptr - digits;
            const qsizetype t = table.bytes.size();
            row.bytes.resize(t + n + 2);
            char* d = row.bytes.data();
            std::memcpy(d, table.bytes.constData(), size_t(t));
            d[t] = '"';
            std::memcpy(d + t + 1, digits, size_t(n));
            d[t + n + 1] = '"';
        } else {
            row.text.resize(0);
            row.text += table.text;
            row.text += u'"';
            row.text += QString::number(number);
            row.text += u'"';
        }
    }
    Writer& fields(const Fields& written)
    {
        if (records_) {
            record_.append(written.values);
            return *this;
        }
        separate();
        if (text_) {
            text_->append(written.text);
        } else {
            std::memcpy(room(written.bytes.size()), written.bytes.constData(), size_t(written.bytes.size()));
            used_ += written.bytes.size();
            lossless_ = lossless_ && written.lossless;
        }
        return *this;
    }
    // A table cell's whole record, the row's and the column's fields written before: straight
    // into the buffer when the text needs no escape and the record goes to bytes.
    void cellRecord(const Fields& row, const Fields& column, QAnyStringView text)
    {
        if (!bytes_ || !first_ || text.visit([](auto v) { return hasSpecial(v); })) {
            fields(row).fields(column).field(text).end();
            return;
        }
        const qsizetype r = row.bytes.size();
        const qsizetype c = column.bytes.size();
        // A character is one byte at most, a surrogate pair one for both.
        char* d = room(r + c + text.size() + 6);
        std::memcpy(d, row.bytes.constData(), size_t(r));
        d += r;
        *d++ = ',';
        std::memcpy(d, column.bytes.constData(), size_t(c));
        d += c;
        *d++ = ',';
        *d++ = '"';
        bool lossless = row.lossless && column.lossless;
        d += text.visit([&](auto v) {
            if constexpr (std::is_same_v<decltype(v), QUtf8StringView>)
                return platform::TextCodec::encodeInto(QStringView(v.toString()), d, lossless);
            else
                return platform::TextCodec::encodeInto(v, d, lossless);
        });
        *d++ = '"';
        *d++ = '\r';
        *d++ = '\n';
        used_ = d - data_;
        lossless_ = lossless_ && lossless;
        if (sink_ && used_ >= BlockSize)
            flush();
    }
    // A table cell's text as the grid holds it, Latin-1 or UTF-16, read in place.
    Writer& field(QAnyStringView value)
    {
        if (records_) {
            record_.append(asSplit(value.toString()));
            return *this;
        }
        separate();
        value.visit([this](auto v) {
            if constexpr (std::is_same_v<decltype(v), QUtf8StringView>)
                quoted(QStringView(v.toString()));
            else
                quoted(v);
        });
        return *this;
    }
    template <typename View>
    static void appendField(QString& line, View value)
    {
        line += u'"';
        if (hasSpecial(value))
            line += frame::EncodeStoredText(value.toString());
        else
            line += value;
        line += u'"';
    }
    static void appendField(QString& line, const QString& value) { appendField(line, QStringView(value)); }
    // A quote, a line break or another control character (a TAB too, which the slow way keeps
    // as it is): the text is not written as it stands.
    static bool hasSpecial(QStringView value) { return frame::holdsQuoteOrControl(value); }
    static bool hasSpecial(QLatin1StringView value) { return frame::holdsQuoteOrControl(value); }
    static bool hasSpecial(QUtf8StringView value)
    {
        return frame::holdsQuoteOrControl(QString::fromUtf8(value.data(), value.size()));
    }
    Writer& field(int n) { return field(QString::number(n)); }
    // A copy's flag, "1" or "0", of texts made once.
    Writer& flag(bool on)
    {
        static const QString one = QStringLiteral("1");
        static const QString zero = QStringLiteral("0");
        return field(on ? one : zero);
    }
    // A field's record: handed over as it is where the records go to a field sink.
    void fieldRecord(const file_io::FieldRecord& r)
    {
        if (records_ && records_->field)
            records_->field(r);
        else
            field(r.key).field(r.copy).field(r.id).field(r.value).end();
    }
    void end()
    {
        if (records_) {
            views_.assign(record_.cbegin(), record_.cend());
            records_->record(views_);
            record_.resize(0);
            return;
        }
        if (text_) {
            text_->append(QLatin1String("\r\n"));
        } else {
            char* d = room(2);
            d[0] = '\r';
            d[1] = '\n';
            used_ += 2;
        }
        first_ = true;
        if (sink_ && used_ >= BlockSize)
            flush();
    }
    // The bytes written so far stand in the buffer alone; with a sink they go to it.
    void flush()
    {
        if (!bytes_)
            return;
        bytes_->truncate(used_);
        if (!sink_)
            return;
        if (!bytes_->isEmpty())
            (*sink_)(*bytes_);
        bytes_->resize(0);
        used_ = 0;
        data_ = bytes_->data();
    }
    // Records are handed over whole: no text is made of them.
    bool handsOverRecords() const { return records_ != nullptr; }
    // Tables are handed over whole, not a record per cell.
    bool handsOverTables() const { return records_ && records_->table; }
    void table(const file_io::TableRecords& t) const { records_->table(t); }
    // Every character had a windows-1251 byte (the bytes' writer; the text keeps them all).
    bool lossless() const { return lossless_; }
    // The control characters left out of the values, which the reader would drop.
    int droppedControls() const { return controls_; }

private:
    static QString asSplit(const QString& value) { return file_io::splitFieldOf(value); }
    // Room for `n` more bytes at the buffer's end.
    char* room(qsizetype n)
    {
        if (used_ + n > bytes_->size()) {
            bytes_->resize(std::max(used_ + n, 2 * bytes_->size()));
            data_ = bytes_->data();
        }
        return data_ + used_;
    }
    void separate()
    {
        if (!first_)
            putChar(',');
        first_ = false;
    }
    void putChar(char c)
    {
        if (text_)
            text_->append(QLatin1Char(c));
        else
            *room(1) = c, ++used_;
    }
    template <typename View>
    void put(View v)
    {
        if (text_)
            text_->append(v);
        else
            used_ += platform::TextCodec::encodeInto(v, room(v.size()), lossless_);
    }
    template <typename View>
    void quoted(View value)
    {
        putChar('"');
        if (hasSpecial(value)) {
            QString kept = value.toString();
            controls_ += frame::dropControlCharacters(kept);
            put(QStringView(frame::EncodeStoredText(kept)));
        } else {
            put(value);
        }
        putChar('"');
    }

    static constexpr qsizetype BlockSize = 1 << 18;
    QString* text_ = nullptr;
    QByteArray* bytes_ = nullptr;
    const BlockSink* sink_ = nullptr;
    const file_io::RecordSinks* records_ = nullptr;
    QStringList record_;
    std::vector<QStringView> views_;
    char* data_ = nullptr;
    qsizetype used_ = 0;
    bool first_ = true;
    bool lossless_ = true;
    int controls_ = 0;
};

void writeRecords(Document& doc, const ProjectTables& tables, Writer& w);
void writeFieldRecords(Document& doc, Writer& w, int sectionCount, int versionRow);
void writeTable(Writer& w, const file_io::TableRecords& t);

} // namespace

QByteArray writeProject(Document& doc, const ProjectTables& tables, bool* lossless)
{
    QByteArray out;
    out.reserve(1 << 16);
    Writer w(out);
    writeRecords(doc, tables, w);
    w.flush();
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

QString file_io::splitFieldOf(const QString& value)
{
    if (!value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    return frame::EncodeStoredText(value).replace(QLatin1String("\"\""), QLatin1String("\""));
}

void file_io::walkProjectRecords(Document& doc, const ProjectTables& tables, const RecordSinks& sinks)
{
    Writer w(sinks);
    writeRecords(doc, tables, w);
}

file_io::WrittenBlocks file_io::writeProjectBlocks(Document& doc, const ProjectTables& tables,
                                                   const std::function<bool(QByteArrayView)>& sink)
{
    QByteArray block;
    Writer w(block, &sink);
    writeRecords(doc, tables, w);
    w.flush();
    return {w.lossless(), w.droppedControls()};
}

WrittenChanges writtenChanges(Document& doc, const ProjectTables& tables)
{
    WrittenChanges out;
    const DefinitionStore& defs = doc.definitions();
    // Where a record's value stands in the project, as the document names it.
    auto place = [&](std::span<const QStringView> f) -> QString {
        auto at = [&](size_t i) { return i < f.size() ? f[i].toString() : QString(); };
        if (f.front() == document::RasterRecordKeyword) // "Растр", key, copy, ..., file name
            return QStringLiteral("в имени файла растра на вкладке \"")
                   + document::sectionTabCaption(doc, defs.НомерРаздела(at(1)), std::max(1, at(2).toInt())) + u'"';
        // key, copy, id, value; key, copy, table, row, column, text
        const int code = document::elementCode(at(1).toInt(), defs.НомерЗакладки(at(2)));
        if (f.size() >= 6)
            return doc.valuePlace(code, at(3).toInt(), defs.НомерГрафы(at(2), at(4)));
        return doc.valuePlace(code);
    };
    file_io::RecordSinks sinks;
    sinks.record = [&](std::span<const QStringView> f) {
        if (f.empty())
            return;
        int controls = 0;
        int replaced = 0;
        for (QStringView v : f) {
            controls +=
                int(std::count_if(v.begin(), v.end(), [](QChar c) { return frame::isDroppedControl(c.unicode()); }));
            // Each character without a byte (a surrogate pair is one) is one "?" more.
            const QByteArray bytes = platform::TextCodec::encode(v);
            replaced += int(bytes.count('?') - v.count(u'?'));
        }
        if (controls > 0)
            out.controls.add({controls, out.controls.count == 0 ? place(f) : QString()});
        if (replaced > 0)
            out.replaced.add({replaced, out.replaced.count == 0 ? place(f) : QString()});
    };
    file_io::walkProjectRecords(doc, tables, sinks);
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
            w.flag(sections.added(s, c));
        for (int c = 1; c <= n; ++c)
            w.flag(tables.printFlags && tables.printFlags->chosen(s, c));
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
    w.field(versionRow >= 0 ? defs.SectionKey[versionRow] : document::sections::Title)
        .field(1)
        .field(VersionFieldId)
        .field(versionText(defs.SchemaVersionCode, defs))
        .end();
    writeFieldRecords(doc, w, sectionCount, versionRow);
}

// What each field row of a section writes, worked out once for all the section's copies.
enum class Written { Text, Date, Time, Check, Table };
struct Entry {
    int row;
    Written kind;
    // A table's: its first column row, its run of defined columns, the first of them that
    // is no style column.
    int firstColumn = -1;
    int defined = 0;
    int plain = 1;
};

void sectionEntries(const Document& doc, int s, int versionRow, std::vector<Entry>& entries)
{
    const DefinitionStore& defs = doc.definitions();
    const int first = defs.SectionFirstFieldRow[size_t(s)];
    const int end = std::min(defs.SectionFirstFieldRow[size_t(s + 1)], doc.fieldRowCount());
    entries.clear();
    for (int row = first; row < end; ++row) {
        if (doc.sectionOfRow(row) != s || row == versionRow)
            continue;
        const QString& kind = defs.FieldKind[row];
        Entry e{row, Written::Text};
        if (document::isTextKind(kind) || kind == document::kinds::Combo) {
            e.kind = Written::Text;
        } else if (kind == document::kinds::Date) {
            e.kind = Written::Date;
        } else if (kind == document::kinds::Time) {
            e.kind = Written::Time;
        } else if (kind == document::kinds::CheckYes || kind == document::kinds::CheckNo) {
            e.kind = Written::Check;
        } else if (kind == document::kinds::Table) {
            e.kind = Written::Table;
            const QString& id = defs.FieldId[row];
            e.firstColumn = defs.НомерНачальныйТаблицы(id);
            if (e.firstColumn < 0)
                continue;
            while (e.firstColumn + e.defined < defs.columnRowCount() && defs.TableId[e.firstColumn + e.defined] == id)
                ++e.defined;
            while (e.plain < e.defined && isStyleColumn(defs.ColumnKindCode[e.firstColumn + e.plain - 1]))
                ++e.plain;
        } else {
            continue;
        }
        entries.push_back(e);
    }
}

// The field and cell records of every present copy, section by section.
void writeFieldRecords(Document& doc, Writer& w, int sectionCount, int versionRow)
{
    DefinitionStore& defs = doc.definitions();
    const SectionCopyTables& sections = doc.sectionCopies();
    std::vector<Entry> entries;
    for (int s = 0; s < sectionCount; ++s) {
        const QString& key = defs.SectionKeys[s];
        bool prepared = false;
        for (int c = 1; c <= SectionCopyTables::MaxCopies; ++c) {
            if (!sections.added(s, c) || !doc.hasCopy(s, c))
                continue;
            if (!prepared) {
                prepared = true;
                sectionEntries(doc, s, versionRow, entries);
            }
            const QString copy = QString::number(c);
            for (const Entry& e : entries) {
                const int row = e.row;
                const QString& id = defs.FieldId[row];
                const ElementHandle h = doc.Элемент(document::elementCode(c, row));
                if (!h.isControl())
                    continue;
                auto record = [&](const QString& value) { w.fieldRecord({key, copy, c, id, row, value}); };
                switch (e.kind) {
                case Written::Text: {
                    const QString text = h.text();
                    if (!text.isEmpty())
                        record(text);
                    break;
                }
                case Written::Date:
                case Written::Time: {
                    const QDateTime v = h.dateTime();
                    if (v.isValid())
                        record(e.kind == Written::Date ? v.date().toString(DateFormat) : v.time().toString(TimeFormat));
                    break;
                }
                case Written::Check: record(h.checked() ? CheckedText : UncheckedText); break;
                case Written::Table: {
                    FlexGrid* g = h.grid();
                    if (!g)
                        break;
                    const int firstColumn = e.firstColumn;
                    // The columns of the grid that have a definition.
                    const int columns = std::min(g->cols() - 1, e.defined);
                    // An empty last row is written as one empty cell, so the table keeps its rows;
                    // not a style cell, which would read back painted.
                    const int filler = std::max(1, std::min(e.plain, columns));
                    const int lastRow = g->rows() - 1;
                    const file_io::TableRecords t{key, copy, id, row, defs, *g, firstColumn, columns, filler, lastRow};
                    if (w.handsOverTables())
                        w.table(t);
                    else
                        writeTable(w, t);
                    break;
                }
                }
            }
        }
    }
}

// A table's cell records, each row's fields written once for all its cells.
void writeTable(Writer& w, const file_io::TableRecords& t)
{
    QString tableText;
    if (!w.handsOverRecords())
        for (const QString& f : {t.key, t.copy, t.id}) {
            Writer::appendField(tableText, f);
            tableText += u',';
        }
    const Writer::Fields tablePrefix = w.prepared(std::move(tableText), {t.key, t.copy, t.id});
    std::vector<Writer::Fields> columnIds;
    for (int col = 1; col <= t.columns; ++col) {
        const QString& columnId = t.defs.ColumnId[t.firstColumn + col - 1];
        QString quoted;
        if (!w.handsOverRecords())
            Writer::appendField(quoted, columnId);
        columnIds.push_back(w.prepared(std::move(quoted), {columnId}));
    }
    Writer::Fields rowPrefix;
    for (int r = 1; r <= t.lastRow; ++r) {
        w.prepareRow(rowPrefix, tablePrefix, r);
        auto cell = [&](int col, QAnyStringView text) { w.cellRecord(rowPrefix, columnIds[size_t(col - 1)], text); };
        bool wrote = false;
        // The row's texts end at its last one: a wide table's rows are read as far as that.
        const int last = std::min(t.columns, t.grid.lastTextColumn(r));
        for (int col = 1; col <= last; ++col) {
            const QAnyStringView text = t.grid.textView(r, col);
            if (!text.isEmpty()) {
                cell(col, text);
                wrote = true;
            }
        }
        if (r == t.lastRow && r > 1 && !wrote && t.columns > 0)
            cell(t.filler, QStringView());
    }
}

} // namespace

} // namespace kvx::project
