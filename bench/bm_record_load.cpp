// Opening a statement record: its text parsed and its fields filled into the window's model.
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_load.h"
#include "statement_fixture.h"

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

void BM_LoadRecord(benchmark::State& state)
{
    test::MainDocument main;
    nested_editor::NestedRecord record(bench::openStatement(main));
    if (record.DefineRecordKinds()) {
        state.SkipWithError("no statement kind");
        return;
    }
    for (auto _ : state)
        nested_editor::records::LoadRecord(record);
    const int type = record.НомерЗакладки(QStringLiteral("StatementGKN/Type"));
    if (type < 0 || record.Элемент(type).text().isEmpty())
        state.SkipWithError("the statement was not filled");
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMillisecond);

} // namespace
