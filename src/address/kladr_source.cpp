/*
 * Matches the store's columns to a source's by name, and serves rows held in memory through the
 * interface the file readers share.
 */
#include "address/kladr_source.h"

namespace kvx::address {

bool mapKladrColumns(AddressTable table, const QStringList& sourceColumns, std::vector<int>& map, QString* error)
{
    const auto columns = platform::addressTableColumns(table);
    // Store columns A, B, C against source columns C, A give {1, -1, 0}.
    map.assign(columns.size(), -1);
    for (size_t i = 0; i < columns.size(); ++i) {
        const QLatin1StringView name(columns[i].name);
        for (qsizetype j = 0; j < sourceColumns.size(); ++j)
            if (sourceColumns[j].trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                map[i] = int(j);
                // Of two source columns with the same name the first counts.
                break;
            }
        if (map[i] < 0 && columns[i].read) {
            if (error)
                *error = QStringLiteral("В таблице %1 нет столбца %2").arg(platform::addressTableName(table), name);
            return false;
        }
    }
    return true;
}

void MemoryKladrSource::add(AddressTable table, Row row)
{
    // Pads a short row with empty strings and cuts a long one, so the sink gets one value per
    // column.
    row.resize(platform::addressTableColumns(table).size());
    rows_[size_t(table)].push_back(std::move(row));
}

KladrRowSource::Outcome MemoryKladrSource::readTable(AddressTable table, const KladrRowSink& sink, QString*)
{
    if (!present_[size_t(table)])
        return Outcome::Absent;
    for (const Row& row : rows_[size_t(table)])
        if (!sink(row))
            return Outcome::Failed;
    return Outcome::Read;
}

} // namespace kvx::address
