#pragma once
// The address classifier (KLADR) as the address dialog reads it: an SQLite store with the
// classifier's tables KLADR, STREET, DOMA and SOCRBASE, opened read-only, with one typed query
// per list or look-up of the dialog. Code parts enter the queries only as bound parameters.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kvx::platform {

// One part of a classifier code: exactly Length ASCII digits at Position (from 0) of the code.
// Anything else (a blank, a letter, a quote, another length) gives the zero value, so a code
// typed by the user or read from a project file never reaches a query unchecked.
template <int Length, int Position, typename Tag>
class KladrCodePart {
public:
    static constexpr int length = Length;
    static constexpr int position = Position;

    KladrCodePart() { digits_.fill(u'0'); }
    explicit KladrCodePart(QStringView digits) : KladrCodePart()
    {
        if (digits.size() != Length)
            return;
        for (QChar c : digits)
            if (c < u'0' || c > u'9')
                return;
        for (int i = 0; i < Length; ++i)
            digits_[i] = digits[i].unicode();
    }
    // The part as it stands in a code read from the classifier or typed; a code too short
    // to hold all of it gives the zero value.
    static KladrCodePart of(QStringView code) { return KladrCodePart(code.mid(Position, Length)); }

    QString text() const { return QString::fromUtf16(digits_.data(), Length); }
    bool isZero() const
    {
        for (char16_t c : digits_)
            if (c != u'0')
                return false;
        return true;
    }
    friend bool operator==(const KladrCodePart&, const KladrCodePart&) = default;

private:
    std::array<char16_t, Length> digits_;
};

using RegionCodePart = KladrCodePart<2, 0, struct RegionCodeTag>;
using DistrictCodePart = KladrCodePart<3, 2, struct DistrictCodeTag>;
using CityCodePart = KladrCodePart<3, 5, struct CityCodeTag>;
using LocalityCodePart = KladrCodePart<3, 8, struct LocalityCodeTag>;
using StreetCodePart = KladrCodePart<4, 11, struct StreetCodeTag>;
using HouseBlockCodePart = KladrCodePart<4, 15, struct HouseBlockCodeTag>;

// The tables of the store and their columns, in the classifier's own order. `read` marks the
// columns the dialog reads: a store or a source without one of them is unusable.
enum class AddressTable { Kladr, Street, Doma, Socrbase };
inline constexpr std::array<AddressTable, 4> AllAddressTables{AddressTable::Kladr, AddressTable::Street,
                                                              AddressTable::Doma, AddressTable::Socrbase};

struct AddressColumn {
    const char* name;
    bool read;
};

QString addressTableName(AddressTable table);
std::span<const AddressColumn> addressTableColumns(AddressTable table);
// Position of a column in addressTableColumns, or -1.
int addressColumnIndex(AddressTable table, QLatin1StringView column);

// One row of a list or look-up; a NULL column reads as "".
struct AddressRow {
    QString name;
    QString socr;
    QString code;
    QString index;
    QString ocatd;

    // The text of a list item: NAME, one blank, SOCR.
    QString itemText() const { return name + u' ' + socr; }
    friend bool operator==(const AddressRow&, const AddressRow&) = default;
};

// What a store was made from, kept in its META table, so that a changed source is noticed.
struct AddressStoreSource {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    friend bool operator==(const AddressStoreSource&, const AddressStoreSource&) = default;
};

// The queries, for their plans.
enum class AddressQuery {
    Regions,
    Districts,
    CitiesOfRegion,
    CitiesOfDistrict,
    Localities,
    Streets,
    StreetRows,
    SettlementRow,
    HouseGroups
};

// Compares two UTF-8 texts as the lists sort: case ignored, "ё" as "е", then by code point;
// texts equal that way are ordered by their bytes, so the order is total.
int compareRussian(std::string_view a, std::string_view b);

