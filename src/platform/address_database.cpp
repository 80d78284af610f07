/*
 * Opens an SQLite store of address tables for reading, and builds such a store from rows handed in
 * one by one. The reader's list and look-up methods join typed code parts into a prefix, and run
 * turns that prefix into a range on CODE for a statement prepared once in open. The lists are
 * sorted by a collation built on compareRussian, which has to be registered on the connection
 * before those statements are prepared. The writer goes through create, insert and finish in that
 * order, inside one transaction. Both sides share the column tables below and closeConnection, and
 * both copy the engine's error before they close the connection it belongs to.
 */
#include "platform/address_database.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace kvx::platform {
namespace {

// The order of the entries is a contract: it gives the column order of CREATE TABLE and the
// parameter order of INSERT, so the values passed to insert have to follow it.
constexpr AddressColumn KladrColumns[] = {
    {"NAME", true},    {"SOCR", true}, {"CODE", true},  {"INDEX", true},
    {"GNINMB", false}, {"UNO", false}, {"OCATD", true}, {"STATUS", false},
};
constexpr AddressColumn StreetColumns[] = {
    {"NAME", true}, {"SOCR", true}, {"CODE", true}, {"INDEX", true}, {"GNINMB", false}, {"UNO", false}, {"OCATD", true},
};
constexpr AddressColumn DomaColumns[] = {
    {"NAME", true},  {"KORP", false},   {"SOCR", false}, {"CODE", true},
    {"INDEX", true}, {"GNINMB", false}, {"UNO", false},  {"OCATD", true},
};
constexpr AddressColumn SocrbaseColumns[] = {
    {"LEVEL", true},
    {"SCNAME", true},
    {"SOCRNAME", true},
    {"KOD_T_ST", false},
};

// Has to match the KVX_RU spelled out in the query texts below; with another name the queries that
// use the collation would not prepare and open would fail.
constexpr const char* CollationName = "KVX_RU";

// The engine compares texts case-insensitively the way the classifier's own engine did, so
// "ДОМ" is matched in any case.
#define KVX_ROW "SELECT NAME, SOCR, CODE, \"INDEX\", OCATD FROM "
// Half-open range on the code: run binds the prefix as ?1 and its successor as ?2.
#define KVX_RANGE " WHERE CODE >= ?1 AND CODE < ?2"
// substr counts from 1 and without a length runs to the end, so this accepts a code whose text
// from the 12th character on is exactly "00", as in the 13-character "7700000000000".
#define KVX_CURRENT " AND substr(CODE, 12) = '00'"
// Street codes are longer, so their last two digits start at the 16th character. IFNULL keeps the
// rows without a SOCR: NULL <> 'ДОМ' is NULL, which WHERE treats as false.
#define KVX_STREET_CURRENT " AND IFNULL(SOCR, '') <> 'ДОМ' COLLATE KVX_RU AND substr(CODE, 16) = '00'"
// CODE breaks the tie between rows of the same name, so their order does not vary.
#define KVX_BY_NAME " ORDER BY NAME COLLATE KVX_RU, CODE"

// Indexed by AddressQuery. Every one but the region list starts with a CODE range, which the
// index on CODE serves.
constexpr const char* QuerySql[] = {
    KVX_ROW "KLADR WHERE substr(CODE, 3, 9) = '000000000'" KVX_CURRENT KVX_BY_NAME,
    KVX_ROW "KLADR" KVX_RANGE
            " AND substr(CODE, 3, 3) <> '000' AND substr(CODE, 6, 6) = '000000'" KVX_CURRENT KVX_BY_NAME,
    KVX_ROW "KLADR" KVX_RANGE " AND substr(CODE, 6, 3) <> '000' AND substr(CODE, 9, 5) = '00000'" KVX_BY_NAME,
    KVX_ROW "KLADR" KVX_RANGE " AND substr(CODE, 6, 3) <> '000' AND substr(CODE, 9, 3) = '000'" KVX_CURRENT KVX_BY_NAME,
    KVX_ROW "KLADR" KVX_RANGE " AND substr(CODE, 9, 3) <> '000'" KVX_CURRENT KVX_BY_NAME,
    KVX_ROW "STREET" KVX_RANGE KVX_STREET_CURRENT KVX_BY_NAME,
    KVX_ROW "STREET" KVX_RANGE KVX_STREET_CURRENT,
    KVX_ROW "KLADR" KVX_RANGE KVX_CURRENT " LIMIT 1",
    "SELECT NAME, NULL, CODE, \"INDEX\", OCATD FROM DOMA" KVX_RANGE,
};
// Catches a missing or extra query text, but not two texts in the wrong order. A new enumerator
// after HouseGroups has to be taken into this check and into the size of statements_.
static_assert(std::size(QuerySql) == size_t(AddressQuery::HouseGroups) + 1);

#undef KVX_ROW
#undef KVX_RANGE
#undef KVX_CURRENT
#undef KVX_STREET_CURRENT
#undef KVX_BY_NAME

// One code point of UTF-8; a byte that starts no valid sequence stands for itself.
inline char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    // The caller guarantees p < end. At least this one byte is consumed on every path, which is
    // what lets the loop in compareRussian come to an end.
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    // extra is the number of continuation bytes the lead byte announces, and c starts with the
    // payload bits of the lead byte.
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return b;
    }
    // A sequence cut off by the end of the text, or broken by a byte that is no continuation,
    // gives up the lead byte alone; the bytes after it are read again as new starts.
    if (end - p < extra)
        return b;
    for (int i = 0; i < extra; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return b;
    // Each continuation byte adds six bits: "Д" is D0 94, so c goes from 0x10 to (0x10 << 6) |
    // 0x14 = 0x414.
    for (int i = 0; i < extra; ++i)
        c = (c << 6) | (*p++ & 0x3F);
    return c;
}

