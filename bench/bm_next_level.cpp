// The next nesting level: a record cell's edit command up to the deeper window shown with its
// record read from the row.
#include "editor/fields/cell_editing.h"
#include "nested-editor/editing/services.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/widgets/frm_md_multi.h"

#include "document/document.h"

#include <QLineEdit>

#include <memory>

#include <benchmark/benchmark.h>

using namespace kvx::nested_editor;

// The customers record of a version-06 plan, its first person's identity cell edited: the
// command finds the record column and its XML column, titles and opens the deeper window,
// which defines its kind, reads the row's record and lays out its first tab.
static void BM_OpenNextLevel(benchmark::State& state)
{
    const NestedEditorServices saved = services();
    editing::registerServices();
    NestedEditorParameters p;
    p.sRVers = QStringLiteral("Clients2017");
    p.formname = QStringLiteral("Заказчики");
    p.parentDocument = &kvx::document::document();
    frmMDMulti outer(p, nullptr, builtInRecordTables());
    if (!outer.Form_Load()) {
        state.SkipWithError("the customers record is not in the tables");
        services() = saved;
        return;
    }
    outer.resize(900, 600);
    outer.show();
    NestedRecord& record = outer.record();
    const int code = kvx::document::elementCode(1, record.НомерЗакладки(QStringLiteral("Clients/Person")));
    kvx::document::FlexGrid* grid = outer.Элемент(code).grid();
    if (!grid || grid->cols() < 6) {
        state.SkipWithError("no persons table");
        services() = saved;
        return;
    }
    grid->setRows(2);
    grid->setTextMatrix(1, 1, QStringLiteral("Иванов"));
    grid->setTextMatrix(1, 4, QStringLiteral("СНИЛС 123-456-789 01"));
    grid->setTextMatrix(1, 5, QStringLiteral("<GroupSnils><SNILS>12345678901</SNILS></GroupSnils>"));
    grid->setRow(1);
    grid->setCol(1);
    grid->setCol(4);
    kvx::editor::fields::CellEditing& editing = outer.cellEditing();
    editing.services().activeControl = [&outer] { return outer.txtEdit(); };
    int shown = 0;
    // The deeper window as the outer one opens it, shown but not waited on; closing it (and
    // keeping its place in the settings) is not counted.
    std::unique_ptr<frmMDMulti> deeper;
    editing.services().nestedEditor = [&](const NestedEditorParameters& q) {
        NestedEditorParameters d = q;
        d.parentRecord = &record;
        d.parentDocument = &record.document();
        deeper = std::make_unique<frmMDMulti>(d, &outer, record.tables());
        NestedEditorOutcome outcome;
        outcome.opened = deeper->Form_Load();
        if (outcome.opened) {
            deeper->show();
            shown += deeper->isVisible();
        }
        return outcome;
    };
    for (auto _ : state) {
        editing::Редактирование(record, false);
        state.PauseTiming();
        if (deeper)
            deeper->record().setNoSaveM(false);
        deeper.reset();
        editing.FG_EnterCell(code);
        state.ResumeTiming();
    }
    if (shown != int(state.iterations()))
        state.SkipWithError("the deeper window was not shown");
    record.setNoSaveM(false);
    services() = saved;
}
BENCHMARK(BM_OpenNextLevel)->Unit(benchmark::kMillisecond);
