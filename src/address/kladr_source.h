#pragma once
// Where the converter reads the address classifier from: a kladr.mdb, the DBF release, or a
// release made up by the generator. Each hands over its tables row by row.

#include "platform/address_database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace kvx::address {

using platform::AddressTable;

// The values of one row, in the order of platform::addressTableColumns(table).
using KladrRowSink = std::function<bool(std::span<const QString> values)>; // false stops the walk

class KladrRowSource {
public:
    enum class Outcome { Read, Absent, Failed };

    virtual ~KladrRowSource() = default;
    // Hands every row of the table to `sink` in the source's order. A column of the store
    // that the source lacks comes as "", unless the dialog reads it: then the table fails.
    // Failed also when the sink stops the walk (error then empty).
    virtual Outcome readTable(AddressTable table, const KladrRowSink& sink, QString* error) = 0;
    // The number of rows the table holds, -1 when not known (for the progress only).
    virtual qint64 rowCount(AddressTable) { return -1; }
};

// Where each column of the store stands among the source's columns (names compared without
// regard to case), -1 for one the source lacks. False, with the error, when the source lacks
// a column the dialog reads.
bool mapKladrColumns(AddressTable table, const QStringList& sourceColumns, std::vector<int>& map, QString* error);

// A release held in memory: the small fixture of the tests, the rows of a fake source.
class MemoryKladrSource : public KladrRowSource {
public:
    using Row = std::vector<QString>;

    void add(AddressTable table, Row row);
    // A table that is absent, rather than empty.
    void drop(AddressTable table) { present_[size_t(table)] = false; }
    const std::vector<Row>& rows(AddressTable table) const { return rows_[size_t(table)]; }

    Outcome readTable(AddressTable table, const KladrRowSink& sink, QString* error) override;
    qint64 rowCount(AddressTable table) override { return qint64(rows_[size_t(table)].size()); }

private:
    std::array<std::vector<Row>, 4> rows_;
    std::array<bool, 4> present_{true, true, true, true};
};

} // namespace kvx::address