class AddressDatabase {
public:
    enum class OpenStatus {
        Opened,
        Missing, // no such file
        InUse,   // locked by another program (busy or locked)
        Failed,  // anything else: not a database, damaged, without the classifier's tables
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        QString description; // the engine's, for Failed
        int number = 0;      // the engine's result code, for Failed
        // The message of a failed open: the description immediately followed by the number.
        QString message() const { return description + QString::number(number); }
    };

    AddressDatabase();
    ~AddressDatabase();
    AddressDatabase(const AddressDatabase&) = delete;
    AddressDatabase& operator=(const AddressDatabase&) = delete;

    // Opens the store read-only (no writes, no functions or triggers of the file's schema
    // trusted) and checks that the classifier's tables and columns are there. A store held
    // open before is closed first.
    OpenResult open(const QString& path);
    bool isOpen() const { return db_ != nullptr; }
    void close();

    // Every query gives its rows in list order; a failing query gives none (lastError says why).
    // Lists are ordered by NAME (compareRussian); the look-ups keep the classifier's order.
    QList<AddressRow> regions(); // current regions (actuality "00")
    QList<AddressRow> districts(RegionCodePart region);
    QList<AddressRow> citiesOfRegion(RegionCodePart region); // cities outside any district
    QList<AddressRow> citiesOfDistrict(RegionCodePart region, DistrictCodePart district);
    // Localities of the city, or of the district (city "000"), or of the region (both "000").
    QList<AddressRow> localities(RegionCodePart region, DistrictCodePart district, CityCodePart city);
    // Current streets of the locality, city, district or region (the parts below "000"), not
    // the rows of type "ДОМ".
    QList<AddressRow> streets(RegionCodePart region, DistrictCodePart district, CityCodePart city,
                              LocalityCodePart locality);
    // The current rows of one street, for the house look-up.
    QList<AddressRow> streetRows(RegionCodePart region, DistrictCodePart district, CityCodePart city,
                                 LocalityCodePart locality, StreetCodePart street);
    // The first current row of the settlement, for the house look-up.
    std::optional<AddressRow> settlementRow(RegionCodePart region, DistrictCodePart district, CityCodePart city,
                                            LocalityCodePart locality);
    // Every house group of the street (street "0000": of the settlement itself).
    QList<AddressRow> houseGroups(RegionCodePart region, DistrictCodePart district, CityCodePart city,
                                  LocalityCodePart locality, StreetCodePart street);

    // The source recorded when the store was made; nullopt for a store without one.
    std::optional<AddressStoreSource> source();

    // The engine's plan of a query ("" when closed), to check that the code index serves it.
    QString queryPlan(AddressQuery query);

    // The last failure of open or a query: the engine's description and result code.
    QString lastError() const { return lastError_; }
    int lastErrorNumber() const { return lastErrorNumber_; }

private:
    sqlite3_stmt* statement(AddressQuery query);
    QList<AddressRow> run(AddressQuery query, std::initializer_list<QString> prefixParts, int limit = -1);
    void noteError();

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, size_t(AddressQuery::HouseGroups) + 1> statements_{};
    QString lastError_;
    int lastErrorNumber_ = 0;
};

// Writes a new store: the tables, then the rows, then the indexes and META. Used by the
// converter; the file is its own, so it is written without a journal.
class AddressStoreWriter {
public:
    AddressStoreWriter();
    ~AddressStoreWriter();
    AddressStoreWriter(const AddressStoreWriter&) = delete;
    AddressStoreWriter& operator=(const AddressStoreWriter&) = delete;

    // Creates the tables in a new or empty file.
    bool create(const QString& path);
    // One row, its values in the order of addressTableColumns(table).
    bool insert(AddressTable table, std::span<const QString> values);
    // Builds the indexes, records the source, commits and closes.
    bool finish(const AddressStoreSource& source);
    // Closes without committing (the caller removes the file).
    void abandon();

    QString error() const { return error_; }

private:
    bool exec(const char* sql);
    bool fail();

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, 4> inserts_{};
    QString error_;
};

} // namespace kvx::platform
