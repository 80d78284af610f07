#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_paste.h"
#include "document/grid_utilities.h"
#include "nested-editor/nested_record.h"
#include "platform/scripted_prompts.h"
#include "support/definition_records.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kvx;

namespace {

// The point table of "План" with its eight columns, two of them style columns.
definitions::DefinitionTexts pointTable()
{
    const QString plan = QStringLiteral("План");
    const QString table = QStringLiteral("ЧУТочки");
    QList<test::ColumnRow> columns;
    for (const char* caption :
         {"Номер контура", "Номер точки", "X, м", "Y, м", "Тип точки", "Цвет точки", "Тип линии", "Цвет линии"})
        columns.append(
            {.section = plan, .table = table, .id = QString::fromUtf8(caption), .width = QStringLiteral("12")});
    definitions::DefinitionTexts texts;
    texts.fields[2] = test::fieldTableText({{plan, table, QStringLiteral("Таблица"), QStringLiteral("10")}});
    texts.columns[2] = test::columnTableText(columns);
    return texts;
}

} // namespace

// A spreadsheet block of 1,000 rows pasted into the first cell of an empty table: the table
// grows row by row, every cell is restyled and the rows are numbered. Argument 0: the point
// table of "План" (two style columns painted, a quoted symbol cell in each row); 1: the persons
// of a nested customers record (a quoted two-line patronymic in each row, its record column
// tinted).
static void BM_PasteRows(benchmark::State& state)
{
    const bool nested = state.range(0) != 0;
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> own;
    std::unique_ptr<nested_editor::NestedRecord> record;
    document::Document* doc = nullptr;
    int code = -1;
    QString block;
    if (nested) {
        nested_editor::NestedEditorParameters p;
        p.sRVers = QStringLiteral("Clients2017");
        p.formname = QStringLiteral("Заказчики");
        p.parentDocument = &document::document();
        record = std::make_unique<nested_editor::NestedRecord>(p);
        if (record->DefineRecordKinds()) {
            state.SkipWithError("no built-in customers record");
            return;
        }
        record->buildEmptyRecord();
        doc = &record->document();
        code = document::elementCode(1, record->НомерЗакладки(QStringLiteral("Clients/Person")));
        for (int i = 1; i <= 1000; ++i)
            block += QStringLiteral("Иванов %1\tИван\t\"Иванович\r\nмл.\"\r\n").arg(i);
    } else {
        defs.LoadDefinitionTables(pointTable());
        defs.applySchemaVersion(6);
        own = std::make_unique<document::Document>(defs);
        doc = own.get();
        doc->unload();
        doc->buildCopies();
        code = document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУТочки")));
        for (int i = 1; i <= 1000; ++i)
            block += QStringLiteral("1\t%1\t%2.15\t%3.40\t\"окружн.\"\tкрасный\tсплошная\tсиний\r\n")
                         .arg(i)
                         .arg(1000 + i)
                         .arg(2000 + i);
    }
    if (!doc->Элемент(code, 0).grid()) {
        state.SkipWithError("no table");
        return;
    }
    auto* prompts = new platform::ScriptedPrompts;
    auto previous = platform::installPrompts(std::unique_ptr<platform::Prompts>(prompts));
    for (auto _ : state) {
        state.PauseTiming();
        doc->ОчиститьТаблицу(doc->Элемент(code, 0));
        document::FlexGrid& grid = *doc->Элемент(code, 0).grid();
        document::SetGridSelection(grid, 1, 1, 1, 1);
        prompts->answer(platform::Answer::Yes);
        state.ResumeTiming();
        const bool pasted = document::PasteIntoGrid(grid, block, *doc);
        benchmark::DoNotOptimize(pasted);
    }
    state.counters["rows"] = doc->Элемент(code, 0).grid()->rows() - 1;
    platform::installPrompts(std::move(previous));
}
BENCHMARK(BM_PasteRows)->ArgName("nested")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
