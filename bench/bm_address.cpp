#include "address/address_form.h"
#include "address/house_lookup.h"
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

// The full-size store opened, or the benchmark skipped.
bool openFullSize(AddressDatabase& db, benchmark::State& state)
{
    if (db.open(fullSizeRelease().store).status == AddressDatabase::OpenStatus::Opened)
        return true;
    state.SkipWithError("the synthetic store does not open");
    return false;
}

} // namespace

// Type-ahead in the street combo of the city with most streets: its street list (bound code
// parts, ordered by name) and the first item that begins with the three typed letters.
static void BM_AddressLookup(benchmark::State& state)
{
    AddressDatabase db;
    if (!openFullSize(db, state))
        return;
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
    state.SetLabel(
        QStringLiteral("%1 streets, «%2» completes item %3").arg(list.size()).arg(typed).arg(found).toStdString());
}
BENCHMARK(BM_AddressLookup)->Unit(benchmark::kMillisecond);

// The house look-up on the street with most house groups (200), from the change test to the
// filled boxes: the street's row, every house group read and matched. The typed house takes
// turns between two numbers of the last group, so every run counts as changed and reads all.
static void BM_HouseLookup(benchmark::State& state)
{
    AddressDatabase db;
    if (!openFullSize(db, state))
        return;
    const QString street = SyntheticKladrSource::bigStreetCode();
    ChosenCodeParts parts = ChosenCodeParts::fromIncomingCode(street, 1);
    const QList<AddressRow> rows =
        db.streetRows(parts.region, parts.district, parts.city, parts.locality, parts.street);
    const qsizetype groups =
        db.houseGroups(parts.region, parts.district, parts.city, parts.locality, parts.street).size();
    if (rows.isEmpty() || groups == 0) {
        state.SkipWithError("the street has no row or no house groups");
        return;
    }
    AddressBoxes boxes;
    boxes.mode = 1;
    boxes.Com[size_t(AddressLevel::Street)] = rows.front().itemText();
    HouseLookUpMemory memory;
    HouseNote note;
    const QString lastGroup = QString::number(1 + 40 * (groups - 1));
    const std::array<QString, 2> houses{lastGroup, QString::number(lastGroup.toInt() + 1)};
    int matched = 0;
    size_t turn = 0;
    for (auto _ : state) {
        boxes.Com[size_t(AddressLevel::House)] = houses[turn++ % 2];
        LookUpHouse(db, true, boxes, parts, memory, note);
        matched += note.visible ? 1 : 0;
        benchmark::DoNotOptimize(boxes.Txt2);
    }
    state.SetLabel(QStringLiteral("%1 house groups, %2 of %3 runs matched")
                       .arg(groups)
                       .arg(matched)
                       .arg(qint64(state.iterations()))
                       .toStdString());
}
BENCHMARK(BM_HouseLookup)->Unit(benchmark::kMillisecond);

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
