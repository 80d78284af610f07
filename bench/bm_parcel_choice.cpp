/*
 * Measures how long it takes to list the parcels on offer in an extract that is already parsed.
 * The extract's bytes are built and loaded once before the loop, so neither step is in the time.
 */
#include "import/extracts/extract_import.h"
#include "import/extracts/parcel_choice.h"
#include "support/extract_builder.h"

#include <benchmark/benchmark.h>

using namespace kvx;

// Listing the parcels of a parsed territory plan of 5,000 parcels (about 10 MB), each with
// its contour, every tenth without a number.
static void BM_ParcelChoiceList(benchmark::State& state)
{
    QList<test::ChoiceParcel> parcels;
    for (int i = 0; i < 5000; ++i) {
        test::ChoiceParcel p;
        // Numbers divisible by ten, 0 included, get an empty string, which leaves 500 of the 5,000
        // parcels without a number.
        p.number = i % 10 ? QStringLiteral("77:01:0004012:%1").arg(i) : QString();
        p.points = 36;
        parcels.append(p);
    }
    const QByteArray bytes = test::choiceParcels(QStringLiteral("Region_Cadastr"), parcels);
    const import_extracts::LoadedExtract loaded = import_extracts::loadExtract(bytes);
    qsizetype offered = 0;
    for (auto _ : state) {
        const QList<import_extracts::ChoiceItem> offer = import_extracts::listParcels(loaded.document, false);
        // The count is kept past the loop for the "parcels" counter.
        offered = offer.size();
        benchmark::DoNotOptimize(offer.data());
    }
    state.counters["parcels"] = double(offered);
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ParcelChoiceList)->Unit(benchmark::kMillisecond);
