/*
 * Converts small row sources (in memory, DBF, mdb, generated) into SQLite stores and checks what
 * the queries give back. A typical test hands a KladrRowSource to convertKladr, which writes the
 * file, and then opens that file with AddressDatabase for the lists and house look-ups.
 * Comparisons of whole stores read the raw tables through sqlite3 instead, so rows that the
 * queries filter out are compared too. The DBF reader is also tested alone on tables built byte by
 * byte, and the converter runs as a separate process for its exit codes and leftover files.
 */
#include "address/kladr_convert.h"
#include "address/kladr_dbf.h"
#include "address/kladr_mdb.h"
#include "address/kladr_synthetic.h"
#include "platform/address_database.h"
#include "platform/text_codec.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kvx::address;
using namespace kvx::platform;

namespace {

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the content.
QStringList texts(const QList<AddressRow>& rows)
{
    QStringList r;
    for (const AddressRow& row : rows)
        r << row.itemText();
    return r;
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList r;
    for (const char* i : items)
        r << S(i);
    return r;
}

// Returns the path even when the conversion failed, because EXPECT_TRUE records the failure and
// goes on; the caller's ASSERT on opening the store is what stops the test. The folder name is the
// same on each call, so a test that needs two stores should read the first before it makes the
// second.
QString convertFixture(KladrRowSource& source)
{
    const QString target = kvx::test::freshFolder(QStringLiteral("store")) + QStringLiteral("/kladr.sqlite");
    QString error;
    EXPECT_TRUE(convertKladr(source, target, {QStringLiteral("fixture"), 1, {}}, {}, &error)) << error.toStdString();
    return target;
}

QString fixtureStore()
{
    MemoryKladrSource fixture = smallKladrFixture();
    return convertFixture(fixture);
}

// Every row of every table of a store, in stored order.
QStringList dump(const QString& store)
{
    // Opened directly and read-only, without AddressDatabase, so that rows its lists leave out,
    // such as those not current, still appear in the dump.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QStringList out;
    for (AddressTable t : AllAddressTables) {
        // The rowid order makes the dump sensitive to the order of insertion: two stores with
        // equal rows written in a different order compare as different.
        const QByteArray sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(addressTableName(t)).toUtf8();
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The table name leads each line, so equal values in two tables stay distinct and a
            // test can look for a line such as "DOMA|...". A NULL column gives an empty text here,
            // which means the dump doesn't tell NULL from an empty string.
            QStringList values{addressTableName(t)};
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out << values.join(u'|');
        }
        // Must come before sqlite3_close, which refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

QStringList leftovers(const QString& folder)
{
    // Lists plain files and leaves out subfolders. The tests compare the whole list, so a
    // temporary file left beside the target fails them whatever its name.
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

struct ProgramRun {
    // -1 marks a run that crashed, so it can't be mistaken for 0, 1 or 2, the exit codes the tests
    // expect.
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runConverter(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral(KVX_PROGRAM_FILE), QStringList{QStringLiteral("--convert-kladr")} + arguments);
    // Waits up to 60 seconds for the end of the process; the exit code and both output streams are
    // read after that, when they are complete.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

// The parts have fixed widths of 2, 3, 3, 3 and 4 digits and follow one another in a full code. A
// part passed as {} in the tests below is the zero value, meaning that the address has no such
// level.
const RegionCodePart R65(QStringLiteral("65"));
const DistrictCodePart D002(QStringLiteral("002"));
const CityCodePart C001(QStringLiteral("001"));
const LocalityCodePart L001(QStringLiteral("001"));
const StreetCodePart S0001(QStringLiteral("0001"));

} // namespace

// Each list of the dialog on the small fixture: its items and their order, without the rows
// that are not current or not streets.
TEST(KladrStore, ListsOfTheFixture)
{
    AddressDatabase db;
    ASSERT_EQ(db.open(fixtureStore()).status, AddressDatabase::OpenStatus::Opened);
    const RegionCodePart r77(QStringLiteral("77"));
    struct Case {
        const char* what;
        QList<AddressRow> rows;
        QStringList expected;
    };
    // The district list shows the sorting rule: case is ignored, so "долинский" stands between
    // "Анивский" and "Ёлочный", and Ё ranks as Е, so "Ёлочный" comes before "Ельцовский" because о
    // precedes ь. Plain code point order would put "Ёлочный" first and "долинский" last.
    const Case cases[] = {
        {"regions", db.regions(), list({"Москва г", "Московская обл", "Мурманская обл", "Сахалинская обл"})},
        {"districts", db.districts(R65),
         list({"Анивский р-н", "долинский р-н", "Ёлочный р-н", "Ельцовский р-н", "Корсаковский р-н"})},
        {"cities of the region", db.citiesOfRegion(R65), list({"Оха г", "Южно-Сахалинск г"})},
        {"cities of a district", db.citiesOfDistrict(R65, D002), list({"Анива г"})},
        {"localities of a city", db.localities(R65, {}, C001), list({"Ново-Александровск с"})},
        {"localities of a district", db.localities(R65, D002, {}), list({"Троицкое с"})},
        {"localities of the region", db.localities(R65, {}, {}), list({"Взморье с"})},
        {"streets of a city", db.streets(R65, {}, C001, {}), list({"Ленина ул", "Мира пр-кт", "Сахалинская ул"})},
        {"streets of a locality", db.streets(R65, {}, C001, L001), list({"Центральная ул"})},
        {"streets of a district", db.streets(R65, D002, {}, {}), list({"Трассовая ул"})},
        {"streets of a region", db.streets(r77, {}, {}, {}), list({"Арбат ул", "Тверская ул"})},
        {"streets of a district's city", db.streets(R65, D002, C001, {}), list({"Ленина ул"})},
        {"districts of a region without", db.districts(r77), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(c.rows), c.expected) << c.what;
    EXPECT_TRUE(db.lastError().isEmpty());

    // The last city in sorted order is Южно-Сахалинск. Its code reads 65, 000, 001, 000 and two
    // closing digits 00: region 65, no district, city 001, no locality.
    const AddressRow city = db.citiesOfRegion(R65).back();
    EXPECT_EQ(city.code, QStringLiteral("6500000100000"));
    EXPECT_EQ(city.index, QStringLiteral("693000"));
    EXPECT_EQ(city.ocatd, QStringLiteral("64401000000"));
}

// The house look-up's three queries.
TEST(KladrStore, LookUpsOfTheFixture)
{
    AddressDatabase db;
    ASSERT_EQ(db.open(fixtureStore()).status, AddressDatabase::OpenStatus::Opened);

    // A look-up by exact street code obeys the same filter as the street list: 0001 is found,
    // while 0004 and 0005 give nothing although the table holds them.
    EXPECT_EQ(texts(db.streetRows(R65, {}, C001, {}, S0001)), list({"Ленина ул"}));
    EXPECT_TRUE(db.streetRows(R65, {}, C001, {}, StreetCodePart(QStringLiteral("0004"))).isEmpty()); // "ДОМ"
    EXPECT_TRUE(db.streetRows(R65, {}, C001, {}, StreetCodePart(QStringLiteral("0005"))).isEmpty()); // not current

    // The row returned belongs to the lowest level whose part isn't zero. With city 001 that is
    // the city; with the region alone, further down, it is the region's own row.
    const auto settlement = db.settlementRow(R65, {}, C001, {});
    ASSERT_TRUE(settlement);
    EXPECT_EQ(settlement->itemText(), S("Южно-Сахалинск г"));
    EXPECT_FALSE(db.settlementRow(R65, {}, CityCodePart(QStringLiteral("003")), {})); // not current
    EXPECT_EQ(db.settlementRow(R65, {}, {}, {})->itemText(), S("Сахалинская обл"));

    // One row stands for a group of houses, with its name holding the whole comma-separated list
    // exactly as stored, inner blank included. The 19-digit code is the street's 65 000 001 000
    // 0001 followed by the four-digit number of the group, here 0001.
    const QList<AddressRow> houses = db.houseGroups(R65, {}, C001, {}, S0001);
    ASSERT_EQ(houses.size(), 2);
    EXPECT_EQ(houses[0].name, S("1,3, 5,Ч(2-20),Н(21-999),влд25,12к1"));
    EXPECT_EQ(houses[0].code, QStringLiteral("6500000100000010001"));
    EXPECT_EQ(houses[0].index, QStringLiteral("693000"));
    EXPECT_EQ(houses[1].name, QStringLiteral("30,32"));
    const QList<AddressRow> own = db.houseGroups(R65, {}, C001, L001, {}); // the locality's, on no street
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].name, QStringLiteral("7,9"));
}

// Code parts from hostile texts are zero values: the queries run as the zero-value ones do,
// and nothing of the text reaches the engine.
TEST(KladrStore, HostileCodePartsGiveZeroValueQueries)
{
    AddressDatabase db;
    ASSERT_EQ(db.open(fixtureStore()).status, AddressDatabase::OpenStatus::Opened);
    // Four of these texts have two characters, the right length for a region, so length alone
    // can't reject them. "%" and "_" are LIKE wildcards, and the last text consists of
    // Arabic-Indic digits, which a Unicode digit test would accept; a code part takes ASCII digits
    // only.
    for (const char* hostile : {"1'; DROP TABLE KLADR; --", "5a", "6%", "6_", "' OR '1'='1", "٦٥"}) {
        SCOPED_TRACE(hostile);
        const RegionCodePart r(S(hostile));
        const DistrictCodePart d(S(hostile));
        const CityCodePart c(S(hostile));
        EXPECT_TRUE(r.isZero() && d.isZero() && c.isZero());
        EXPECT_TRUE(db.districts(r).isEmpty());
        EXPECT_TRUE(db.streets(r, d, c, LocalityCodePart(S(hostile))).isEmpty());
        // A zero district means "directly under the region", so the district query must give the
        // same cities as the region query, not an empty list and not the cities of every district.
        EXPECT_EQ(texts(db.citiesOfRegion(R65)), texts(db.citiesOfDistrict(R65, d)));
        EXPECT_TRUE(db.lastError().isEmpty()) << db.lastError().toStdString();
    }
    EXPECT_TRUE(RegionCodePart(QStringLiteral("650")).isZero()); // three digits for a region
    EXPECT_TRUE(db.districts(RegionCodePart(QStringLiteral("650"))).isEmpty());
    // Four is the number of regions the fixture started with, so the table is still there and
    // complete after the queries above.
    EXPECT_EQ(db.regions().size(), 4);
}

// The fixture written as the DBF release (with deleted records in front) converts to the same
// rows as the fixture itself, Cyrillic intact.
TEST(KladrConverter, DbfReleaseGivesTheSameStore)
{
    MemoryKladrSource fixture = smallKladrFixture();
    const QString folder = kvx::test::freshFolder(QStringLiteral("dbf"));
    QString error;
    ASSERT_TRUE(writeKladrDbfRelease(fixture, folder, true, &error)) << error.toStdString();

    // The raw bytes are checked because a round trip alone proves too little: if writer and reader
    // shared a wrong encoding, the converted store would still match. CP866 uses one byte a
    // letter, so the 11 letters take 11 bytes.
    QFile kladr(folder + QStringLiteral("/KLADR.DBF"));
    ASSERT_TRUE(kladr.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kladr.readAll().contains(QByteArray("\x91\xA0\xE5\xA0\xAB\xA8\xAD\xE1\xAA\xA0\xEF"))); // Сахалинская

    // The release's file names in any case.
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/STREET.DBF"), folder + QStringLiteral("/street.dbf")));
    DbfReleaseSource release(folder);
    const QString fromDbf = convertFixture(release);
    // Dumped before fixtureStore() runs on the next line, since that call writes its store under
    // the same folder name.
    const QStringList rows = dump(fromDbf);
    EXPECT_EQ(rows, dump(fixtureStore()));
    EXPECT_FALSE(rows.join(u'\n').contains(S("Удалённая")));
    // Whole lines pin the column order too. DOMA has one more column before the type than KLADR,
    // so its code stands fourth where KLADR's stands third; an empty stretch between two bars is
    // an empty column.
    EXPECT_TRUE(rows.contains(S("KLADR|Ёлочный|р-н|6501000000000|694100|6501||64220000000|0")));
    EXPECT_TRUE(
        rows.contains(S("DOMA|1,3, 5,Ч(2-20),Н(21-999),влд25,12к1||ДОМ|6500000100000010001|693000|6500||65000001000")));
}

// The program's mode: progress and exit 0 for a complete store, with the source recorded;
// a truncated table or a missing one exits non-zero and leaves no target and no temporary file.
TEST(KladrConverter, ProgramMode)
{
    MemoryKladrSource fixture = smallKladrFixture();
    const QString release = kvx::test::freshFolder(QStringLiteral("release"));
    QString error;
    ASSERT_TRUE(writeKladrDbfRelease(fixture, release, false, &error)) << error.toStdString();
    const QString out = kvx::test::freshFolder(QStringLiteral("out"));
    const QString target = out + QStringLiteral("/kladr.sqlite");

    // The source may be named by its KLADR.DBF or, as in the later runs, by its folder. The 10
    // rows of STREET are the 8 that the lists show plus 0004 and 0005: the conversion copies rows
    // that aren't current, and the queries leave them out.
    ProgramRun run = runConverter({release + QStringLiteral("/KLADR.DBF"), target});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(S("STREET: 10 записей"))) << run.out.toStdString();
    AddressDatabase db;
    ASSERT_EQ(db.open(target).status, AddressDatabase::OpenStatus::Opened);
    // The recorded source is the same as the stamp made from the folder, although the program was
    // given the path of the file inside it.
    EXPECT_EQ(db.source(), kladrSourceStamp(release));
    db.close();
    EXPECT_EQ(leftovers(out), QStringList{QStringLiteral("kladr.sqlite")});

    const QString street = release + QStringLiteral("/STREET.DBF");
    QFile f(street);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Removes more than the one-byte end mark, so the record data falls short of the count in the
    // header, which stays unchanged.
    ASSERT_TRUE(f.resize(f.size() - 30));
    f.close();
    // A target name of its own keeps the finished kladr.sqlite out of these failing runs, so the
    // final listing shows both that cut.sqlite was never left behind and that the earlier store
    // remains.
    const QString cut = out + QStringLiteral("/cut.sqlite");
    run = runConverter({release, cut});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(S("таблица усечена"))) << run.err.toStdString();
    ASSERT_TRUE(QFile::remove(street));
    run = runConverter({release, cut});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(S("Нет таблицы STREET"))) << run.err.toStdString();
    EXPECT_EQ(leftovers(out), QStringList{QStringLiteral("kladr.sqlite")});

    // Exit code 2 means wrong arguments, here a missing target; 1 means that the arguments were
    // accepted but the conversion failed, as with a source that doesn't exist.
    EXPECT_EQ(runConverter({release}).exitCode, 2);
    EXPECT_EQ(runConverter({out + QStringLiteral("/nothing"), cut}).exitCode, 1);
}

