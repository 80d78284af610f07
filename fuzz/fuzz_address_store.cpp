// Any bytes as a user's address store (the SQLite file the address dialog reads): a file that
// begins as SQLite files do is taken as it is; other bytes are lines "T|value|value..." (T the
// table: K, S, D or another letter for SOCRBASE) that the converter's writer turns into a store
// first, so the mutations reach the queries too.
// Opened read-only, every query run over the first rows of each list: nothing crashes, a
// refused store answers no query, and the file is never changed.
#include "fuzz_check.h"
#include "platform/address_database.h"
#include "platform/files.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

using namespace kvx::platform;

namespace {

constexpr int Taken = 3; // rows of each list gone into

QByteArray storeOf(const QByteArray& bytes, const QString& path)
{
    if (bytes.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return bytes;
    QFile::remove(path);
    AddressStoreWriter w;
    if (!w.create(path))
        return {};
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> parts = line.split('|');
        // "K" KLADR, "S" STREET, "D" DOMA, anything else SOCRBASE.
        const char letter = parts.front().isEmpty() ? 'K' : parts.front()[0];
        const int table = letter == 'K' ? 0 : letter == 'S' ? 1 : letter == 'D' ? 2 : 3;
        std::vector<QString> values;
        for (qsizetype i = 1; i < parts.size(); ++i)
            values.push_back(QString::fromUtf8(parts[i]));
        if (!w.insert(AllAddressTables[size_t(table)], values))
            break;
    }
    w.finish({QStringLiteral("/нет/КЛАДР"), qint64(bytes.size()), {}});
    return Files().readBytes(path).value_or(QByteArray());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000)
        return 0;
    static QTemporaryDir folder;
    const QString made = folder.filePath(QStringLiteral("made.sqlite"));
    const QString path = folder.filePath(QStringLiteral("kladr.sqlite"));
    const QByteArray store = storeOf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), made);
    QFile::remove(path);
    Files().writeBytesAtomically(path, store);
    const QByteArray before = QCryptographicHash::hash(store, QCryptographicHash::Sha256);

    {
        AddressDatabase db;
        const AddressDatabase::OpenResult opened = db.open(path);
        CHECK((opened.status == AddressDatabase::OpenStatus::Opened) == db.isOpen());
        if (!db.isOpen()) {
            CHECK(db.regions().isEmpty());
        } else {
            db.source();
            for (const AddressRow& r : db.regions().mid(0, Taken)) {
                const auto region = RegionCodePart::of(r.code);
                for (const AddressRow& d : db.districts(region).mid(0, Taken)) {
                    const auto district = DistrictCodePart::of(d.code);
                    for (const AddressRow& c : db.citiesOfDistrict(region, district).mid(0, Taken))
                        db.localities(region, district, CityCodePart::of(c.code));
                }
                for (const AddressRow& c : db.citiesOfRegion(region).mid(0, Taken)) {
                    const auto district = DistrictCodePart::of(c.code);
                    const auto city = CityCodePart::of(c.code);
                    for (const AddressRow& l : db.localities(region, district, city).mid(0, Taken)) {
                        const auto locality = LocalityCodePart::of(l.code);
                        db.settlementRow(region, district, city, locality);
                        for (const AddressRow& s : db.streets(region, district, city, locality).mid(0, Taken)) {
                            const auto street = StreetCodePart::of(s.code);
                            db.streetRows(region, district, city, locality, street);
                            db.houseGroups(region, district, city, locality, street);
                        }
                        db.houseGroups(region, district, city, locality, StreetCodePart::of(QString()));
                    }
                }
            }
        }
    }
    const std::optional<QByteArray> after = Files().readBytes(path);
    CHECK(after && QCryptographicHash::hash(*after, QCryptographicHash::Sha256) == before);
    return 0;
}
