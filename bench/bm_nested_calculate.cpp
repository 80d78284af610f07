// The nested Calculate command: every row of its dispatch once, each on a built-in record with a
// few values, against the 300-copy main project of version 06. Each row's field is emptied
// between the runs, untimed, so no run asks before it writes; the counters are processor
// time: all rows together and the slowest row (ms).
#include "frame/names.h"
#include "large_project.h"
#include "nested-editor/editing/calculate.h"
#include "platform/scripted_prompts.h"
#include "platform/settings_store.h"
#include "support/nested_calculate_rows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string_view>

using namespace kvx;

namespace {

// Reads the processor time of the calling thread, so waiting and the work of other threads do not
// count. Only the difference of two readings taken on the same thread means anything.
qint64 rowNanos()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // The cast comes before the multiplication, so the product is formed in 64 bits: 2 s and 5 ns
    // give 2000000005.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Sets a field by its id and skips an id the record does not have. That lets fill offer the same
// values to records of different kinds, each taking just the fields it holds.
void put(nested_editor::NestedRecord& r, const char* id, const char* text)
{
    if (const int row = r.НомерЗакладки(QString::fromUtf8(id)); row >= 0)
        r.Элемент(row).setText(QString::fromUtf8(text));
}

// Writes the values from row 1 and column 1 on, leaving row 0 and column 0 alone; an id without a
// grid is skipped.
void cells(nested_editor::NestedRecord& r, const char* table, const QList<QStringList>& rows)
{
    const int row = r.НомерЗакладки(QString::fromUtf8(table));
    document::FlexGrid* g = row < 0 ? nullptr : r.Элемент(row).grid();
    if (!g)
        return;
    // One row more than the data, for row 0: the two floors make a grid of 3 rows, with "Этаж" in
    // row 1, column 2.
    g->setRows(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c)
            g->setTextMatrix(i + 1, c + 1, rows[i][c]);
}

// What the rows read: a declarant, customers, floors, a document, a ticked change box.
void fill(nested_editor::NestedRecord& r)
{
    put(r, "Requests_GZK_Realty/Declarant",
        "<Declarant><Organization><E-mail>org@example.ru</E-mail><Location><XMLText>г. Москва</XMLText></Location>"
        "</Organization></Declarant>");
    put(r, "Requests_GZK_Realty/Kind_Delivery", "Почтовым отправлением");
    cells(r, "Clients/Person",
          {{QStringLiteral("Иванов"), QStringLiteral("Иван"), QString(), QStringLiteral("СНИЛС")}});
    cells(r, "Clients/Organization",
          {{QStringLiteral("Юрлицо"), QStringLiteral("ООО «Кадастр»"), QStringLiteral("7701")}});
    put(r, "GroupSnils/Address/XMLText", "г. Омск");
    put(r, "PositionInObject/Position/@NumberOnPlan", "12");
    cells(r, "PositionInObject/Levels",
          {{QStringLiteral("1"), QStringLiteral("Этаж")}, {QStringLiteral("2"), QStringLiteral("Мансарда")}});
    put(r, "PositionInObject/Level/@Number", "-1");
    put(r, "PositionInObject/Level/@Type", "Подвал");
    put(r, "Document/Name", "Разрешение");
    put(r, "InputData/Documents/Document/Name", "Разрешение");
    put(r, "InputData/Documents/Document/Number", "15");
    put(r, "Document/Doc1:CodeDocument", "008001001000");
    put(r, "Document/Doc1:Number", "123456");
}

} // namespace

static void BM_NestedCalculate(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the costly project is built once.
    static bench::LargeProject main(bench::LargeProject::multiCopySections(), 300);
    main.doc->Элемент(document::elementCode(1, main.defs.НомерЗакладки(QStringLiteral("ХКадНомер"))))
        .setText(QStringLiteral("77:01:0001001:1234"));
    for (const char* key : {"МПЗаявлениеОКУ", "МПЗаявительСвед", "МПОтправительНаим", "МПОтправительКод"})
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(key),
                                      QStringLiteral("значение"));
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                  QStringLiteral("МПЗаявительСведXML"),
                                  QStringLiteral("<Declarant><Person/></Declarant>"));
    // The cast to a reference throws if the installed prompts are not the scripted ones.
    auto& prompts = dynamic_cast<platform::ScriptedPrompts&>(platform::prompts());

    test::NestedCalculateOpener opener(6);
    // Both lists run parallel to NestedCalculateRows: index i means the same row in all three. A
    // record that does not open therefore ends the benchmark instead of being left out.
    std::vector<std::unique_ptr<nested_editor::NestedRecord>> records;
    std::vector<int> targets;
    for (const test::NestedCalculateRow& row : test::NestedCalculateRows) {
        records.push_back(opener.open(row));
        if (!records.back()) {
            state.SkipWithError(row.kind);
            return;
        }
        fill(*records.back());
        targets.push_back(records.back()->НомерЗакладки(QString::fromUtf8(row.target)));
    }
    nested_editor::editing::NestedCalculationSources sources;
    sources.main = main.doc.get();
    sources.suspendedRequests = [] { return std::optional<QStringList>({QStringLiteral("1"), QStringLiteral("2")}); };

    std::vector<qint64> nanos(records.size(), 0);
    for (auto _ : state) {
        for (size_t i = 0; i < records.size(); ++i) {
            nested_editor::NestedRecord& r = *records[i];
            r.Элемент(targets[i]).setText(QString());
            // Each row has a record of its own, so the other records keep the declarant that fill
            // gave them.
            if (std::string_view(test::NestedCalculateRows[i].target) == "Requests_GZK_Realty/ReqЗаявительСвед")
                put(r, "Requests_GZK_Realty/Declarant", "");
            // An answer left over from the previous row would otherwise be given to this row's
            // question.
            prompts.clear();
            const std::string_view target = test::NestedCalculateRows[i].target;
            if (target == "NotXML_ЗакКР")
                prompts.answer(platform::Answer::No); // all customers
            else if (target == "Requests_GZK_Realty/ReqRegNum")
                prompts.answer(platform::Answer::Ok); // the refusal
            // Made before the clock is read, so its cost stays out of the row's figure. The
            // library's own time for the benchmark does include it, along with the emptying and
            // the prompts, as the timing is not paused.
            calculation::CalculationContext ctx = nested_editor::editing::recordContext(r);
            const qint64 start = rowNanos();
            nested_editor::editing::Расчет(r, targets[i], sources, ctx);
            nanos[i] += rowNanos() - start;
        }
    }
    // The prompts are shared by the process, so no answer may remain for a later user.
    prompts.clear();
    qint64 total = 0;
    qint64 slowest = 0;
    for (qint64 n : nanos) {
        total += n;
        // Compares the rows by their sums over the whole loop, so this is the row slowest on
        // average, not the worst single run.
        slowest = std::max(slowest, n);
    }
    // The sums cover every pass: 6,000,000 ns over 3 iterations is reported as 2 ms.
    const double runs = double(state.iterations());
    state.counters["all_rows_ms"] = double(total) / 1e6 / runs;
    state.counters["slowest_row_ms"] = double(slowest) / 1e6 / runs;
    state.counters["rows"] = double(records.size());
}
BENCHMARK(BM_NestedCalculate)->Unit(benchmark::kMillisecond);
