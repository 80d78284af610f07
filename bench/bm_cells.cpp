#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_paste.h"
#include "document/grid_utilities.h"
#include "platform/scripted_prompts.h"
#include "support/definition_records.h"

#include <QStringList>
#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

// The point table of "План" with its eight columns, two of them style columns.
definitions::DefinitionTexts pointTable()
{
    const QString plan = QStringLiteral("План");
    const QString table = QStringLiteral("ЧУТочки");
    QList<test::ColumnRow> columns;
    for (const char* caption : {"Номер контура", "Номер точки", "X, м", "Y, м", "Тип точки", "Цвет точки", "Тип линии", "Цвет линии"})
        columns.append({.section = plan, .table = table, .id = QString::fromUtf8(caption), .width = QStringLiteral("12")});
    definitions::DefinitionTexts texts;
    texts.fields[2] = test::fieldTableText({{plan, table, QStringLiteral("Таблица"), QStringLiteral("10")}});
    texts.columns[2] = test::columnTableText(columns);
    return texts;
}

} // namespace

// A spreadsheet block of 1,000 points pasted into the first cell of an empty point table: the
// table grows row by row, every style cell is painted and the rows are numbered.
static void BM_PasteRows(benchmark::State& state)
{
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables(pointTable());
    defs.applySchemaVersion(6);
    document::Document doc(defs);
    doc.unload();
    doc.buildCopies();
    const int code = document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУТочки")));
    QString block;
    for (int i = 1; i <= 1000; ++i)
        block += QStringLiteral("1\t%1\t%2.15\t%3.40\tокружн.\tкрасный\tсплошная\tсиний\r\n").arg(i).arg(1000 + i).arg(2000 + i);
    auto* prompts = new platform::ScriptedPrompts;
    auto previous = platform::installPrompts(std::unique_ptr<platform::Prompts>(prompts));
    for (auto _ : state) {
        state.PauseTiming();
        doc.ОчиститьТаблицу(doc.Элемент(code, 0));
        document::FlexGrid& grid = *doc.Элемент(code, 0).grid();
        document::SetGridSelection(grid, 1, 1, 1, 1);
        prompts->answer(platform::Answer::Yes);
        state.ResumeTiming();
        const bool pasted = document::PasteIntoGrid(grid, block, doc);
        benchmark::DoNotOptimize(pasted);
    }
    platform::installPrompts(std::move(previous));
}
BENCHMARK(BM_PasteRows)->Unit(benchmark::kMillisecond);
