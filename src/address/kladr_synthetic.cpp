/*
 * Makes up classifier data: a small fixture written out by hand, and a large release computed row
 * by row. The large one draws names, types and postal indexes from hashes of the code parts, so it
 * needs no stored data and comes out the same on each run. Its tables share one walk over the
 * settlements, which keeps street and house codes in step with the KLADR rows.
 * writeKladrDbfRelease turns a row source into DBF files, and ensureSyntheticKladr chains
 * generator, DBF files and converter into a cached store, marked complete as the last step.
 */
#include "address/kladr_synthetic.h"

#include "address/kladr_dbf.h"

#include <QDir>
#include <QFile>

#include <array>

namespace kvx::address {
namespace {

using Row = MemoryKladrSource::Row;

// Shared by the fixture and the full-size release. Built during static initialisation, so neither
// may be used from another file's static initialisers.
const std::vector<Row> SocrbaseRows = {
    {"1", "обл", "Область", "105"}, {"1", "край", "Край", "104"},    {"1", "Респ", "Республика", "102"},
    {"1", "г", "Город", "103"},     {"2", "р-н", "Район", "201"},    {"3", "г", "Город", "301"},
    {"4", "с", "Село", "417"},      {"4", "д", "Деревня", "405"},    {"4", "п", "Поселок", "421"},
    {"5", "ул", "Улица", "529"},    {"5", "пер", "Переулок", "519"}, {"5", "пр-кт", "Проспект", "522"},
    {"6", "ДОМ", "Дом", "601"},
};

} // namespace

MemoryKladrSource smallKladrFixture()
{
    MemoryKladrSource s;
    // The code reads as region 2 digits, district 3, city 3, locality 3 and actuality 2:
    // 6500200100000 is city 001 in district 002 of region 65. Its first four digits also fill the
    // fifth column.
    auto kladr = [&](const char* name, const char* socr, const char* code, const char* index, const char* ocatd) {
        s.add(AddressTable::Kladr,
              {QString::fromUtf8(name), QString::fromUtf8(socr), QString::fromLatin1(code), QString::fromLatin1(index),
               QString::fromLatin1(code).left(4), QString(), QString::fromLatin1(ocatd), QStringLiteral("0")});
    };
    // Regions, one of them no longer current.
    kladr("Сахалинская", "обл", "6500000000000", "693000", "64000000000");
    kladr("Мурманская", "обл", "5100000000000", "183000", "47000000000");
    kladr("Москва", "г", "7700000000000", "101000", "45000000000");
    // The one region with no postal index, for the empty case.
    kladr("Московская", "обл", "5000000000000", "", "46000000000");
    // The ending 51 in place of 00 is what makes a row no longer current.
    kladr("Камчатская", "обл", "4100000000051", "683000", "30000000000");
    // Districts of region 65: letter case and "ё" that the order must see through.
    kladr("Корсаковский", "р-н", "6500800000000", "694020", "64216000000");
    kladr("Анивский", "р-н", "6500200000000", "694030", "64208000000");
    kladr("Ёлочный", "р-н", "6501000000000", "694100", "64220000000");
    kladr("долинский", "р-н", "6500500000000", "694050", "64212000000");
    kladr("Ельцовский", "р-н", "6501200000000", "694120", "64224000000");
    kladr("Старый", "р-н", "6500300000051", "694060", "64210000000");
    // Cities of the region outside any district, and one of a district.
    kladr("Южно-Сахалинск", "г", "6500000100000", "693000", "64401000000");
    kladr("Оха", "г", "6500000200000", "694490", "64430000000");
    kladr("Прежний", "г", "6500000300051", "694500", "64432000000");
    kladr("Анива", "г", "6500200100000", "694030", "64208501000");
    // Localities of a city, of a district, of the region itself.
    kladr("Ново-Александровск", "с", "6500000100100", "693904", "64401365000");
    kladr("Троицкое", "с", "6500200000100", "694040", "64208820001");
    kladr("Забытое", "с", "6500200000251", "694041", "64208820002");
    kladr("Взморье", "с", "6500000000100", "694230", "64248805002");

    // A street code puts four digits for the street before the actuality: 65000001000000100 is
    // street 0001 of city 001 in region 65. The last column takes the first eleven digits, the
    // part that names the settlement.
    auto street = [&](const char* name, const char* socr, const char* code, const char* index) {
        s.add(AddressTable::Street,
              {QString::fromUtf8(name), QString::fromUtf8(socr), QString::fromLatin1(code), QString::fromLatin1(index),
               QString::fromLatin1(code).left(4), QString(), QString::fromLatin1(code).left(11)});
    };
    street("Ленина", "ул", "65000001000000100", "693000");
    // Street 0003 comes before 0002, so the rows are not in code order and a reader cannot lean on
    // it.
    street("Сахалинская", "ул", "65000001000000300", "693020");
    street("Мира", "пр-кт", "65000001000000200", "693004");
    // A street row whose type is the one used for houses.
    street("Школьная", "ДОМ", "65000001000000400", "693005");
    street("Победы", "ул", "65000001000000551", "693006");
    street("Центральная", "ул", "65000001001000100", "693904");
    // The same name as in the first city, told apart only by the code.
    street("Ленина", "ул", "65002001000000100", "694030");
    // City and locality are both zero: the street belongs to district 002 directly.
    street("Трассовая", "ул", "65002000000000100", "694030");
    // Here the region is itself the city, so only the region and street parts are filled.
    street("Тверская", "ул", "77000000000000200", "125009");
    street("Арбат", "ул", "77000000000000100", "119002");

    // A house code ends in four digits for the street and four for the group, with no actuality
    // part.
    auto house = [&](const char* name, const char* code, const char* index) {
        s.add(AddressTable::Doma, {QString::fromUtf8(name), QString(), QStringLiteral("ДОМ"), QString::fromLatin1(code),
                                   QString::fromLatin1(index), QString::fromLatin1(code).left(4), QString(),
                                   QString::fromLatin1(code).left(11)});
    };
    // One row packs many houses: single numbers, a stray blank, an even range Ч, an odd range Н,
    // and forms with letters.
    house("1,3, 5,Ч(2-20),Н(21-999),влд25,12к1", "6500000100000010001", "693000");
    // A second group on the same street, with a postal index of its own.
    house("30,32", "6500000100000010002", "693001");
    // Street part 0000: houses that belong to the locality 001 of the city and stand on no street.
    house("7,9", "6500000100100000001", "693904");
    house("Ч(2-8)", "6500200100000010001", "694030");

    for (const Row& r : SocrbaseRows)
        s.add(AddressTable::Socrbase, r);
    return s;
}

// ---- the full-size release ----
namespace {

// The SplitMix64 step. Unsigned arithmetic wraps the same way on all platforms, so the data does
// too. A change here or in the word lists alters the release, and SyntheticKladrVersion must
// change with it or cached copies stay in use.
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

const std::array<const char*, 40> Roots = {
    "Берез", "Вишн",    "Гор",      "Дуб",    "Ёлк",     "Жук",     "Зелен",   "Иван",      "Калин",    "Лесн",
    "Луг",   "Мир",     "Набережн", "Нов",    "Озерн",   "Полев",   "Рабоч",   "Садов",     "Сосн",     "Тих",
    "Ульян", "Фабричн", "Хутор",    "Цветоч", "Черемух", "Школьн",  "Щорс",    "Юбилейн",   "Ягодн",    "Солнечн",
    "Речн",  "Степн",   "Заводск",  "Липов",  "Кедров",  "Рябинов", "Советск", "Октябрьск", "Пионерск", "Молодежн",
};
// The empty entry joins a root directly to its ending.
const std::array<const char*, 8> Middles = {"", "о", "ин", "ов", "ец", "ан", "ор", "ен"};
const std::array<const char*, 6> StreetEnds = {"ая", "ый", "ская", "ной", "ова", "ина"};
const std::array<const char*, 5> PlaceEnds = {"ово", "ино", "ка", "ное", "ск"};
// Repeating "ул" six times in ten entries makes about six streets in ten of that type.
const std::array<const char*, 10> StreetTypes = {"ул", "ул", "ул", "ул", "ул", "ул", "пер", "пр-кт", "проезд", "б-р"};
const std::array<const char*, 5> PlaceTypes = {"с", "д", "п", "х", "рп"};
const std::array<const char*, 3> RegionTypes = {"обл", "край", "Респ"};

// Callers shift the hash before each draw, so the words of one row come from different bits.
template <size_t N>
QString pick(const std::array<const char*, N>& words, quint64 h)
{
    return QString::fromUtf8(words[h % N]);
}

// A code of fixed-width parts, each part a number of its width.
class CodeBuilder {
public:
    // Fills the part from its last digit backwards, which gives the leading zeros: part(7, 3)
    // writes 007. A value too wide loses its upper digits, 1234 in three places becoming 234, so
    // values must fit their width and not be negative.
    CodeBuilder& part(int value, int width)
    {
        for (int i = width - 1; i >= 0; --i) {
            buf_[size_t(n_ + i)] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        n_ += width;
        return *this;
    }
    QString text() const { return QString::fromUtf16(buf_.data(), n_); }

private:
    // Room for the longest code, a house's: 2 + 3 + 3 + 3 + 4 + 4 = 19 digits. Parts adding up to
    // more would write past the end.
    std::array<char16_t, 19> buf_{};
    int n_ = 0;
};

// settlementCode(1, 0, 2, 3) gives 0100000200300.
QString settlementCode(int r, int d, int c, int l, int actuality = 0)
{
    return CodeBuilder().part(r, 2).part(d, 3).part(c, 3).part(l, 3).part(actuality, 2).text();
}

QString streetCode(int r, int d, int c, int l, int s, int actuality = 0)
{
    return CodeBuilder().part(r, 2).part(d, 3).part(c, 3).part(l, 3).part(s, 4).part(actuality, 2).text();
}

QString houseCode(int r, int d, int c, int l, int s, int h)
{
    return CodeBuilder().part(r, 2).part(d, 3).part(c, 3).part(l, 3).part(s, 4).part(h, 4).text();
}

// Packs the parts into separate decimal places before mixing, so different places get different
// keys while d, c and l stay below 1000 and s below 10000. For 1, 0, 2, 3, 4 the key is
// 10000020030004. Actuality is left out.
quint64 codeHash(int r, int d, int c, int l, int s = 0)
{
    return mix(((((quint64(r) * 1000 + d) * 1000 + c) * 1000 + l) * 10000) + s);
}

// Each region has its own thousand: region 65 gets 165000 to 165999.
QString postalIndex(int r, quint64 h)
{
    return QString::number(100000 + r * 1000 + int(h % 1000));
}
QString okato(int r, int d, int c)
{
    return CodeBuilder().part(r, 2).part(d, 3).part(c, 3).part(0, 3).text();
}

// One settlement of the walk: its code parts and how many streets it has.
struct Settlement {
    // c is 0 for a locality directly in a district, d is 0 outside any district, and l is 0 for a
    // city itself.
    int r, d, c, l;
    int streets;
};

} // namespace

// Generates rows on the fly into one reused vector, so the sink must copy what it keeps. error is
// never set: the only failure is a sink that stops the walk.
KladrRowSource::Outcome SyntheticKladrSource::readTable(AddressTable table, const KladrRowSink& sink, QString*)
{
    const SyntheticKladrSize& z = size_;
    std::vector<QString> v(platform::addressTableColumns(table).size());
    // Turns false when the sink refuses a row. The loops and row helpers look at it, so the sink
    // is not called again even where a walk runs on for a while.
    bool ok = true;

    if (table == AddressTable::Socrbase) {
        for (const Row& row : SocrbaseRows)
            if (!sink(row))
                return Outcome::Failed;
        return Outcome::Read;
    }

    auto kladrRow = [&](const QString& name, const QString& socr, int r, int d, int c, int l, int actuality) {
        const quint64 h = codeHash(r, d, c, l);
        // The fifth column is 1000 + r * 100 + d % 100, so region 12, district 5 gives 2205.
        v = {name,
             socr,
             settlementCode(r, d, c, l, actuality),
             postalIndex(r, h),
             QString::number(1000 + r * 100 + d % 100),
             QString(),
             okato(r, d, c),
             QStringLiteral("0")};
        ok = ok && sink(v);
    };
    // For the hash 0x010203 the remainders 11, 2 and 1 pick "Мир", "ин" and "ино": "Миринино".
    auto placeName = [](quint64 h, const auto& ends) {
        return pick(Roots, h) + pick(Middles, h >> 8) + pick(ends, h >> 16);
    };

    // The settlements that have streets, in code order within each region.
    auto forEachSettlement = [&](auto&& visit) {
        for (int r = 1; r <= z.regions && ok; ++r) {
            for (int c = 1; c <= z.citiesPerRegion; ++c) {
                // Only the first city of region 1 gets the large number of streets.
                const bool big = r == 1 && c == 1;
                visit(Settlement{r, 0, c, 0, big ? z.bigCityStreets : z.streetsPerCity}, true);
                for (int l = 1; l <= z.localitiesPerCity; ++l)
                    visit(Settlement{r, 0, c, l, z.streetsPerLocality}, false);
            }
            for (int d = 1; d <= z.districtsPerRegion; ++d) {
                // Only odd districts have a city, always number 1: with five districts, those are
                // 1, 3 and 5.
                if (d % 2 == 1) {
                    visit(Settlement{r, d, 1, 0, z.streetsPerCity}, true);
                    for (int l = 1; l <= z.localitiesPerCity; ++l)
                        visit(Settlement{r, d, 1, l, z.streetsPerLocality}, false);
                }
                for (int l = 1; l <= z.localitiesPerDistrict; ++l)
                    visit(Settlement{r, d, 0, l, z.streetsPerLocality}, false);
            }
        }
    };

    if (table == AddressTable::Kladr) {
        for (int r = 1; r <= z.regions && ok; ++r) {
            const quint64 h = codeHash(r, 0, 0, 0);
            kladrRow(pick(Roots, h) + QStringLiteral("ская"), pick(RegionTypes, h >> 8), r, 0, 0, 0, 0);
            // Regions 10, 20 and so on get a second row with the same code but for the ending 51,
            // its name drawn from other bits of the same hash.
            if (r % 10 == 0)
                kladrRow(pick(Roots, h >> 4) + QStringLiteral("ская"), QStringLiteral("обл"), r, 0, 0, 0, 51);
            for (int d = 1; d <= z.districtsPerRegion; ++d)
                kladrRow(pick(Roots, codeHash(r, d, 0, 0)) + QStringLiteral("ский"), QStringLiteral("р-н"), r, d, 0, 0,
                         0);
            // A district that was merged away: no longer current.
            kladrRow(QStringLiteral("Упраздненный"), QStringLiteral("р-н"), r, z.districtsPerRegion + 1, 0, 0, 51);
        }
        // Settlements follow after the regions and districts of the whole table, not region by
        // region.
        forEachSettlement([&](const Settlement& s, bool city) {
            const quint64 h = codeHash(s.r, s.d, s.c, s.l);
            if (city)
                kladrRow(placeName(h, PlaceEnds), QStringLiteral("г"), s.r, s.d, s.c, 0, 0);
            else
                kladrRow(placeName(h, PlaceEnds), pick(PlaceTypes, h >> 24), s.r, s.d, s.c, s.l, 0);
        });
        return ok ? Outcome::Read : Outcome::Failed;
    }

    if (table == AddressTable::Street) {
        forEachSettlement([&](const Settlement& s, bool) {
            // Street numbers have four digits in the code, so a settlement may have at most 9999
            // streets.
            for (int n = 1; n <= s.streets && ok; ++n) {
                const quint64 h = codeHash(s.r, s.d, s.c, s.l, n);
                // Now and then a row that no longer counts, or one of type "ДОМ".
                const bool obsolete = h % 97 == 0;
                // The divisors 97 and 89 are tested separately, so a row can be both obsolete and
                // of type "ДОМ".
                const QString socr = h % 89 == 0 ? QStringLiteral("ДОМ") : pick(StreetTypes, h >> 32);
                v = {placeName(h, StreetEnds),
                     socr,
                     streetCode(s.r, s.d, s.c, s.l, n, obsolete ? 51 : 0),
                     postalIndex(s.r, h),
                     QString::number(1000 + s.r * 100 + s.d % 100),
                     QString(),
                     okato(s.r, s.d, s.c)};
                // No need to combine with the old value: the loop condition has just found ok
                // true.
                ok = sink(v);
            }
        });
        return ok ? Outcome::Read : Outcome::Failed;
    }

    // DOMA: two or three house groups a street, many on the big city's first street, and
    // houses of every tenth locality that stand on no street.
    forEachSettlement([&](const Settlement& s, bool) {
        auto group = [&](int street, int g) {
            // Mixing in the group number gives the groups of one street different forms and postal
            // indexes.
            const quint64 h = codeHash(s.r, s.d, s.c, s.l, street) ^ mix(quint64(g));
            // Each group owns forty numbers, and lo is odd: group 1 starts at 1, group 2 at 41.
            // Group 2 is then Ч(42-80), Н(41-79) or single numbers in that span, so groups of a
            // street never share a house.
            const int lo = 1 + 40 * (g - 1);
            QString name;
            switch (h % 4) {
            case 0: name = QStringLiteral("Ч(%1-%2)").arg(lo + 1).arg(lo + 39); break;
            case 1: name = QStringLiteral("Н(%1-%2)").arg(lo).arg(lo + 38); break;
            case 2: name = QStringLiteral("%1,%2,%3к1,влд%4").arg(lo).arg(lo + 2).arg(lo + 4).arg(lo + 6); break;
            default: name = QStringLiteral("%1,%2,%3").arg(lo + 1).arg(lo + 3).arg(lo + 5); break;
            }
            v = {name,
                 QString(),
                 QStringLiteral("ДОМ"),
                 houseCode(s.r, s.d, s.c, s.l, street, g),
                 postalIndex(s.r, h),
                 QString::number(1000 + s.r * 100 + s.d % 100),
                 QString(),
                 okato(s.r, s.d, s.c)};
            ok = ok && sink(v);
        };
        // Matches localities 1, 11, 21 and so on directly under a district; those of cities have c
        // above 0. Street 0 in the code means no street.
        if (s.l % 10 == 1 && s.c == 0)
            group(0, 1);
        for (int n = 1; n <= s.streets && ok; ++n) {
            const bool bigStreet = s.r == 1 && s.d == 0 && s.c == 1 && s.l == 0 && n == 1;
            // Odd streets get three groups, even ones two. Group numbers have four digits in the
            // code, which limits bigStreetHouses to 9999.
            const int groups = bigStreet ? z.bigStreetHouses : 2 + n % 2;
            for (int g = 1; g <= groups && ok; ++g)
                group(n, g);
        }
    });
    return ok ? Outcome::Read : Outcome::Failed;
}

// Writes one table after another and stops at the first failure; files written up to then stay in
// the folder.
bool writeKladrDbfRelease(KladrRowSource& source, const QString& folder, bool deletedDecoys, QString* error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Нельзя создать папку %1").arg(folder);
        return false;
    }
    for (AddressTable table : platform::AllAddressTables) {
        const QString path = QDir(folder).filePath(platform::addressTableName(table) + QStringLiteral(".DBF"));
        // The file is created before the source is asked for its rows, so a table that proves
        // absent leaves an empty one to be removed below.
        DbfWriter writer;
        if (!writer.open(path, kladrDbfFields(table), error))
            return false;
        bool first = true;
        bool written = true;
        QString why;
        const auto outcome = source.readTable(
            table,
            [&](std::span<const QString> values) {
                if (first && deletedDecoys) {
                    // A copy of the first real row under another name, flagged as deleted. A
                    // reader that ignores the flag would show it.
                    std::vector<QString> decoy(values.begin(), values.end());
                    decoy[0] = QStringLiteral("Удалённая запись");
                    written = writer.append(decoy, true);
                }
                first = false;
                // Keeps a failed decoy from being hidden by a later success.
                written = written && writer.append(values);
                return written;
            },
            &why);
        // Finished before the outcome is looked at, so the file is closed by the time it may have
        // to be removed.
        if (!writer.finish(error))
            return false;
        if (outcome == KladrRowSource::Outcome::Absent) {
            QFile::remove(path);
            continue;
        }
        if (outcome != KladrRowSource::Outcome::Read || !written) {
            // An empty message from the source means that the sink stopped the walk, that is, a
            // record could not be written.
            if (error)
                *error = why.isEmpty() ? QStringLiteral("%1: запись не удалась").arg(path) : why;
            return false;
        }
    }
    return true;
}

std::optional<SyntheticKladrFiles> ensureSyntheticKladr(const QString& cacheFolder, const KladrProgress& progress,
                                                        QString* error)
{
    const QString name = QStringLiteral("kladr-synthetic-v%1").arg(SyntheticKladrVersion);
    QDir cache(cacheFolder);
    const QString folder = cache.filePath(name);
    const SyntheticKladrFiles files{folder + QStringLiteral("/dbf"), folder + QStringLiteral("/kladr.sqlite")};
    // Written last, so its presence vouches for both the DBF files and the store. A folder of the
    // current version without it, left by a run that broke off, also matches the pattern below and
    // is removed and built anew.
    const QString complete = folder + QStringLiteral("/complete");
    if (QFile::exists(complete))
        return files;

    // Copies of other versions only take room.
    for (const QString& old : cache.entryList({QStringLiteral("kladr-synthetic-v*")}, QDir::Dirs))
        QDir(cache.filePath(old)).removeRecursively();
    if (progress)
        progress(QStringLiteral("Создаётся синтетический классификатор в %1").arg(folder));
    SyntheticKladrSource source;
    if (!writeKladrDbfRelease(source, files.dbfFolder, false, error))
        return std::nullopt;
    // The store is made from the DBF files just written, not from the generator, so it passes
    // through the same reading and decoding as a real release.
    DbfReleaseSource release(files.dbfFolder);
    // The stamp is taken once the files are finished, so the source recorded in the store matches
    // them.
    if (!convertKladr(release, files.store, kladrSourceStamp(files.dbfFolder), progress, error))
        return std::nullopt;
    // Opening for writing is enough to create the marker; it holds no data.
    QFile marker(complete);
    if (!marker.open(QIODevice::WriteOnly)) {
        if (error)
            *error = marker.errorString();
        return std::nullopt;
    }
    return files;
}

} // namespace kvx::address
