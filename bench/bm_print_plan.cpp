// The plan of a copy drawn into its printed document (BM_PrintPlan): a version-06 "План" of
// 2,000 points with symbols and labels in contours of ten, and 2,000 lines of its line table in
// every line style with their length labels, drawn into the program's own template's "Чертеж"
// frame of a filled document: the shapes, their styles and the XML of the frame.
#include "bench_env.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "plan_points.h"
#include "platform/files.h"
#include "printing/odf_document.h"
#include "printing/plan_printing.h"
#include "printing/printed_documents.h"
#include "printing/standard_templates.h"
#include "printing/template_lookup.h"

#include <QDir>
#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

const int Points = 2000;
const int Lines = 2000;

// Fills the shared document, the one document::document() returns, and gives back the plan's
// section number, which the drawing call needs together with copy 1.
int preparePlan()
{
    const int plan = bench::freshVersion6Plan();
    const definitions::DefinitionStore& defs = definitions::definitions();
    document::Document& doc = document::document();
    const QStringList symbols{QStringLiteral("окружн."), QStringLiteral("станция"), QStringLiteral("квадрат пол."),
                              QStringLiteral("треуг. 3 мм с точкой"), QStringLiteral("точка 1,5")};
    const QStringList styles{
        QStringLiteral("сплошная"),       QStringLiteral("пунктирная"),   QStringLiteral("двойная"),
        QStringLiteral("дв.пунктир"),     QStringLiteral("длин.пунктир"), QStringLiteral("шир.пунктир"),
        QStringLiteral("пунктир 1 т."),   QStringLiteral("пунктир 2 т."), QStringLiteral("стрелка влево"),
        QStringLiteral("стрелка вправо"), QStringLiteral("0,5")};
    document::FlexGrid* g = doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУТочки")))).grid();
    g->setRows(Points + 1);
    for (int r = 1; r <= Points; ++r) {
        // Ten rows to a contour: rows 1 to 10 are contour 1 and row 2,000 is in contour 200.
        g->setTextMatrix(r, 1, QString::number((r - 1) / 10 + 1));
        g->setTextMatrix(r, 2, QString::number(r));
        // The fraction is padded to two digits with a decimal comma. Row 205 gives "11,05" here
        // and "8,23" in the next column. The remainders by 97 and 100 together do not repeat
        // within 2,000 rows, so no two points coincide.
        g->setTextMatrix(r, 3, QStringLiteral("%1,%2").arg(r % 97).arg(r % 100, 2, 10, QChar(u'0')));
        g->setTextMatrix(r, 4, QStringLiteral("%1,%2").arg(r / 25).arg(r % 91, 2, 10, QChar(u'0')));
        // Five symbols and eleven styles have no common divisor, so every pairing of the two
        // occurs within any 55 rows running.
        g->setTextMatrix(r, 5, symbols[r % symbols.size()]);
        g->setTextMatrix(r, 6, QStringLiteral("красный"));
        g->setTextMatrix(r, 7, styles[r % styles.size()]);
        g->setTextMatrix(r, 8, QStringLiteral("синий"));
    }
    document::FlexGrid* l = doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУЛинии")))).grid();
    l->setRows(Lines + 1);
    for (int r = 1; r <= Lines; ++r) {
        l->setTextMatrix(r, 1, QStringLiteral("Строка %1").arg(r));
        l->setTextMatrix(r, 2, QStringLiteral("Строка %1").arg((r * 7) % Points + 1));
        l->setTextMatrix(r, 3, styles[r % styles.size()]);
        l->setTextMatrix(r, 4, QStringLiteral("зеленый"));
        l->setTextMatrix(r, 5, QStringLiteral("1"));
    }
    doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУМасштаб"))))
        .setText(QStringLiteral("500"));
    return plan;
}

} // namespace

static void BM_PrintPlan(benchmark::State& state)
{
    const int plan = preparePlan();
    // The template read just below comes from this folder, so the installation has to come first.
    printing::installStandardTemplates(printing::templatesFolder());
    const std::optional<QByteArray> bytes =
        platform::Files().readBytes(printing::templatesFolder() + QStringLiteral("/План2017.ott"));
    // An unreadable file and bytes that do not make a document both leave the model empty and end
    // the benchmark with the same message.
    std::optional<printing::OdfDocument> model = bytes ? printing::OdfDocument::fromBytes(*bytes) : std::nullopt;
    if (!model) {
        state.SkipWithError("no template");
        return;
    }
    qsizetype shapes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Drawing changes the document, so each pass gets its own copy of the parsed template,
        // made with the timer paused.
        printing::OdfDocument filled = model->clone();
        state.ResumeTiming();
        printing::drawPlanIntoDocument(filled, document::document(), plan, 1, printing::PrintApplication::Writer);
        state.PauseTiming();
        // This counts every element of these names in the content, so any the template already had
        // are included. The value reported is that of the last pass.
        shapes = filled.content()
                     .root()
                     .descendantElements({QStringLiteral("line"), QStringLiteral("ellipse"), QStringLiteral("rect"),
                                          QStringLiteral("polygon"), QStringLiteral("frame")})
                     .size();
        state.ResumeTiming();
    }
    state.counters["shapes"] = double(shapes);
    state.counters["points"] = Points;
    state.counters["lines"] = Lines;
}
BENCHMARK(BM_PrintPlan)->Unit(benchmark::kMillisecond);
