// The availability rules of a nested record decided in one full pass over the shown tab.
#include "nested-editor/editing/field_availability.h"
#include "nested-editor/nested_record.h"

#include "document/document.h"

#include <benchmark/benchmark.h>

using namespace kvx::nested_editor;

// The built-in statement, kind "Учет изменений" and delivery "MFC": rule 3 with its re-runs
// of 4, 5 and 6, then 4, 5 (re-running 6) and 6 again.
static void BM_FieldAvailability(benchmark::State& state)
{
    NestedEditorParameters p;
    p.sRVers = QStringLiteral("StatementGKN");
    p.formname = QStringLiteral("Заявление");
    p.parentDocument = &kvx::document::document();
    NestedRecord record(p);
    if (record.DefineRecordKinds()) {
        state.SkipWithError("no built-in statement");
        return;
    }
    record.buildEmptyRecord();
    const auto set = [&record](const char* id, const char* text) {
        record.Элемент(kvx::document::elementCode(1, record.НомерЗакладки(QString::fromUtf8(id))))
            .setText(QString::fromUtf8(text));
    };
    set("StatementGKN/Type", "Учет изменений");
    set("StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode", "MFC");
    const int kind = record.НомерЗакладки(QStringLiteral("StatementGKN/Type"));
    const kvx::document::ShownCopy shown{record.sRM().value(kind), 1};
    size_t decided = 0;
    for (auto _ : state) {
        const auto effects = editing::fieldAvailability(record, 0, shown);
        decided = effects.fields.size();
        benchmark::DoNotOptimize(decided);
    }
    state.counters["decisions"] = double(decided);
}
BENCHMARK(BM_FieldAvailability)->Unit(benchmark::kMicrosecond);
