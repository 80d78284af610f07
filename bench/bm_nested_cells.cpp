// A cell of a nested record's table committed: the editor hidden, the cell tidied and the
// whole table rounded by its columns' precision codes.
#include "editor/fields/cell_editing.h"
#include "nested-editor/widgets/frm_md_multi.h"

#include "document/document.h"

#include <benchmark/benchmark.h>

using namespace kvx::nested_editor;

namespace {

// A settings tab with one table of six columns: no code, "-1", "-2" and three two-decimal ones.
const RecordTables& precisionTables()
{
    static const RecordTables t = [] {
        const auto record = [](QStringList items) { return items.join(u'\'') + u'\''; };
        QStringList f(field::Width);
        f[field::sRM] = QStringLiteral("Настройки");
        f[field::sIM] = QStringLiteral("МПЧисла");
        f[field::sCM] = QStringLiteral("Числа");
        f[field::sEM] = QStringLiteral("Таблица");
        f[field::iHM] = QStringLiteral("10");
        QString columns;
        const char* codes[] = {"", "-1", "-2", "00", "0", "x"};
        for (int c = 0; c < 6; ++c) {
            QStringList col(column::Width);
            col[column::sZtM] = QStringLiteral("Настройки");
            col[column::sRtM] = QStringLiteral("МПЧисла");
            col[column::sItM] = QStringLiteral("МПЧисла/Графа%1").arg(c);
            col[column::sCtM] = QStringLiteral("Графа %1").arg(c);
            col[column::iWtM] = QStringLiteral("16");
            col[column::iNmM] = QString::fromUtf8(codes[c]);
            columns += record(col);
        }
        return RecordTables::fromTexts(record(f), columns, QString());
    }();
    return t;
}

} // namespace

// Leaving a cell of a 1,000-row table whose cells hold numbers typed with commas, once rounded:
// every later commit finds the table in its form and writes only the cell just typed.
static void BM_NestedCellCommit(benchmark::State& state)
{
    NestedEditorParameters p;
    p.sRVers = QStringLiteral("Настройки");
    p.formname = QStringLiteral("Настройки");
    p.rejim = true;
    frmMDMulti window(p, nullptr, precisionTables());
    if (!window.Form_Load()) {
        state.SkipWithError("the settings did not load");
        return;
    }
    const int code = kvx::document::elementCode(1, window.record().НомерЗакладки(QStringLiteral("МПЧисла")));
    kvx::document::FlexGrid* grid = window.Элемент(code).grid();
    if (!grid || grid->cols() != 7) {
        state.SkipWithError("no table");
        return;
    }
    grid->setRows(1001);
    for (int r = 1; r <= 1000; ++r)
        for (int c = 1; c <= 6; ++c)
            grid->setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c * 7 % 10));
    kvx::editor::fields::CellEditing& editing = window.cellEditing();
    grid->setRow(500);
    grid->setCol(4);
    editing.CommitCellEditor(code);
    for (auto _ : state) {
        grid->setText(QStringLiteral("12,345"));
        editing.CommitCellEditor(code);
        benchmark::DoNotOptimize(grid->text());
    }
    state.counters["cells"] = 6000;
}
BENCHMARK(BM_NestedCellCommit)->Unit(benchmark::kMicrosecond);
