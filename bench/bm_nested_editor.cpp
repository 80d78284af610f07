#include "nested-editor/nested_record.h"
#include "nested-editor/widgets/frm_md_multi.h"

#include "document/document.h"

#include <QTabBar>

#include <benchmark/benchmark.h>

using namespace kvx::nested_editor;

namespace {

// The built-in tables when they hold the largest kind, else made-up tables of the built-in
// sizes: 383 field records (51 of "Declarant"), 53 column records, 1823 list rows in 26 lists.
const RecordTables& benchTables()
{
    const RecordTables& builtIn = builtInRecordTables();
    for (int r = 0; r < builtIn.fields.records; ++r)
        if (builtIn.fields.columns[field::sRM][r] == u"Declarant")
            return builtIn;
    static const RecordTables made = [] {
        QString fields, columns, lists;
        const auto record = [](QStringList items) { return items.join(u'\'') + u'\''; };
        for (int r = 0; r < 383; ++r) {
            QStringList f(field::Width);
            f[field::sRM] = r < 51 ? QStringLiteral("Declarant") : QStringLiteral("Kind%1").arg(r / 12);
            f[field::sIM] = QStringLiteral("Declarant/Path/Field%1").arg(r);
            f[field::sCM] = QStringLiteral("Подпись поля номер %1").arg(r);
            f[field::shm] = QStringLiteral("(обязательно заполняется)");
            f[field::sEM] = r % 7 == 0 ? QStringLiteral("Комбо") : QStringLiteral("Текст");
            f[field::iHM] = QStringLiteral("1");
            fields += record(f);
        }
        for (int r = 0; r < 53; ++r) {
            QStringList c(column::Width);
            c[column::sZtM] = QStringLiteral("Kind%1").arg(r / 6);
            c[column::sRtM] = QStringLiteral("Table%1").arg(r / 3);
            c[column::sItM] = QStringLiteral("Table%1/Row/Column%2").arg(r / 3).arg(r);
            c[column::iWtM] = QStringLiteral("30");
            columns += record(c);
        }
        for (int r = 0; r < 1823; ++r) {
            QStringList l(list::Width);
            l[list::sIdSprM] = QStringLiteral("dList%1").arg(r * 26 / 1823);
            l[list::sKodXMLM] = QStringLiteral("%1").arg(558000000000LL + r);
            l[list::sTSprM] = QStringLiteral("Наименование документа номер %1").arg(r);
            lists += record(l);
        }
        return RecordTables::fromTexts(fields, columns, lists);
    }();
    return made;
}

} // namespace

// A window's load deciding what it edits: its record made, the kind's fields picked, every
// list row taken, the definitions indexed and the document made on them.
static void BM_DefineRecordKinds(benchmark::State& state)
{
    const RecordTables& tables = benchTables();
    NestedEditorParameters p;
    p.sRVers = QStringLiteral("Declarant");
    for (auto _ : state) {
        NestedRecord record(p, tables);
        benchmark::DoNotOptimize(record.DefineRecordKinds());
        benchmark::DoNotOptimize(record.sIM().size());
    }
}
BENCHMARK(BM_DefineRecordKinds)->Unit(benchmark::kMicrosecond);

// A window's controls made again for a record: ResetControls and the full build (values, grid
// columns and widths, list editors, tabs), in the window, on the built-in kinds.
static void BM_BuildNestedControls(benchmark::State& state, const char* kind)
{
    NestedEditorParameters p;
    p.sRVers = QString::fromUtf8(kind);
    frmMDMulti window(p, nullptr, benchTables());
    if (window.record().DefineRecordKinds()) {
        state.SkipWithError("the kind is not in the tables");
        return;
    }
    for (auto _ : state) {
        window.ResetControls();
        window.FillSectionGrid(false, 0);
        benchmark::DoNotOptimize(window.record().tabs().size());
    }
    state.counters["fields"] = double(window.record().sIM().size());
}
BENCHMARK_CAPTURE(BM_BuildNestedControls, Declarant, "Declarant")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildNestedControls, StatementGKN, "StatementGKN")->Unit(benchmark::kMicrosecond);

// Opening a record: from the opener's call to the first tab laid out (the window made and
// loaded, its kind defined, its controls built and its first tab placed), on "Declarant03";
// the first paint is not counted.
static void BM_OpenNestedRecord(benchmark::State& state)
{
    kvx::document::Document& opener = kvx::document::document();
    NestedEditorParameters p;
    p.sRVers = QStringLiteral("Declarant03");
    p.formname = QStringLiteral("Заявитель");
    p.parentDocument = &opener;
    for (auto _ : state) {
        frmMDMulti window(p, nullptr, benchTables());
        if (!window.Form_Load()) {
            state.SkipWithError("the kind is not in the tables");
            return;
        }
        benchmark::DoNotOptimize(window.LastVisibleFieldCode);
    }
}
BENCHMARK(BM_OpenNestedRecord)->Unit(benchmark::kMillisecond);

// Switching between the two settings tabs: the one left hidden, the other laid out.
static void BM_SwitchNestedTab(benchmark::State& state)
{
    NestedEditorParameters p;
    p.sRVers = QStringLiteral("Настройки");
    p.formname = QStringLiteral("Настройки");
    p.rejim = true;
    frmMDMulti window(p, nullptr, benchTables());
    if (!window.Form_Load() || window.TS1()->count() < 2) {
        state.SkipWithError("no settings tabs");
        return;
    }
    window.resize(900, 600);
    int tab = 0;
    for (auto _ : state) {
        tab = 1 - tab;
        window.TS1()->setCurrentIndex(tab);
        benchmark::DoNotOptimize(window.LastVisibleFieldCode);
    }
}
BENCHMARK(BM_SwitchNestedTab)->Unit(benchmark::kMillisecond);