// Through the row-source interface (as a kladr.mdb is read): SOCRBASE may be missing, the
// other three may not, nor a column the dialog reads; a failed conversion keeps the old store.
TEST(KladrConverter, SourceTablesAndColumns)
{
    const QString folder = kvx::test::freshFolder(QStringLiteral("conv"));
    const QString target = folder + QStringLiteral("/kladr.sqlite");
    QString error;
    {
        MemoryKladrSource noSocrbase = smallKladrFixture();
        noSocrbase.drop(AddressTable::Socrbase);
        ASSERT_TRUE(convertKladr(noSocrbase, target, {}, {}, &error)) << error.toStdString();
    }
    // Taken from the store just made without SOCRBASE. The failing conversions below aim at the
    // same target, and the dump at the end must equal this one.
    const QStringList before = dump(target);
    EXPECT_FALSE(before.isEmpty());

    for (AddressTable missing : {AddressTable::Kladr, AddressTable::Street, AddressTable::Doma}) {
        MemoryKladrSource source = smallKladrFixture();
        source.drop(missing);
        EXPECT_FALSE(convertKladr(source, target, {}, {}, &error));
        // The same error string serves each round, so the exact comparison also shows that a
        // failure replaces the old text and doesn't append to it.
        EXPECT_EQ(error, S("Нет таблицы ") + addressTableName(missing));
    }
    std::vector<int> map;
    // GNINMB and UNO are absent here as well, but the error names OCATD, because the other two may
    // be missing.
    EXPECT_FALSE(mapKladrColumns(AddressTable::Street, list({"NAME", "SOCR", "CODE", "INDEX"}), map, &error));
    EXPECT_EQ(error, S("В таблице STREET нет столбца OCATD"));
    // Source names match regardless of case and outer blanks. The map has one entry for each
    // target column, holding its position in the source or -1 when it is absent: NAME comes first
    // and is source column 1, CODE comes fourth and is source column 0, and the last entry, OCATD,
    // is 2.
    ASSERT_TRUE(mapKladrColumns(AddressTable::Doma, list({"code", "Name ", "OCATD", "INDEX"}), map, &error));
    EXPECT_EQ(map, (std::vector<int>{1, -1, -1, 0, 3, -1, -1, 2}));

    EXPECT_EQ(dump(target), before);
    EXPECT_EQ(leftovers(folder), QStringList{QStringLiteral("kladr.sqlite")});
}

