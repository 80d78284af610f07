#include "definitions/definition_store.h"

#include <benchmark/benchmark.h>

using namespace kvx::definitions;

// Start-up's share of the definitions: reading and parsing every built-in table there is.
static void BM_LoadDefinitions(benchmark::State& state)
{
    for (auto _ : state) {
        DefinitionStore store;
        store.LoadDefinitionTables();
        benchmark::DoNotOptimize(store.fieldRowCount());
    }
}
BENCHMARK(BM_LoadDefinitions)->Unit(benchmark::kMillisecond);

// One field lookup in the active generation 3, cycling through its ids (a table of 387 made-up
// ids while the built-in one is still empty).
static void BM_FieldLookup(benchmark::State& state)
{
    DefinitionStore store;
    store.LoadDefinitionTables();
    store.applySchemaVersion(6);
    if (store.fieldRowCount() == 0) {
        DefinitionTexts texts;
        for (int r = 0; r < 387; ++r) {
            QStringList items(FieldRecordWidth);
            items[0] = QStringLiteral("Раздел%1").arg(r / 30);
            items[1] = QStringLiteral("ПолеНомер%1").arg(r);
            items[4] = QStringLiteral("Текст");
            items[5] = QStringLiteral("1");
            texts.fields[2] += items.join(u'\'') + u'\'';
        }
        store.LoadDefinitionTables(texts);
        store.applySchemaVersion(6);
    }
    QStringList ids;
    for (const QString& id : std::as_const(store.FieldId))
        if (!id.isEmpty())
            ids << id;
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.НомерЗакладки(ids[i]));
        if (++i == ids.size())
            i = 0;
    }
}
BENCHMARK(BM_FieldLookup);
