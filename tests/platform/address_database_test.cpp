#include "platform/address_database.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kvx::platform;

namespace {

std::vector<QString> row(std::initializer_list<const char*> values)
{
    std::vector<QString> r;
    for (const char* v : values)
        r.push_back(S(v));
    return r;
}

// A store of one region with one street.
QString smallStore()
{
    const QString path = kvx::test::freshFolder(QStringLiteral("store")) + QStringLiteral("/kladr.sqlite");
    AddressStoreWriter w;
    EXPECT_TRUE(w.create(path)) << w.error().toStdString();
    EXPECT_TRUE(w.insert(AddressTable::Kladr,
                         row({"Сахалинская", "обл", "6500000000000", "693000", "", "", "64000000000", "0"})));
    EXPECT_TRUE(
        w.insert(AddressTable::Street, row({"Ленина", "ул", "65000000000000100", "693000", "", "", "64000000000"})));
    const AddressStoreSource source{QStringLiteral("/data/КЛАДР"), 12345,
                                    QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 456), Qt::UTC)};
    EXPECT_TRUE(w.finish(source)) << w.error().toStdString();
    return path;
}

void execOn(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

// A part is its digits of exactly its length; anything else, hostile or not, is its zero value.
TEST(AddressDatabase, CodePartsTakeOnlyTheirDigits)
{
    struct Case {
        const char* text;
        const char* region;
        const char* district;
        const char* street;
    };
    const Case cases[] = {
        {"65", "65", "000", "0000"},       {"650", "00", "650", "0000"},
        {"0012", "00", "000", "0012"},     {"5a", "00", "000", "0000"},
        {"1'; DROP", "00", "000", "0000"}, {" 65", "00", "000", "0000"},
        {"6%", "00", "000", "0000"},       {"", "00", "000", "0000"},
        {"٦٥", "00", "000", "0000"}, // digits, but not ASCII ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RegionCodePart(S(c.text)).text(), S(c.region));
        EXPECT_EQ(DistrictCodePart(S(c.text)).text(), S(c.district));
        EXPECT_EQ(StreetCodePart(S(c.text)).text(), S(c.street));
    }
    EXPECT_TRUE(RegionCodePart(QStringLiteral("x")).isZero());
    EXPECT_FALSE(RegionCodePart(QStringLiteral("65")).isZero());
}

// Parts sliced from a code: a street part only from a STREET or DOMA code, a house block only
// from a DOMA code.
TEST(AddressDatabase, CodePartsOfACode)
{
    struct Case {
        const char* code;
        const char* region;
        const char* district;
        const char* city;
        const char* locality;
        const char* street;
        const char* house;
    };
    const Case cases[] = {
        {"5000000100000", "50", "000", "001", "000", "0000", "0000"},
        {"65000001001000100", "65", "000", "001", "001", "0001", "0000"},
        {"6500000100000010002", "65", "000", "001", "000", "0001", "0002"},
        {"65", "65", "000", "000", "000", "0000", "0000"},
        {"65x0000100000", "65", "000", "001", "000", "0000", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = S(c.code);
        EXPECT_EQ(RegionCodePart::of(code).text(), S(c.region));
        EXPECT_EQ(DistrictCodePart::of(code).text(), S(c.district));
        EXPECT_EQ(CityCodePart::of(code).text(), S(c.city));
        EXPECT_EQ(LocalityCodePart::of(code).text(), S(c.locality));
        EXPECT_EQ(StreetCodePart::of(code).text(), S(c.street));
        EXPECT_EQ(HouseBlockCodePart::of(code).text(), S(c.house));
    }
}

TEST(AddressDatabase, RussianCollation)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"Москва г", "Московская обл", -1},
        {"Московская обл", "Мурманская обл", -1},
        {"москва г", "Московская обл", -1}, // case ignored
        {"Ёлочный", "Ельцовский", -1},      // "ё" as "е"
        {"Ёлочный", "Жуковский", -1},
        {"долинский", "Ёлочный", -1},
        {"Арбат", "арбат", -1}, // equal but for case: by bytes, so the order is total
        {"Ёж", "Еж", -1},
        {"Лес", "Лесная", -1},
        {"1-я Линия", "Абрикосовая", -1},
        {"Zeta", "Альфа", -1},
        {"abc", "ABC", 1},
        {"Тверская", "Тверская", 0},
        {"\xC0", "\xC1", -1},               // bytes that are no UTF-8 still compare
        {"Тихая\xD0", "Тихая\xD0\x95", -1}, // a sequence cut short: its lead byte stands for itself
        {"Тихая Е", "Тихая ё", -1},         // same name but for "ё": by the bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(compareRussian(c.a, c.b), c.order);
        EXPECT_EQ(compareRussian(c.b, c.a), -c.order);
    }
}

