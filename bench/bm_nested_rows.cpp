// Rows inserted into and deleted from a nested record's table through the window's row
// commands, the questions answered as a user would.
#include "document/document.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "platform/scripted_prompts.h"

#include <benchmark/benchmark.h>

using namespace kvx::nested_editor;

namespace {

// A settings tab with one table of five columns.
const RecordTables& fiveColumnTables()
{
    static const RecordTables t = [] {
        const auto record = [](QStringList items) { return items.join(u'\'') + u'\''; };
        QStringList f(field::Width);
        f[field::sRM] = QStringLiteral("Настройки");
        f[field::sIM] = QStringLiteral("МПСтроки");
        f[field::sCM] = QStringLiteral("Строки");
        f[field::sEM] = QStringLiteral("Таблица");
        f[field::iHM] = QStringLiteral("10");
        QString columns;
        for (int c = 0; c < 5; ++c) {
            QStringList col(column::Width);
            col[column::sZtM] = QStringLiteral("Настройки");
            col[column::sRtM] = QStringLiteral("МПСтроки");
            col[column::sItM] = QStringLiteral("МПСтроки/Графа%1").arg(c);
            col[column::sCtM] = QStringLiteral("Графа %1").arg(c);
            col[column::iWtM] = QStringLiteral("18");
            columns += record(col);
        }
        return RecordTables::fromTexts(record(f), columns, QString());
    }();
    return t;
}

} // namespace

// In a table of 1,000 rows and 5 columns, 100 whole rows inserted (the question answered OK)
// and the same 100 deleted again, as the toolbar's "RowAdd" and "RowDel" run them.
static void BM_NestedRowCommands(benchmark::State& state)
{
    NestedEditorParameters p;
    p.sRVers = QStringLiteral("Настройки");
    p.formname = QStringLiteral("Настройки");
    p.rejim = true;
    frmMDMulti window(p, nullptr, fiveColumnTables());
    window.resize(900, 700);
    if (!window.Form_Load()) {
        state.SkipWithError("the settings did not load");
        return;
    }
    const int code = kvx::document::elementCode(1, window.record().НомерЗакладки(QStringLiteral("МПСтроки")));
    kvx::document::FlexGrid* grid = window.Элемент(code).grid();
    QObject* view = window.record().document().widget(code, 0);
    if (!grid || grid->cols() != 6 || !view) {
        state.SkipWithError("no table");
        return;
    }
    grid->setRows(1001);
    for (int r = 1; r <= 1000; ++r)
        for (int c = 1; c <= 5; ++c)
            grid->setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    // The table has the focus, as after a click on its row numbers.
    window.cellEditing().services().activeControl = [view] { return view; };
    auto& prompts = dynamic_cast<kvx::platform::ScriptedPrompts&>(kvx::platform::prompts());
    for (auto _ : state) {
        kvx::document::SetGridSelection(*grid, 400, 1, 499, 5);
        prompts.answer(kvx::platform::Answer::Ok);
        editing::InsertGridRows(window.record());
        kvx::document::SetGridSelection(*grid, 400, 1, 499, 5);
        prompts.answer(kvx::platform::Answer::Ok);
        const kvx::document::RowDeletion done = editing::DeleteGridRows(window.record(), false);
        benchmark::DoNotOptimize(done.changed);
    }
    prompts.clear();
    if (grid->rows() != 1001 || grid->textMatrix(400, 1) != u"400.1")
        state.SkipWithError("the table did not come back as it was");
    state.counters["rows"] = double(grid->rows() - 1);
    services() = {};
}
BENCHMARK(BM_NestedRowCommands)->Unit(benchmark::kMillisecond);
