/*
 * Times a full refill of a document: the old sections are dropped, 300 copies are built, their
 * fields and grids are written by element code, and the lengths of all texts are read back. The
 * definitions must be loaded and switched to schema version 6 before section and field numbers are
 * looked up, as these index the active tables. A character total worked out beforehand shows lost
 * text as an error, not as a better time.
 */
#include "definitions/definition_store.h"
#include "document/document.h"
#include "support/definition_records.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <vector>

using namespace kvx;

namespace {

// "План" with a few text fields and a point table of eight columns, as generation 3 has it.
definitions::DefinitionTexts planDefinitions()
{
    const QString plan = QStringLiteral("План");
    QList<test::FieldRow> fields;
    for (const char* id : {"КРНомер", "КРМасштаб", "КРЭтаж", "КРПримечание"})
        fields.append({plan, QString::fromUtf8(id), QStringLiteral("Текст")});
    fields.append({plan, QStringLiteral("ЧУТочки"), QStringLiteral("Таблица"), QStringLiteral("10")});
    fields.append({plan, QStringLiteral("КРСхема"), QStringLiteral("Текст"), QStringLiteral("3")});
    QList<test::ColumnRow> columns;
    for (const char* id : {"ЧУТКонтур", "ЧУТНомер", "ЧУТX", "ЧУТY", "ЧУТСимвол", "ЧУТЦвет", "ЧУТЛиния", "ЧУТЦветЛ"})
        columns.append({.section = plan,
                        .table = QStringLiteral("ЧУТочки"),
                        .id = QString::fromUtf8(id),
                        .width = QStringLiteral("12")});
    definitions::DefinitionTexts texts;
    // Index 2 holds generation 3, the one that schema version 6 makes active.
    texts.fields[2] = test::fieldTableText(fields);
    texts.columns[2] = test::columnTableText(columns);
    return texts;
}

} // namespace

// A document of 300 copies of a section, each with a 100-row point table, filled the way the
// project reader fills it (every field value and every cell) and read back in full.
static void BM_DocumentFill(benchmark::State& state)
{
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables(planDefinitions());
    defs.applySchemaVersion(6);
    const int plan = defs.НомерРаздела(QStringLiteral("План"));
    const int table = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
    // The section's rows run from first up to, but not including, end, where the next section's
    // rows begin.
    const int first = defs.SectionFirstFieldRow[size_t(plan)];
    const int end = defs.SectionFirstFieldRow[size_t(plan + 1)];
    constexpr int Copies = 300, DataRows = 100;

    std::vector<QString> cells;
    for (int r = 1; r <= DataRows; ++r)
        for (int c = 1; c <= 8; ++c)
            cells.push_back(QStringLiteral("%1.%2").arg(r * 10 + c).arg(r));
    const QString fieldText = QStringLiteral("значение поля");
    qsizetype expected = 0;
    for (const QString& cell : cells)
        expected += cell.size();
    // One row is the table, hence the minus one. With the six fields above, a copy holds 4,672
    // characters of cells and 5 * 13 of field text, so 300 copies give 1,421,100.
    expected = Copies * (expected + (end - first - 1) * fieldText.size());

    document::Document doc(defs);
    for (auto _ : state) {
        // Inside the timed loop, so clearing the previous pass's copies counts towards the result.
        doc.unload();
        for (int copy = 1; copy <= Copies; ++copy) {
            doc.buildCopy(plan, copy);
            for (int row = first; row < end; ++row) {
                const document::ElementHandle h = doc.Элемент(document::elementCode(copy, row));
                if (document::FlexGrid* g = h.grid()) {
                    // Row 0 and column 0 are neither filled nor counted, so 100 data rows need 101
                    // grid rows. The index below takes eight cells to a row: row 2, column 3 is
                    // cells[10], "23.2".
                    g->setRows(DataRows + 1);
                    for (int r = 1; r <= DataRows; ++r)
                        for (int c = 1; c < g->cols(); ++c)
                            g->setTextMatrix(r, c, cells[size_t((r - 1) * 8 + c - 1)]);
                } else {
                    h.setText(fieldText);
                }
            }
        }
        qsizetype total = 0;
        for (int copy = 1; copy <= Copies; ++copy) {
            for (int row = first; row < end; ++row) {
                const document::ElementHandle h = doc.Элемент(document::elementCode(copy, row));
                if (const document::FlexGrid* g = h.grid()) {
                    for (int r = 1; r < g->rows(); ++r)
                        for (int c = 1; c < g->cols(); ++c)
                            total += g->textMatrix(r, c).size();
                } else {
                    total += h.text().size();
                }
            }
        }
        if (total != expected || doc.Элемент(document::elementCode(Copies, table)).grid()->rows() != DataRows + 1)
            state.SkipWithError("values lost");
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DocumentFill)->Unit(benchmark::kMillisecond);
