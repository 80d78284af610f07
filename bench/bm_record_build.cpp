// Building a statement record's XML from the window's model and serialising it as its parent
// stores it.
#include "document/flex_grid.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_load.h"
#include "nested-editor/records/record_save.h"
#include "statement_fixture.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace kvx;

namespace {

// The rows of a table: the display text in column 1, the record's text in column 2.
void fillTable(nested_editor::NestedRecord& record, const QString& table, const std::function<QString(int)>& text)
{
    // A table without a grid is left unfilled; the count of elements after the timed loop then
    // reports it.
    document::FlexGrid* grid = record.Элемент(record.НомерЗакладки(table)).grid();
    if (!grid)
        return;
    // One row more than the records, because row 0 is not a data row: record i goes to row i + 1.
    grid->setRows(bench::StatementRows + 1);
    for (int i = 0; i < bench::StatementRows; ++i) {
        grid->setTextMatrix(i + 1, 1, QStringLiteral("Строка %1").arg(i));
        // The record's text goes to the last column, whatever the grid's width: column 2 when
        // there are three.
        grid->setTextMatrix(i + 1, grid->cols() - 1, text(i));
    }
}

void BM_BuildRecord(benchmark::State& state)
{
    // Declared before the record opened from it, so it is destroyed after it.
    test::MainDocument main;
    nested_editor::NestedRecord record(bench::openStatement(main));
    // True means failure here.
    if (record.DefineRecordKinds()) {
        state.SkipWithError("no statement kind");
        return;
    }
    // Loading comes before filling, so that the rows written below are the ones the build finds.
    nested_editor::records::LoadRecord(record);
    fillTable(record, QStringLiteral("StatementGKN/Declarants"), bench::statementDeclarant);
    fillTable(record, QStringLiteral("StatementGKN/AppliedDocuments"), bench::statementAppliedDocument);
    QString text;
    for (auto _ : state) {
        // A new context for each pass, so nothing gathered by one build carries over into the
        // next.
        nested_editor::records::RecordSaveContext save(record);
        text = nested_editor::records::storedRecordText(nested_editor::records::BuildRecordXml(save), save.kind);
        benchmark::DoNotOptimize(text);
    }
    // The space after Declarant keeps the enclosing Declarants element out of the count. Only the
    // last pass's text is checked.
    if (text.count(QStringLiteral("<Declarant ")) != bench::StatementRows
        || text.count(QStringLiteral("<AppliedDocument>")) != bench::StatementRows)
        state.SkipWithError("the statement was not built whole");
}
BENCHMARK(BM_BuildRecord)->Unit(benchmark::kMillisecond);

} // namespace