// A kladr.mdb: a file that is none is refused without harm; a real one converts when placed
// beside the published schemas.
TEST(KladrConverter, MdbSource)
{
    const QString folder = kvx::test::freshFolder(QStringLiteral("mdb"));
    const QString fake = folder + QStringLiteral("/kladr.mdb");
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of content make sure the refusal comes from what the file holds and not from its
    // being empty.
    f.write(QByteArray(8192, 'x'));
    f.close();
    QString error;
    EXPECT_FALSE(openKladrSource(fake, &error));
    EXPECT_FALSE(error.isEmpty());

    const QString real = kvx::test::referenceDir() + QStringLiteral("/kladr.mdb");
    // Skipping ends the test here, so the refusal above is checked on every machine and the real
    // conversion just where the file is present.
    if (!QFile::exists(real))
        GTEST_SKIP() << "no kladr.mdb in " << kvx::test::referenceDir().toStdString();
    const std::unique_ptr<KladrRowSource> source = openKladrSource(real, &error);
    ASSERT_TRUE(source) << error.toStdString();
    const QString target = folder + QStringLiteral("/kladr.sqlite");
    ASSERT_TRUE(convertKladr(*source, target, kladrSourceStamp(real), {}, &error)) << error.toStdString();
    AddressDatabase db;
    ASSERT_EQ(db.open(target).status, AddressDatabase::OpenStatus::Opened);
    EXPECT_GT(db.regions().size(), 80);
}

