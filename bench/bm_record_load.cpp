// Opening a statement record: its text parsed and its fields and tables filled into the window's
// model.
#include "document/flex_grid.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_load.h"
#include "statement_fixture.h"

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

// Loads one record again and again, so from the second pass on the fields and grids being filled
// already hold the previous result.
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
    // Both lookups can give a negative number for an unknown name, so each is tested before it is
    // used as an element code.
    const int type = record.НомерЗакладки(QStringLiteral("StatementGKN/Type"));
    const int declarants = record.НомерЗакладки(QStringLiteral("StatementGKN/Declarants"));
    const document::FlexGrid* grid = declarants < 0 ? nullptr : record.Элемент(declarants).grid();
    // 51 rows are the heading row and 50 declarants.
    if (type < 0 || record.Элемент(type).text().isEmpty() || !grid || grid->rows() != 51)
        state.SkipWithError("the statement was not filled");
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMillisecond);

} // namespace
