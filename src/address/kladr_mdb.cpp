/*
 * Reads a Jet database through libmdb and hands its tables over as text. open() checks that the
 * catalogue is readable and loads it; findTable() then looks tables up there, and readTable()
 * binds the wanted columns to buffers that are filled again by each fetch. Until open() succeeds
 * the handle is null and tables count as absent.
 */
#include "address/kladr_mdb.h"

#include <mdbtools.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kvx::address {
namespace {

MdbHandle* handle(void* p)
{
    return static_cast<MdbHandle*>(p);
}

struct TableDef {
    MdbTableDef* def = nullptr;
    // Frees the definition on each way out of a function. A copy would free it a second time, so
    // pass it by reference.
    ~TableDef()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

// libmdb walks a table's pages by its usage map without looking whether it has one: in a
// damaged file whose map row is empty it would read through a null map and take the converter
// down. A table is read only when it has a map.
bool hasUsageMap(const TableDef& t)
{
    return t.def && t.def->usage_map && t.def->map_sz >= 5;
}

// The catalogue's own table, as libmdb reads it at page 2, checked before libmdb walks it.
bool catalogueReadable(MdbHandle* mdb)
{
    MdbCatalogEntry catalogue{};
    // The entry is filled in by hand because the catalogue has not been read yet.
    catalogue.mdb = mdb;
    catalogue.object_type = MDB_TABLE;
    catalogue.table_pg = 2;
    std::snprintf(catalogue.object_name, sizeof catalogue.object_name, "%s", "MSysObjects");
    const TableDef t{mdb_read_table(&catalogue)};
    return hasUsageMap(t);
}

} // namespace

MdbKladrSource::MdbKladrSource(QString path) : path_(std::move(path)) {}

MdbKladrSource::~MdbKladrSource()
{
    if (mdb_)
        mdb_close(handle(mdb_));
}

bool MdbKladrSource::open(QString* error)
{
    // Set before mdb_open, where libmdb prepares its character conversion. It changes the
    // environment of the whole process.
    if (qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET"))
        qputenv("MDB_JET3_CHARSET", "CP1251");
    const QByteArray name = path_.toLocal8Bit();
    mdb_ = mdb_open(name.constData(), MDB_NOFLAGS);
    // The order matters: mdb_read_catalog walks the table that catalogueReadable has just checked.
    if (mdb_ && catalogueReadable(handle(mdb_)) && mdb_read_catalog(handle(mdb_), MDB_TABLE))
        return true;
    if (error)
        *error = QStringLiteral("%1: не база данных Jet или файл повреждён").arg(path_);
    if (mdb_)
        mdb_close(handle(mdb_));
    // Keeps the destructor from closing the handle again.
    mdb_ = nullptr;
    return false;
}

// The entry returned belongs to the handle's catalogue and must not be freed by the caller.
void* MdbKladrSource::findTable(AddressTable table)
{
    MdbHandle* mdb = handle(mdb_);
    if (!mdb || !mdb->catalog)
        return nullptr;
    const QString wanted = platform::addressTableName(table);
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE
            && wanted.compare(QString::fromUtf8(entry->object_name), Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

qint64 MdbKladrSource::rowCount(AddressTable table)
{
    auto* entry = static_cast<MdbCatalogEntry*>(findTable(table));
    if (!entry)
        return -1;
    TableDef t{mdb_read_table(entry)};
    // Taken from the table's definition, without walking its pages.
    return t.def ? qint64(t.def->num_rows) : -1;
}

KladrRowSource::Outcome MdbKladrSource::readTable(AddressTable table, const KladrRowSink& sink, QString* error)
{
    auto* entry = static_cast<MdbCatalogEntry*>(findTable(table));
    if (!entry)
        return Outcome::Absent;
    TableDef t{mdb_read_table(entry)};
    if (!hasUsageMap(t) || !mdb_read_columns(t.def)) {
        if (error)
            *error = QStringLiteral("Таблица %1 не читается").arg(platform::addressTableName(table));
        return Outcome::Failed;
    }
    QStringList names;
    for (guint i = 0; i < t.def->num_cols; ++i)
        names << QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i))->name);
    std::vector<int> map;
    if (!mapKladrColumns(table, names, map, error))
        return Outcome::Failed;

    const size_t bindSize = handle(mdb_)->bind_size;
    // libmdb keeps the addresses of these buffers and lengths, so neither vector may be resized
    // while rows are fetched.
    std::vector<std::vector<char>> buffers(map.size());
    std::vector<int> lengths(map.size(), 0);
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i] < 0)
            continue;
        buffers[i].assign(bindSize + 1, '\0');
        // libmdb counts columns from 1, the map from 0.
        mdb_bind_column(t.def, map[i] + 1, buffers[i].data(), &lengths[i]);
    }
    mdb_rewind_table(t.def);
    std::vector<QString> values(map.size());
    while (mdb_fetch_row(t.def)) {
        for (size_t i = 0; i < map.size(); ++i) {
            if (map[i] < 0)
                continue;
            // Holds the length libmdb reports inside the buffer, whatever a damaged row makes of
            // it.
            const int n = std::clamp(lengths[i], 0, int(bindSize));
            values[i] = QString::fromUtf8(buffers[i].data(), n);
        }
        if (!sink(values))
            return Outcome::Failed;
    }
    return Outcome::Read;
}

} // namespace kvx::address
