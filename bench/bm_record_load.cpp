// Opening a statement record: its text parsed and its fields filled into the window's model.
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/record_load.h"
#include "statement_fixture.h"

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

void BM_LoadRecord(benchmark::State& state)
{
    test::MainDocument main;
    const int field = main.code("ТЛДокументXML");
    main.doc->Элемент(field).setText(bench::largeStatement());
    nested_editor::NestedEditorParameters p;
    p.sRVers = QStringLiteral("StatementGKN");
    p.qMain = field;
    p.kMain = main.code("ТЛДокумент");
    p.parentDocument = main.doc.get();
    nested_editor::NestedRecord record(p);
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
