#include "address/kladr_dbf.h"
#include "address/kladr_synthetic.h"
#include "bench_env.h"
#include "platform/address_database.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace kvx::address;
using namespace kvx::platform;

namespace {

// The full-size synthetic release, built on first use into a folder that outlives the run
// and reused while the generator's version holds.
const SyntheticKladrFiles& fullSizeRelease()
{
    static const SyntheticKladrFiles files = [] {
        QString error;
        const auto f = ensureSyntheticKladr(
            QDir::tempPath() + QStringLiteral("/kvx-bench-kladr"),
            [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); }, &error);
        if (!f) {
            std::fprintf(stderr, "synthetic classifier: %s\n", qPrintable(error));
            std::abort();
        }
        return *f;
    }();
    return files;
}

} // namespace

// Type-ahead in the street combo of the city with most streets: its street list (bound code
// parts, ordered by name) and the first item that begins with the three typed letters.
static void BM_AddressLookup(benchmark::State& state)
{
    AddressDatabase db;
    if (db.open(fullSizeRelease().store).status != AddressDatabase::OpenStatus::Opened) {
        state.SkipWithError("the synthetic store does not open");
        return;
    }
    const QString city = SyntheticKladrSource::bigCityCode();
    const RegionCodePart r = RegionCodePart::of(city);
    const DistrictCodePart d = DistrictCodePart::of(city);
    const CityCodePart c = CityCodePart::of(city);
    const LocalityCodePart l = LocalityCodePart::of(city);
    const QList<AddressRow> list = db.streets(r, d, c, l);
    if (list.isEmpty()) {
        state.SkipWithError("the city has no streets");
        return;
    }
    // Letters of an item three quarters down the list, so the scan passes most of it.
    const QString typed = list[list.size() * 3 / 4].name.left(3).toLower();
    qsizetype found = -1;
    for (auto _ : state) {
        const QList<AddressRow> rows = db.streets(r, d, c, l);
        found = -1;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].itemText().startsWith(typed, Qt::CaseInsensitive)) {
                found = i;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(QStringLiteral("%1 streets, «%2» completes item %3").arg(list.size()).arg(typed).arg(found).toStdString());
}
BENCHMARK(BM_AddressLookup)->Unit(benchmark::kMillisecond);

// The full-size DBF release converted to a store.
static void BM_KladrDbfConversion(benchmark::State& state)
{
    const SyntheticKladrFiles& files = fullSizeRelease();
    const QString target = kvx::bench::tempRoot() + QStringLiteral("/kladr-converted.sqlite");
    for (auto _ : state) {
        DbfReleaseSource release(files.dbfFolder);
        QString error;
        if (!convertKladr(release, target, kladrSourceStamp(files.dbfFolder), {}, &error))
            state.SkipWithError(qPrintable(error));
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KladrDbfConversion)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