// Maps Latin and Russian capitals to small letters by fixed offsets, independent of the locale, so
// the order is the same on every machine. Characters outside these ranges come back unchanged.
inline char32_t foldRussian(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    // Falls through to the last line on purpose: "Ё" (0x0401) first becomes "ё" (0x0451) and then
    // "е" (0x0435).
    if (c >= 0x0400 && c <= 0x040F)
        c += 0x50;
    return c == 0x0451 ? char32_t(0x0435) : c; // "ё" sorts as "е"
}

// The engine passes lengths in bytes and does not promise a closing zero, so the views are built
// from pointer and length. The texts arrive as UTF-8 because open registers the collation with
// SQLITE_UTF8.
int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareRussian(std::string_view(static_cast<const char*>(a), size_t(lengthA)),
                          std::string_view(static_cast<const char*>(b), size_t(lengthB)));
}

QString columnText(sqlite3_stmt* st, int column)
{
    // The text is fetched before its length: sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then gives the size of the UTF-8 form. NULL comes back as a null
    // pointer and becomes an empty QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, column)) : QString();
}

QString engineMessage(sqlite3* db)
{
    // After a failed open the handle is null when the engine could not allocate it, and then there
    // is no connection to ask for a message.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Finalises the statements and closes the connection.
template <size_t N>
void closeConnection(sqlite3*& db, std::array<sqlite3_stmt*, N>& statements)
{
    // Finalising a null statement does nothing, so an array filled only in part, after a failure
    // halfway, can be passed here. Resetting the pointers makes a second call harmless.
    for (sqlite3_stmt*& st : statements) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

// Lists the columns for both CREATE TABLE (type " TEXT", with its leading blank) and INSERT (type
// ""), so the two agree on the order. The quotes are needed because INDEX is an SQL keyword.
QString quotedColumns(AddressTable table, const char* type)
{
    QStringList parts;
    for (const AddressColumn& c : addressTableColumns(table))
        parts << QStringLiteral("\"%1\"%2").arg(QLatin1StringView(c.name), QLatin1StringView(type));
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Works in three stages: skip the common bytes, compare folded code points from there on, and let
// the raw bytes decide between texts that fold the same. It returns 0 for identical bytes alone,
// as a total order requires.
int compareRussian(std::string_view a, std::string_view b)
{
    // Names of one list often share their beginning: the same bytes fold the same, so the
    // comparison starts at the code point where the bytes first differ.
    const size_t shorter = std::min(a.size(), b.size());
    size_t same = 0;
    while (same < shorter && a[same] == b[same])
        ++same;
    if (same == shorter && a.size() == b.size())
        return 0;
    // Back to the first byte of the code point the difference lies in.
    auto continues = [](std::string_view t, size_t i) {
        return i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80;
    };
    // "Д" (D0 94) and "Е" (D0 95) differ at their second byte, so same goes back from 1 to 0 and
    // both letters are decoded whole. Either text may be the one that stands inside a code point,
    // hence both are tested.
    while (same > 0 && (continues(a, same) || continues(b, same)))
        --same;
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data()) + same;
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data()) + same;
    const auto* ea = reinterpret_cast<const unsigned char*>(a.data()) + a.size();
    const auto* eb = reinterpret_cast<const unsigned char*>(b.data()) + b.size();
    while (pa < ea && pb < eb) {
        const char32_t ca = foldRussian(nextCodePoint(pa, ea));
        const char32_t cb = foldRussian(nextCodePoint(pb, eb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text has run out while the other goes on: the shorter sorts first, "Лес" before
    // "Лесная".
    if (pa < ea || pb < eb)
        return pa < ea ? 1 : -1;
    // Equal but for case or "ё": by the bytes, so that the order is total.
    const int bytes = std::memcmp(a.data() + same, b.data() + same, shorter - same);
    // For "ёж" and "еж" the folded texts are equal, and the bytes D1 91 against D0 B5 put "еж"
    // first.
    if (bytes != 0)
        return bytes < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : 1;
}

QString addressTableName(AddressTable table)
{
    switch (table) {
    case AddressTable::Kladr: return QStringLiteral("KLADR");
    case AddressTable::Street: return QStringLiteral("STREET");
    case AddressTable::Doma: return QStringLiteral("DOMA");
    case AddressTable::Socrbase: return QStringLiteral("SOCRBASE");
    }
    return {};
}

// The span points at the constant arrays above, so it stays valid for as long as the program runs.
// A value outside the enumeration gives an empty span.
std::span<const AddressColumn> addressTableColumns(AddressTable table)
{
    switch (table) {
    case AddressTable::Kladr: return KladrColumns;
    case AddressTable::Street: return StreetColumns;
    case AddressTable::Doma: return DomaColumns;
    case AddressTable::Socrbase: return SocrbaseColumns;
    }
    return {};
}

// The case of the name does not matter: "kod_t_st" in SOCRBASE gives 3, the same position its
// value has in a row passed to insert.
int addressColumnIndex(AddressTable table, QLatin1StringView column)
{
    const auto columns = addressTableColumns(table);
    for (size_t i = 0; i < columns.size(); ++i)
        if (column.compare(QLatin1StringView(columns[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// ---- AddressDatabase ----

AddressDatabase::AddressDatabase() = default;

AddressDatabase::~AddressDatabase()
{
    close();
}

// Leaves lastError_ and lastErrorNumber_ alone, so the reason of a failed open can still be read
// after the connection is gone.
void AddressDatabase::close()
{
    closeConnection(db_, statements_);
}

// Has to run while the connection is still open and before another call on it replaces the error.
void AddressDatabase::noteError()
{
    lastError_ = engineMessage(db_);
    lastErrorNumber_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
}

// A missing file is reported before the engine is involved, with no description. Any failure after
// that goes through the lambda below, so the object ends up either fully open, with every
// statement prepared, or closed.
AddressDatabase::OpenResult AddressDatabase::open(const QString& path)
{
    close();
    lastError_.clear();
    lastErrorNumber_ = 0;
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return {OpenStatus::Missing, {}, 0};

    // The result is filled before close, since the message comes from the connection. rc stands in
    // when the connection itself reports no error.
    auto fail = [this](int rc) {
        noteError();
        if (lastErrorNumber_ == 0)
            lastErrorNumber_ = rc;
        // Extended codes carry the primary code in their low byte: 261 (SQLITE_BUSY_RECOVERY) &
        // 0xFF is 5, SQLITE_BUSY, and so counts as in use.
        const int primary = lastErrorNumber_ & 0xFF;
        OpenResult result{primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? OpenStatus::InUse : OpenStatus::Failed,
                          lastError_, lastErrorNumber_};
        close();
        return result;
    };

    // An absolute path never reads as a URI, whatever the engine's defaults.
    const QByteArray name = file.absoluteFilePath().toUtf8();
    // Even a failed open may leave a handle that has to be closed, which the lambda does. With
    // NOMUTEX the engine does no locking of its own, so the connection must not be used by two
    // threads at once.
    int rc = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // A writer that holds the file a moment is waited for; one that keeps it is "in use".
    sqlite3_busy_timeout(db_, 250);
    // Comes before the prepare loop, because a statement naming an unknown collation does not
    // compile.
    rc = sqlite3_create_collation_v2(db_, CollationName, SQLITE_UTF8, nullptr, collate, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    // Preparing every query reads the schema: a file that is no database, is held by another
    // program or lacks a table or column the dialog reads fails here.
    for (size_t i = 0; i < statements_.size(); ++i) {
        rc = sqlite3_prepare_v3(db_, QuerySql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr);
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    return {OpenStatus::Opened, {}, 0};
}

sqlite3_stmt* AddressDatabase::statement(AddressQuery query)
{
    return db_ ? statements_[size_t(query)] : nullptr;
}

// Runs one prepared statement from start to end and copies its rows out. The parts must be given
// in code order without a gap, since they are simply joined; a negative limit means no limit. A
// successful run leaves an earlier lastError as it was; open is what clears it.
QList<AddressRow> AddressDatabase::run(AddressQuery query, std::initializer_list<QString> prefixParts, int limit)
{
    QList<AddressRow> rows;
    sqlite3_stmt* st = statement(query);
    if (!st) {
        lastError_ = QStringLiteral("the address classifier is not open");
        lastErrorNumber_ = SQLITE_MISUSE;
        return rows;
    }
    QByteArray low;
    for (const QString& part : prefixParts)
        low += part.toLatin1();
    // Every code that begins with the prefix lies in [prefix, prefix with its last digit + 1).
    QByteArray high = low;
    // For region "77" and district "000" the range is "77000" up to but not including "77001". A
    // last digit 9 becomes ':', the next ASCII character, so "99" gives "9:" and no carry is
    // needed. The region list has no parts and its query no parameters, so nothing is bound.
    if (!high.isEmpty()) {
        high.back() = char(high.back() + 1);
        // SQLITE_STATIC means the engine keeps the pointers without copying: low and high must
        // stay unchanged until the bindings are cleared below.
        sqlite3_bind_text(st, 1, low.constData(), int(low.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, high.constData(), int(high.size()), SQLITE_STATIC);
    }
    int rc = SQLITE_DONE;
    while ((limit < 0 || rows.size() < limit) && (rc = sqlite3_step(st)) == SQLITE_ROW)
        rows.append({columnText(st, 0), columnText(st, 1), columnText(st, 2), columnText(st, 3), columnText(st, 4)});
    // Stopping at the limit leaves rc at SQLITE_ROW, which is no error.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        noteError();
    // Ends the read even when it stopped before the last row; an unreset statement would keep its
    // lock on the file. Clearing the bindings then drops the pointers to the local buffers.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rows;
}

QList<AddressRow> AddressDatabase::regions()
{
    return run(AddressQuery::Regions, {});
}

QList<AddressRow> AddressDatabase::districts(RegionCodePart region)
{
    return run(AddressQuery::Districts, {region.text()});
}

// The default district part is "000", so for region "50" the range covers the codes that begin
// with "50000".
QList<AddressRow> AddressDatabase::citiesOfRegion(RegionCodePart region)
{
    return run(AddressQuery::CitiesOfRegion, {region.text(), DistrictCodePart().text()});
}

QList<AddressRow> AddressDatabase::citiesOfDistrict(RegionCodePart region, DistrictCodePart district)
{
    return run(AddressQuery::CitiesOfDistrict, {region.text(), district.text()});
}

QList<AddressRow> AddressDatabase::localities(RegionCodePart region, DistrictCodePart district, CityCodePart city)
{
    return run(AddressQuery::Localities, {region.text(), district.text(), city.text()});
}

// The four parts make a prefix of 2 + 3 + 3 + 3 = 11 digits, the whole code above the street
// number. Parts left at zero therefore select the streets directly under the higher unit, not
// those of its settlements.
QList<AddressRow> AddressDatabase::streets(RegionCodePart region, DistrictCodePart district, CityCodePart city,
                                           LocalityCodePart locality)
{
    return run(AddressQuery::Streets, {region.text(), district.text(), city.text(), locality.text()});
}

QList<AddressRow> AddressDatabase::streetRows(RegionCodePart region, DistrictCodePart district, CityCodePart city,
                                              LocalityCodePart locality, StreetCodePart street)
{
    return run(AddressQuery::StreetRows, {region.text(), district.text(), city.text(), locality.text(), street.text()});
}

// No matching row and a failed query both give nullopt.
std::optional<AddressRow> AddressDatabase::settlementRow(RegionCodePart region, DistrictCodePart district,
                                                         CityCodePart city, LocalityCodePart locality)
{
    const QList<AddressRow> rows =
        run(AddressQuery::SettlementRow, {region.text(), district.text(), city.text(), locality.text()}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

// The query has no condition on actuality and selects NULL in place of SOCR, so that run can read
// the same five columns as for the other tables.
QList<AddressRow> AddressDatabase::houseGroups(RegionCodePart region, DistrictCodePart district, CityCodePart city,
                                               LocalityCodePart locality, StreetCodePart street)
{
    return run(AddressQuery::HouseGroups,
               {region.text(), district.text(), city.text(), locality.text(), street.text()});
}

std::optional<AddressStoreSource> AddressDatabase::source()
{
    if (!db_)
        return std::nullopt;
    // META is not among the queries open prepares, so a store without it still opens; here the
    // prepare fails, the error is noted and nullopt is returned.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT KEY, VALUE FROM META", -1, &st, nullptr) != SQLITE_OK) {
        noteError();
        return std::nullopt;
    }
    AddressStoreSource source;
    bool any = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString key = columnText(st, 0);
        const QString value = columnText(st, 1);
        any = true;
        if (key == u"source")
            source.path = value;
        else if (key == u"size")
            source.size = value.toLongLong();
        else if (key == u"modified")
            source.modified = QDateTime::fromString(value, Qt::ISODateWithMs);
    }
    sqlite3_finalize(st);
    // An empty META counts as no source, rather than as one with default values.
    if (!any)
        return std::nullopt;
    return source;
}

// Compiles the query text anew behind EXPLAIN QUERY PLAN, leaving the prepared statement
// untouched. The parameters can stay unbound, and column 3 of each row holds the readable
// description.
QString AddressDatabase::queryPlan(AddressQuery query)
{
    if (!db_)
        return {};
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("EXPLAIN QUERY PLAN ") + QuerySql[size_t(query)];
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        noteError();
        return {};
    }
    QStringList lines;
    while (sqlite3_step(st) == SQLITE_ROW)
        lines << columnText(st, 3);
    sqlite3_finalize(st);
    return lines.join(u'\n');
}

// ---- AddressStoreWriter ----

AddressStoreWriter::AddressStoreWriter() = default;

// A writer destroyed before finish drops its work uncommitted; after finish there is nothing left
// to close.
AddressStoreWriter::~AddressStoreWriter()
{
    abandon();
}

void AddressStoreWriter::abandon()
{
    closeConnection(db_, inserts_);
}

// Builds the message first, as abandon closes the connection it comes from. The result is false so
// that callers can return it directly. Afterwards db_ is null, and a further insert or finish
// replaces this message with its own: callers should stop at the first false.
bool AddressStoreWriter::fail()
{
    error_ = engineMessage(db_) + QStringLiteral(" (%1)").arg(db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM);
    abandon();
    return false;
}

bool AddressStoreWriter::exec(const char* sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

bool AddressStoreWriter::create(const QString& path)
{
    abandon();
    error_.clear();
    const QByteArray name = QFileInfo(path).absoluteFilePath().toUtf8();
    if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK)
        return fail();
    sqlite3_extended_result_codes(db_, 1);
    // The file is new and the converter's own: a failure throws it away, so no journal.
    if (!exec("PRAGMA journal_mode = OFF") || !exec("PRAGMA synchronous = OFF")
        || !exec("PRAGMA locking_mode = EXCLUSIVE") || !exec("PRAGMA cache_size = -262144")
        || !exec("PRAGMA temp_store = MEMORY") || !exec("BEGIN"))
        return false;
    for (AddressTable table : AllAddressTables) {
        const QString name = addressTableName(table);
        const QByteArray create =
            QStringLiteral("CREATE TABLE %1 (%2)").arg(name, quotedColumns(table, " TEXT")).toUtf8();
        QStringList marks;
        // One mark per column, so SOCRBASE ends with VALUES (?,?,?,?).
        for (size_t i = 0; i < addressTableColumns(table).size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(name, quotedColumns(table, ""), marks.join(u','))
                                      .toUtf8();
        if (!exec(create.constData()))
            return false;
        // The table has to exist by now, since preparing an INSERT looks it up in the schema.
        if (sqlite3_prepare_v3(db_, insert.constData(), -1, SQLITE_PREPARE_PERSISTENT, &inserts_[size_t(table)],
                               nullptr)
            != SQLITE_OK)
            return fail();
    }
    return exec("CREATE TABLE META (KEY TEXT PRIMARY KEY, VALUE TEXT)");
}

bool AddressStoreWriter::insert(AddressTable table, std::span<const QString> values)
{
    sqlite3_stmt* st = db_ ? inserts_[size_t(table)] : nullptr;
    if (!st) {
        error_ = QStringLiteral("the store is not being written");
        return false;
    }
    // The table decides how many values are bound: a shorter row is filled up with empty strings,
    // and surplus values are ignored. As every parameter is bound again for each row, the old
    // bindings need no clearing.
    const size_t columns = addressTableColumns(table).size();
    for (size_t i = 0; i < columns; ++i) {
        const QString& v = i < values.size() ? values[i] : QString();
        // The length is in bytes, two for each UTF-16 unit.
        sqlite3_bind_text16(st, int(i + 1), v.utf16(), int(v.size() * 2), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || fail();
}

// Builds the indexes after the rows, which is cheaper than keeping them up to date during the
// inserts. SOCRBASE gets none, as it has no CODE column.
bool AddressStoreWriter::finish(const AddressStoreSource& source)
{
    if (!db_) {
        error_ = QStringLiteral("the store is not being written");
        return false;
    }
    if (!exec("CREATE INDEX KLADR_CODE ON KLADR (CODE)") || !exec("CREATE INDEX STREET_CODE ON STREET (CODE)")
        || !exec("CREATE INDEX DOMA_CODE ON DOMA (CODE)"))
        return false;
    sqlite3_stmt* meta = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO META (KEY, VALUE) VALUES (?1, ?2)", -1, &meta, nullptr) != SQLITE_OK)
        return fail();
    // The keys and the date format have to stay in step with AddressDatabase::source, which reads
    // them back. The time is stored in UTC with milliseconds, so it does not depend on the time
    // zone of the machine.
    const std::pair<const char*, QString> entries[] = {
        {"source", source.path},
        {"size", QString::number(source.size)},
        {"modified", source.modified.toUTC().toString(Qt::ISODateWithMs)},
    };
    for (const auto& [key, value] : entries) {
        const QByteArray v = value.toUtf8();
        sqlite3_bind_text(meta, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(meta, 2, v.constData(), int(v.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(meta);
        sqlite3_reset(meta);
        if (rc != SQLITE_DONE) {
            // meta is not part of inserts_, so closeConnection would not finalise it; it has to be
            // done here before fail closes the connection.
            sqlite3_finalize(meta);
            return fail();
        }
    }
    sqlite3_finalize(meta);
    if (!exec("COMMIT"))
        return false;
    // Finalises the insert statements and sets db_ to null, so insert refuses further rows until
    // create is called again.
    closeConnection(db_, inserts_);
    return true;
}

} // namespace kvx::platform
