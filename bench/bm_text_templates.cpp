// A conclusion template with a block over the copies and a row part over the parts tables, on
// a project of version 03 with 300 copies of "Характеристики" and of "Части", each parts table
// at 100 rows.
#include "calculation/text_templates.h"
#include "definitions/definition_store.h"
#include "document/document.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kvx;

namespace {

// Measures the expansion of one text template over a large project held in memory. The constructor
// applies the schema version before it makes the document, and builds the copies before it fills
// their elements. The benchmark then expands the same template on each pass without changing the
// project, so the length reported at the end holds for all passes.
struct TemplateProject {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;

    TemplateProject()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(3);
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        for (const QString key : {QStringLiteral("Характеристики"), QStringLiteral("Части")}) {
            const int s = defs.НомерРаздела(key);
            doc->sectionCopies().setCopyCount(s, 300);
            for (int c = 1; c <= 300; ++c)
                doc->sectionCopies().setAdded(s, c, true);
        }
        doc->buildCopies();
        const int number = defs.НомерЗакладки(QStringLiteral("ХКадНомер"));
        const int parts = defs.НомерЗакладки(QStringLiteral("ОбразЧастиБ"));
        const int o = defs.НомерГрафы(QStringLiteral("ОбразЧастиБ"), QStringLiteral("ЧастиБО"));
        const int p = defs.НомерГрафы(QStringLiteral("ОбразЧастиБ"), QStringLiteral("ЧастиБП"));
        for (int c = 1; c <= 300; ++c) {
            doc->Элемент(document::elementCode(c, number)).setText(QStringLiteral("77:01:0001001:%1").arg(c));
            document::FlexGrid* g = doc->Элемент(document::elementCode(c, parts)).grid();
            // Row 0 is kept apart from the data, so 100 data rows need 101 grid rows.
            g->setRows(101);
            for (int r = 1; r <= 100; ++r) {
                g->setTextMatrix(r, o, QString::number(r));
                // The area is the row number and a half with a decimal comma: row 7 holds "7,5".
                g->setTextMatrix(r, p, QStringLiteral("%1,5").arg(r));
            }
        }
    }
};

} // namespace

static void BM_ApplyTextTemplate(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the number
    // of iterations; the project is then built only at the first call, outside the timed loop.
    static TemplateProject project;
    // With 300 copies of 100 rows each, the part in braces has up to 30,000 rows to go through.
    const QString templ = QStringLiteral("Помещения: [<ХКадНомер> ({<ЧастиБО>: <ЧастиБП> м2; }) ]");
    qsizetype size = 0;
    for (auto _ : state) {
        const QString text = calculation::ApplyTextTemplate(*project.doc, templ);
        size = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_ApplyTextTemplate)->Unit(benchmark::kMillisecond);