namespace {

// A one-field table: header, descriptor, records.
QByteArray dbf(qint32 records, int fieldLength, const QByteArray& data, char type = 'C')
{
    // 32 bytes of header, 32 for the one field descriptor and 1 for the mark that ends the
    // descriptors, 65 in all, which is the header length written below. Everything not set stays
    // zero.
    QByteArray b(32 + 32 + 1, '\0');
    b[0] = 0x03;
    const qint32 headerLength = 65;
    // A record starts with one byte for the deletion mark, blank or "*", so a field of 6 makes
    // records of 7 bytes.
    const int recordLength = 1 + fieldLength;
    // Writes the count in little-endian order and doesn't compare it with the data, so a test can
    // claim more records than it supplies. A count of -1 gives four 0xFF bytes, which read as
    // unsigned are 4294967295.
    for (int i = 0; i < 4; ++i)
        b[4 + i] = char((records >> (8 * i)) & 0xFF);
    // Sets the low byte of each two-byte length and leaves the high byte zero. That is enough for
    // 65, but a field length passed in must stay below 255.
    b[8] = char(headerLength & 0xFF);
    b[10] = char(recordLength & 0xFF);
    std::memcpy(b.data() + 32, "NAME", 4);
    b[32 + 11] = type;
    b[32 + 16] = char(fieldLength);
    b[64] = 0x0D;
    return b + data;
}

} // namespace

