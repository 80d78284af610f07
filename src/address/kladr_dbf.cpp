/*
 * Reads and writes dBase tables byte by byte. DbfFile maps a file and has DbfTable check the whole
 * header once; afterwards records are reached by plain arithmetic without further checks, so
 * nothing may be read before a successful open. DbfReleaseSource finds a table's file in its
 * folder, matches the store's columns to its fields and passes the decoded records to the sink.
 * DbfWriter needs the order open, append for each record, finish, because the header gets its
 * record count only at the end.
 */
#include "address/kladr_dbf.h"

#include "platform/text_codec.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace kvx::address {
namespace {

constexpr qint64 HeaderSize = 32;
constexpr qint64 DescriptorSize = 32;
constexpr char FieldsEnd = 0x0D;

// Built from single unsigned bytes, so the address needs no alignment and bytes above 0x7F are not
// sign-extended: 10 27 00 00 gives 10000.
quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | u[1] << 8);
}

void putLe32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void putLe16(char* p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

// dBase III and its successors (with or without memo), FoxPro.
bool knownVersion(unsigned char v)
{
    // The mask drops the upper bits, so 0x83 passes as 0x03 does; 0x30 to 0x32 have other low bits
    // and are named one by one.
    return (v & 0x07) == 0x03 || v == 0x30 || v == 0x31 || v == 0x32;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool DbfTable::open(QByteArrayView bytes, QString* error)
{
    // Cleared before the first check, so a failed open leaves a table with no records rather than
    // the previous one.
    fields_.clear();
    data_ = nullptr;
    records_ = 0;
    recordLength_ = 0;
    const qint64 size = bytes.size();
    const char* p = bytes.data();
    if (size < HeaderSize || !knownVersion(static_cast<unsigned char>(p[0])))
        return fail(error, QStringLiteral("не таблица dBase"));
    // Widened to 64 bits, so the product of a 32-bit count and a 16-bit length, checked below,
    // cannot overflow.
    const qint64 records = le32(p + 4);
    const qint64 headerLength = le16(p + 8);
    const qint64 recordLength = le16(p + 10);
    if (headerLength < HeaderSize + 1 || headerLength > size)
        return fail(error, QStringLiteral("заголовок таблицы повреждён"));

    qint64 offset = HeaderSize;
    // Byte 0 of a record is the deletion flag, so fields of 40 and 10 bytes start at 1 and 41, and
    // the record needs at least 51 bytes.
    qint64 fieldOffset = 1;
    std::vector<Field> fields;
    for (;;) {
        if (offset >= headerLength)
            return fail(error, QStringLiteral("заголовок таблицы повреждён"));
        if (p[offset] == FieldsEnd)
            break;
        if (offset + DescriptorSize > headerLength)
            return fail(error, QStringLiteral("заголовок таблицы повреждён"));
        const char* d = p + offset;
        Field f;
        // A name may fill all eleven bytes with no NUL after it, hence the bounded length.
        f.name = QString::fromLatin1(d, qsizetype(strnlen(d, 11))).trimmed();
        f.type = d[11];
        f.length = static_cast<unsigned char>(d[16]);
        f.offset = int(fieldOffset);
        fieldOffset += f.length;
        fields.push_back(std::move(f));
        offset += DescriptorSize;
    }
    if (fields.empty())
        return fail(error, QStringLiteral("в таблице нет полей"));
    // Keeps value() within its record. A longer record is accepted, its extra bytes left unread.
    if (recordLength < fieldOffset)
        return fail(error, QStringLiteral("длина записи меньше суммы полей"));
    // The records must all be there; a table cut short is refused rather than read in part.
    if (records * recordLength > size - headerLength)
        return fail(error, QStringLiteral("таблица усечена: %1 записей по заголовку").arg(records));
    fields_ = std::move(fields);
    data_ = p + headerLength;
    records_ = records;
    recordLength_ = recordLength;
    return true;
}

int DbfTable::fieldIndex(QStringView name) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Returns a view into the table's bytes, not a copy. Neither index is checked, so both must be in
// range. A field of blanks gives an empty view.
QByteArrayView DbfTable::value(qint64 record, int field) const
{
    const Field& f = fields_[size_t(field)];
    const char* begin = recordAt(record) + f.offset;
    const char* end = begin + f.length;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\0'))
        --end;
    if (f.type == 'N' || f.type == 'F')
        while (begin < end && *begin == ' ')
            ++begin;
    return QByteArrayView(begin, end - begin);
}

bool DbfFile::open(const QString& path, QString* error)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1: %2").arg(path, file_.errorString()));
    const qint64 size = file_.size();
    // An empty file cannot be mapped; it goes on as a null pointer with size 0 and the table
    // refuses it as too short.
    const uchar* bytes = size > 0 ? file_.map(0, size) : nullptr;
    if (size > 0 && !bytes)
        return fail(error, QStringLiteral("%1: %2").arg(path, file_.errorString()));
    QString why;
    if (!table_.open(QByteArrayView(reinterpret_cast<const char*>(bytes), size), &why))
        return fail(error, QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), why));
    return true;
}

