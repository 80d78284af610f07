#pragma once
// Made-up releases of the address classifier, the same on every run: the small fixture of the
// tests and a full-size one for the benchmarks, each as rows, as a store and as DBF files.

#include "address/kladr_convert.h"
#include "address/kladr_source.h"

#include <QString>

#include <optional>

namespace kvx::address {

// A few dozen rows: region 65 with districts, cities and localities behind "000" gaps, the
// regions «Москва г», «Московская обл» and «Мурманская обл», rows that are no longer current,
// a STREET row of type "ДОМ", and the house group «1,3, 5,Ч(2-20),Н(21-999),влд25,12к1».
MemoryKladrSource smallKladrFixture();

// Raised whenever the full-size release changes, so that a built copy is made anew.
inline constexpr int SyntheticKladrVersion = 1;

struct SyntheticKladrSize {
    int regions = 85;
    int districtsPerRegion = 24; // a city in every other one
    int citiesPerRegion = 3;     // outside any district
    int localitiesPerDistrict = 105;
    int localitiesPerCity = 2;
    int streetsPerLocality = 5;
    int streetsPerCity = 100;
    int bigCityStreets = 6000; // the first city of the first region
    int bigStreetHouses = 200; // the first street of that city

    static SyntheticKladrSize full() { return {}; }
};

// The full-size release (about 220,000 KLADR rows, 1.2 million streets, 3 million house
// groups), generated row by row as it is read.
class SyntheticKladrSource : public KladrRowSource {
public:
    explicit SyntheticKladrSource(SyntheticKladrSize size = SyntheticKladrSize::full()) : size_(size) {}

    Outcome readTable(AddressTable table, const KladrRowSink& sink, QString* error) override;

    // The codes of the city with most streets and of its street with most house groups.
    static QString bigCityCode() { return QStringLiteral("0100000100000"); }
    static QString bigStreetCode() { return QStringLiteral("01000001000000100"); }

private:
    SyntheticKladrSize size_;
};

// Writes the source's tables as the DBF release (one file per table it has). With decoys,
// each table starts with a deleted record that a reader must skip.
bool writeKladrDbfRelease(KladrRowSource& source, const QString& folder, bool deletedDecoys, QString* error);

// The full-size release as DBF files and as a store, built once under `cacheFolder` and
// reused while SyntheticKladrVersion holds (older versions are removed).
struct SyntheticKladrFiles {
    QString dbfFolder;
    QString store;
};
std::optional<SyntheticKladrFiles> ensureSyntheticKladr(const QString& cacheFolder, const KladrProgress& progress,
                                                        QString* error);

} // namespace kvx::address