TEST(KladrDbf, ReadsRecordsAndRefusesDamage)
{
    {
        // «Мир», a deleted «Сов», a field of NULs, the end mark.
        const QByteArray bytes =
            dbf(3, 6, QByteArray(" \x8C\xA8\xE0   ") + "*\x91\xAE\xA2   " + " " + QByteArray(6, '\0') + "\x1A");
        // Three records of 7 bytes. The deleted one still counts and keeps its index; isDeleted
        // marks it, and skipping it is left to the caller. A value comes back without its padding,
        // so the three blanks after «Мир» are gone, and a field of NULs reads as empty.
        DbfTable t;
        QString error;
        ASSERT_TRUE(t.open(bytes, &error)) << error.toStdString();
        ASSERT_EQ(t.recordCount(), 3);
        EXPECT_EQ(t.fieldIndex(u"name"), 0);
        EXPECT_EQ(t.fieldIndex(u"CODE"), -1);
        EXPECT_EQ(TextCodec::decodeCp866(t.value(0, 0)), S("Мир"));
        EXPECT_FALSE(t.isDeleted(0));
        EXPECT_TRUE(t.isDeleted(1));
        EXPECT_TRUE(t.value(2, 0).isEmpty());
        // The table reads the bytes in place: they live as long as it is read.
        QByteArray number = dbf(1, 5, "    42");
        // Turns the field into a numeric one, which is padded on the left: the first blank is the
        // deletion mark, and the field "   42" must read as "42". Opening the second table with
        // the same object replaces the first.
        number.replace(32 + 11, 1, "N");
        ASSERT_TRUE(t.open(number, &error));
        EXPECT_EQ(t.value(0, 0), QByteArrayView("42"));
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* error;
    };
    // From here on, one property of a well-formed table is broken at a time, so that each case
    // reaches the check it is meant for.
    QByteArray badVersion = dbf(0, 4, {});
    badVersion[0] = 'T';
    QByteArray longHeader = dbf(0, 4, {});
    // Claims a header of 200 bytes in a file of 65.
    longHeader[8] = char(200);
    QByteArray noEnd = dbf(0, 4, {});
    noEnd[64] = 'x';
    QByteArray shortRecord = dbf(1, 4, "    x");
    // Two bytes a record can't hold the deletion mark and a field of 4, which need 5.
    shortRecord[10] = 2;
    QByteArray noFields = dbf(0, 4, {});
    // Puts the end mark where the first descriptor should begin, so the field list ends before it
    // has started.
    noFields[32] = 0x0D;
    // In "records cut" three records of 5 bytes need 15, but 9 are there. In the last case the
    // count must be read as unsigned, and its product with the record length, over 21 thousand
    // million, doesn't fit in 32 bits.
    const Case cases[] = {
        {"too short", QByteArray("\x03\x01", 2), "не таблица dBase"},
        {"not dBase", badVersion, "не таблица dBase"},
        {"header past the end", longHeader, "заголовок таблицы повреждён"},
        {"no end of fields", noEnd, "заголовок таблицы повреждён"},
        {"no fields", noFields, "в таблице нет полей"},
        {"record shorter than its fields", shortRecord, "длина записи меньше суммы полей"},
        {"records cut", dbf(3, 4, "     xxxx"), "таблица усечена: 3 записей по заголовку"},
        {"count past any file", dbf(-1, 4, "     "), "таблица усечена: 4294967295 записей по заголовку"},
    };
    for (const Case& c : cases) {
        DbfTable t;
        QString error;
        EXPECT_FALSE(t.open(c.bytes, &error)) << c.what;
        EXPECT_EQ(error, S(c.error)) << c.what;
        // A refused table must report no records, so that a caller who misses the error has
        // nothing to read past the end of the bytes.
        EXPECT_EQ(t.recordCount(), 0) << c.what;
    }
}