QString DbfReleaseSource::tableFile(AddressTable table) const
{
    const QString wanted = platform::addressTableName(table) + QStringLiteral(".DBF");
    const QStringList files = QDir(folder_).entryList(QDir::Files);
    for (const QString& f : files)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return QDir(folder_).filePath(f);
    return {};
}

qint64 DbfReleaseSource::rowCount(AddressTable table)
{
    const QString path = tableFile(table);
    DbfFile file;
    // Counts deleted records too, so readTable may deliver fewer rows.
    return !path.isEmpty() && file.open(path, nullptr) ? file.table().recordCount() : -1;
}

KladrRowSource::Outcome DbfReleaseSource::readTable(AddressTable table, const KladrRowSink& sink, QString* error)
{
    const QString path = tableFile(table);
    if (path.isEmpty())
        return Outcome::Absent;
    DbfFile file;
    if (!file.open(path, error))
        return Outcome::Failed;
    const DbfTable& t = file.table();
    QStringList names;
    for (const DbfTable::Field& f : t.fields())
        names << f.name;
    std::vector<int> map;
    if (!mapKladrColumns(table, names, map, error))
        return Outcome::Failed;
    // One set of strings serves all the records; the sink must copy what it keeps.
    std::vector<QString> values(map.size());
    for (qint64 r = 0; r < t.recordCount(); ++r) {
        if (t.isDeleted(r))
            continue;
        for (size_t i = 0; i < map.size(); ++i)
            values[i] = map[i] < 0 ? QString() : platform::TextCodec::decodeCp866(t.value(r, map[i]));
        if (!sink(values))
            return Outcome::Failed;
    }
    return Outcome::Read;
}

bool DbfWriter::open(const QString& path, std::vector<Field> fields, QString* error)
{
    fields_ = std::move(fields);
    records_ = 0;
    int recordLength = 1;
    for (const Field& f : fields_)
        recordLength += f.length;
    record_ = QByteArray(recordLength, ' ');
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, QStringLiteral("%1: %2").arg(path, file_.errorString()));
    const qint64 headerLength = HeaderSize + DescriptorSize * qint64(fields_.size()) + 1;
    // The zero bytes include the record count at offset 4, which stays 0 until finish() fills it
    // in.
    QByteArray header(headerLength, '\0');
    header[0] = 0x03;
    // A fixed date keeps generated files the same from run to run.
    header[1] = char(124);
    header[2] = 1;
    header[3] = 1;
    // For the eight KLADR fields the header takes 32 + 8 * 32 + 1 = 289 bytes and a record 1 + 89
    // = 90.
    putLe16(header.data() + 8, quint16(headerLength));
    putLe16(header.data() + 10, quint16(recordLength));
    header[29] = char(0x65); // language driver: DOS Russian
    for (size_t i = 0; i < fields_.size(); ++i) {
        char* d = header.data() + HeaderSize + DescriptorSize * qint64(i);
        // Ten characters at most, so the eleventh byte remains as the closing NUL.
        const QByteArray name = fields_[i].name.toLatin1().left(10);
        std::memcpy(d, name.constData(), size_t(name.size()));
        d[11] = 'C';
        d[16] = char(fields_[i].length);
    }
    header[headerLength - 1] = FieldsEnd;
    return file_.write(header) == header.size() || fail(error, file_.errorString());
}

bool DbfWriter::append(std::span<const QString> values, bool deleted)
{
    // Blanked first, so nothing of the previous record shows behind a shorter or missing value.
    record_.fill(' ');
    record_[0] = deleted ? '*' : ' ';
    int at = 1;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i < values.size()) {
            // CP866 has one byte per character, so the cut never splits one.
            const QByteArray bytes = platform::TextCodec::encodeCp866(values[i]).left(fields_[i].length);
            std::memcpy(record_.data() + at, bytes.constData(), size_t(bytes.size()));
        }
        at += fields_[i].length;
    }
    ++records_;
    return file_.write(record_) == record_.size();
}

bool DbfWriter::finish(QString* error)
{
    char count[4];
    putLe32(count, quint32(records_));
    // The end mark goes first, while the position is still behind the last record; the seek then
    // moves back to the count in the header.
    const bool ok = file_.write("\x1A", 1) == 1 && file_.seek(4) && file_.write(count, 4) == 4 && file_.flush();
    // Taken before close(), which clears it.
    const QString why = file_.errorString();
    file_.close();
    return ok || fail(error, why);
}

// Names from the store and lengths from the table here are paired by position: the rows follow the
// numbers of AddressTable and need an entry for each column.
std::vector<DbfWriter::Field> kladrDbfFields(AddressTable table)
{
    // The release's own field lengths, in the store's column order.
    static const std::array<std::vector<int>, 4> lengths = {{
        {40, 10, 13, 6, 4, 4, 11, 1},
        {40, 10, 17, 6, 4, 4, 11},
        {40, 10, 10, 19, 6, 4, 4, 11},
        {5, 10, 29, 3},
    }};
    std::vector<DbfWriter::Field> fields;
    const auto columns = platform::addressTableColumns(table);
    for (size_t i = 0; i < columns.size(); ++i)
        fields.push_back({QString::fromLatin1(columns[i].name), lengths[size_t(table)][i]});
    return fields;
}

} // namespace kvx::address