TEST(AddressDatabase, OpensAStoreAndReadsItsSource)
{
    const QString path = smallStore();
    AddressDatabase db;
    const auto r = db.open(path);
    ASSERT_EQ(r.status, AddressDatabase::OpenStatus::Opened) << r.message().toStdString();
    EXPECT_TRUE(db.isOpen());
    ASSERT_EQ(db.regions().size(), 1);
    EXPECT_EQ(db.regions()[0].itemText(), S("Сахалинская обл"));
    const auto source = db.source();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->path, S("/data/КЛАДР"));
    EXPECT_EQ(source->size, 12345);
    EXPECT_EQ(source->modified, QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 456), Qt::UTC));
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.regions().isEmpty());
}

// The three outcomes the dialog tells apart: missing, in use, and every other failure with the
// engine's description and number.
TEST(AddressDatabase, OpenOutcomes)
{
    AddressDatabase db;
    const QString folder = kvx::test::freshFolder();
    EXPECT_EQ(db.open(folder + QStringLiteral("/kladr.sqlite")).status, AddressDatabase::OpenStatus::Missing);
    EXPECT_EQ(db.open(QString()).status, AddressDatabase::OpenStatus::Missing);

    const QString text = folder + QStringLiteral("/kladr.mdb");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("Это не база данных, а текст.\n").repeated(100));
    f.close();
    auto r = db.open(text);
    EXPECT_EQ(r.status, AddressDatabase::OpenStatus::Failed);
    EXPECT_EQ(r.number, SQLITE_NOTADB);
    EXPECT_EQ(r.message(), QStringLiteral("file is not a database26"));
    EXPECT_FALSE(db.isOpen());

    // A database, but not the classifier's: no table, then a table without a column read.
    const QString other = folder + QStringLiteral("/other.sqlite");
    execOn(other, "CREATE TABLE T (A TEXT)");
    r = db.open(other);
    EXPECT_EQ(r.status, AddressDatabase::OpenStatus::Failed);
    EXPECT_EQ(r.message(), QStringLiteral("no such table: KLADR1"));
    const QString noColumn = smallStore();
    execOn(noColumn, "ALTER TABLE STREET DROP COLUMN OCATD");
    r = db.open(noColumn);
    EXPECT_EQ(r.status, AddressDatabase::OpenStatus::Failed);
    EXPECT_EQ(r.description, QStringLiteral("no such column: OCATD"));

    // Held exclusively by another connection: in use, and usable once it lets go.
    const QString store = smallStore();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    r = db.open(store);
    EXPECT_EQ(r.status, AddressDatabase::OpenStatus::InUse) << r.message().toStdString();
    EXPECT_FALSE(db.isOpen());
    sqlite3_close(holder);
    EXPECT_EQ(db.open(store).status, AddressDatabase::OpenStatus::Opened);
}

// Every query but the region list reads a CODE range through the index.
TEST(AddressDatabase, CodeIndexServesTheQueries)
{
    AddressDatabase db;
    ASSERT_EQ(db.open(smallStore()).status, AddressDatabase::OpenStatus::Opened);
    for (AddressQuery q : {AddressQuery::Districts, AddressQuery::CitiesOfRegion, AddressQuery::CitiesOfDistrict,
                           AddressQuery::Localities, AddressQuery::Streets, AddressQuery::StreetRows,
                           AddressQuery::SettlementRow, AddressQuery::HouseGroups}) {
        const QString plan = db.queryPlan(q);
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX")) && plan.contains(QStringLiteral("CODE>? AND CODE<?")))
            << int(q) << ": " << plan.toStdString();
    }
}