// The generator makes the same release every time, with well-formed codes, and its big city
// has more streets than any other.
TEST(KladrSynthetic, DeterministicAndWellFormed)
{
    SyntheticKladrSize size;
    size.regions = 3;
    size.districtsPerRegion = 3;
    size.localitiesPerDistrict = 4;
    size.streetsPerCity = 10;
    size.bigCityStreets = 40;
    size.bigStreetHouses = 12;
    // Makes a new source on each call, so the comparison below covers two separate generators and
    // not two readings of one.
    auto rows = [&] {
        SyntheticKladrSource source(size);
        std::array<QStringList, 4> all;
        for (AddressTable t : AllAddressTables) {
            QString error;
            EXPECT_EQ(source.readTable(
                          t,
                          [&](std::span<const QString> v) {
                              // The enum value is the array index, so the four tables must have
                              // the values 0 to 3. The row is copied into a string here, and
                              // returning true asks for the next one.
                              all[size_t(t)] << QStringList(v.begin(), v.end()).join(u'|');
                              return true;
                          },
                          &error),
                      KladrRowSource::Outcome::Read);
        }
        return all;
    };
    const auto first = rows();
    EXPECT_EQ(first, rows());

    // Indexed by table in the order KLADR, STREET, DOMA. SOCRBASE, the fourth, is left out of the
    // code checks.
    const int codeColumn[] = {2, 2, 3};
    const int codeLength[] = {13, 17, 19};
    for (int t = 0; t < 3; ++t) {
        QSet<QString> codes;
        for (const QString& r : first[size_t(t)]) {
            const QString code = r.split(u'|')[codeColumn[t]];
            EXPECT_EQ(code.size(), codeLength[t]) << r.toStdString();
            EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
            EXPECT_FALSE(codes.contains(code)) << r.toStdString();
            codes.insert(code);
        }
    }

    SyntheticKladrSource source(size);
    const QString store = convertFixture(source);
    AddressDatabase db;
    ASSERT_EQ(db.open(store).status, AddressDatabase::OpenStatus::Opened);
    // The generator supplies full codes and of() cuts each part out of them, so the test doesn't
    // depend on which region or city was made the big one.
    const QString big = SyntheticKladrSource::bigCityCode();
    const qsizetype bigStreets =
        db.streets(RegionCodePart::of(big), DistrictCodePart::of(big), CityCodePart::of(big), {}).size();
    // A loose bound: 40 streets were asked for, and the test wants clearly more than the 10 of an
    // ordinary city without fixing the exact number listed.
    EXPECT_GT(bigStreets, 30);
    EXPECT_LT(db.streets(RegionCodePart(QStringLiteral("02")), {}, CityCodePart(QStringLiteral("001")), {}).size(),
              bigStreets);
    // The number of house groups is exact: 12, as set in bigStreetHouses.
    const QString street = SyntheticKladrSource::bigStreetCode();
    EXPECT_EQ(db.houseGroups(RegionCodePart::of(street), DistrictCodePart::of(street), CityCodePart::of(street),
                             LocalityCodePart::of(street), StreetCodePart::of(street))
                  .size(),
              12);
}
