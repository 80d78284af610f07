/*
 * Measures three stages of work on large point lists: preparing imported points, writing them into
 * a grid, and sorting a grid's contours. The first two share one path: FindCoincidentPoints fills
 * the contour starts, OrderContours and NumberPointList work on the same points and starts, and
 * WritePointsToGrid takes both. Those calls must keep that order. The sort works on the grid
 * alone, through a scripted answer to its question. Each benchmark makes its own Project and
 * rebuilds its input with the timer paused, since a pass changes it.
 */
#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_utilities.h"
#include "drawing/contour_order.h"
#include "drawing/contour_sorting.h"
#include "drawing/point_grid_writer.h"
#include "drawing/point_lists.h"
#include "drawing/point_numbering.h"
#include "platform/scripted_prompts.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace kvx;

namespace {

constexpr int Contours = 1000;
constexpr int PerContour = 100;

// The project on the built-in definitions, version 6, with "План" added.
struct Project {
    // Declared before the document, which is built from it, so it is also destroyed after the
    // document.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    int points = -1; // "ЧУТочки"

    // The tables are loaded and the schema version applied before the document is made from them.
    // The section holding "ЧУТочки" is then looked up from its row and its copy 1 marked as added
    // and built, so that grid() has a table to return.
    Project()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        const int row = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
        const int plan = doc->sectionOfRow(row);
        doc->sectionCopies().setAdded(plan, 1, true);
        doc->buildCopy(plan, 1);
        points = document::elementCode(1, row);
    }
    document::FlexGrid& grid() { return *doc->Элемент(points).grid(); }
};

// 100,000 imported points in 1,000 closed contours, each listed counter-clockwise from a
// point that is not its north-west one; every point styled.
drawing::PointArray importedPoints()
{
    drawing::PointArray points;
    points.reserve(Contours * PerContour);
    for (int c = 0; c < Contours; ++c) {
        for (int k = 0; k < PerContour; ++k) {
            // The last point, k = 99, takes position 0 again. It goes through the same arithmetic
            // and rounding as the first, so the two coordinates are exactly equal and the contour
            // closes.
            const int at = k == PerContour - 1 ? 0 : k;
            // The 99 distinct points divide the circle, and the minus sign sets the direction.
            // Contour 0 starts at angle 1.0, which gives X 420010.81 and Y 1300016.83.
            const double a = -at * 6.2831853 / (PerContour - 1) + 1.0;
            drawing::PointRecord p;
            // Circles of radius 20 stand 50 apart, 40 along X and 25 along Y, so contours never
            // touch. Neighbouring points lie about 1.27 apart, so rounding to two decimals cannot
            // merge them.
            p.X = std::round((420000.0 + (c % 40) * 50 + std::cos(a) * 20) * 100) / 100;
            p.Y = std::round((1300000.0 + (c / 40) * 50 + std::sin(a) * 20) * 100) / 100;
            p.Symbol = QStringLiteral("окружн.");
            p.SymbolColour = QStringLiteral("черный");
            p.LineStyle = QStringLiteral("сплошная");
            p.LineColour = QStringLiteral("красный");
            points.push_back(p);
        }
    }
    return points;
}

// 10,000 designated points of the project, every tenth of them at an imported point.
void fillProject(Project& project, const drawing::PointArray& imported)
{
    document::FlexGrid& g = project.grid();
    // Row 0 is not a point row, hence the extra one; the points fill rows 1 to 10,000.
    g.setRows(10000 + 1);
    for (int r = 1; r <= 10000; ++r) {
        const bool shared = r % 10 == 0;
        // The highest index is 10000 * 7 = 70,000, inside the 100,000 imported points. The shared
        // rows take indexes 70, 140 and so on, which never hit a contour's closing point, so they
        // stand at 1,000 different places.
        const drawing::PointRecord& p = imported[size_t(r) * 7];
        g.setTextMatrix(r, 1, QStringLiteral("1"));
        g.setTextMatrix(r, 2, QStringLiteral("н%1").arg(r));
        // The other rows run from "100001,5" to "109999,5" in X, far below the imported 420,000,
        // so they cannot coincide with an imported point by chance.
        g.setTextMatrix(r, 3, shared ? drawing::coordinateText(p.X) : QStringLiteral("%1,5").arg(100000 + r));
        g.setTextMatrix(r, 4, shared ? drawing::coordinateText(p.Y) : QStringLiteral("%1,25").arg(200000 + r));
    }
}

drawing::InsertionOptions importOptions()
{
    drawing::InsertionOptions o;
    o.StartNorthWest = true;
    o.Clockwise = true;
    o.NumberingMode = 2;
    o.PrefixMode = 1;
    // Follows on from "н10000", the last designation fillProject() writes.
    o.NextPointNumber = 10001;
    o.OneNumberForCoincident = true;
    return o;
}

} // namespace

// An import's preparation of 100,000 points in 1,000 contours: dividing them into contours,
// turning each to start north-west and run clockwise, numbering them all with one number for
// points at the place of one of 10,000 project points.
static void BM_PreparePointList(benchmark::State& state)
{
    Project project;
    const drawing::PointArray imported = importedPoints();
    fillProject(project, imported);
    drawing::DrawingData data;
    drawing::PointArray points;
    drawing::ContourStarts starts;
    for (auto _ : state) {
        state.PauseTiming();
        // Ordering and numbering change the points in place, so each pass starts from a fresh
        // copy. The options are renewed too, because numbering moves NextPointNumber on, as the
        // check below expects.
        points = imported;
        drawing::InsertionOptions o = importOptions();
        state.ResumeTiming();
        drawing::FindCoincidentPoints(points, starts);
        drawing::OrderContours(points, starts, o);
        drawing::NumberPointList(*project.doc, points, starts, o, QStringLiteral("План"), data);
        if (starts.size() != size_t(Contours) || o.NextPointNumber <= 10001)
            state.SkipWithError("points not prepared");
        benchmark::DoNotOptimize(points.back().Designation);
    }
}
BENCHMARK(BM_PreparePointList)->Unit(benchmark::kMillisecond);

// Those points written into an empty "ЧУТочки" with its style columns.
static void BM_WritePointsToGrid(benchmark::State& state)
{
    Project project;
    drawing::PointArray points = importedPoints();
    drawing::ContourStarts starts;
    drawing::FindCoincidentPoints(points, starts);
    drawing::InsertionOptions o = importOptions();
    // The project's point table is empty here, so there are no project points to share a number
    // with.
    o.OneNumberForCoincident = false;
    drawing::OrderContours(points, starts, o);
    drawing::DrawingData data;
    drawing::NumberPointList(*project.doc, points, starts, o, QStringLiteral("План"), data);
    const drawing::PointGridColumns columns = *drawing::PointTableGridColumns(QStringLiteral("ЧУТочки"), 6);
    for (auto _ : state) {
        state.PauseTiming();
        // The table is emptied before each pass so that rows of the previous one are not counted
        // below, and the grid is fetched again after that.
        project.doc->ОчиститьТаблицу(project.doc->Элемент(project.points));
        document::FlexGrid& g = project.grid();
        state.ResumeTiming();
        drawing::WritePointsToGrid(g, points, starts, columns, false, true, false);
        // That is 101,000 rows: 100,000 points and one more per contour, which fits row 0 plus a
        // row between neighbouring contours.
        if (g.rows() != Contours * (PerContour + 1))
            state.SkipWithError("rows not written");
    }
}
BENCHMARK(BM_WritePointsToGrid)->Unit(benchmark::kMillisecond);

// A point table of 10,000 rows in 100 contours listed in reverse order, read, sorted and
// written back.
static void BM_SortContours(benchmark::State& state)
{
    Project project;
    // installPrompts() takes ownership; the plain pointer stays for queueing answers until the
    // previous prompts are put back at the end.
    auto* prompts = new platform::ScriptedPrompts;
    auto previous = platform::installPrompts(std::unique_ptr<platform::Prompts>(prompts));
    constexpr int Rows = 10000;
    constexpr int TableContours = 100;
    drawing::DrawingData data;
    for (auto _ : state) {
        state.PauseTiming();
        document::FlexGrid& g = project.grid();
        // The sort leaves the table 99 rows longer, so the row count and all the cells are set
        // anew for each pass.
        g.setRows(Rows + 1);
        for (int r = 1; r <= Rows; ++r) {
            // Each contour takes 100 rows, counting down: rows 1 to 100 belong to contour 100, row
            // 101 starts contour 99 and row 10,000 ends contour 1.
            const int contour = TableContours - (r - 1) / (Rows / TableContours);
            const QStringList cells = {QString::number(contour),
                                       QStringLiteral("н%1").arg(r),
                                       QStringLiteral("%1,25").arg(420000 + r),
                                       QStringLiteral("%1,5").arg(1300000 + r),
                                       QStringLiteral("окружн."),
                                       QStringLiteral("черный"),
                                       QStringLiteral("сплошная"),
                                       QStringLiteral("красный"),
                                       r % 3 ? QString() : QStringLiteral("+")};
            for (int c = 0; c < cells.size(); ++c)
                g.setTextMatrix(r, c + 1, cells[c]);
        }
        document::SetGridSelection(g, 1, 1, Rows, 1);
        // The answer is queued before the sort, which runs with nobody there to reply.
        prompts->answer(platform::Answer::Yes);
        state.ResumeTiming();
        const bool sorted = drawing::SortContours(*project.doc, g, QStringLiteral("ЧУТочки"), data);
        // The first cell was "100" before the sort, so "1" shows that the order was turned round.
        if (!sorted || g.textMatrix(1, 1) != u"1" || g.rows() != Rows + TableContours)
            state.SkipWithError("table not sorted");
    }
    platform::installPrompts(std::move(previous));
}
BENCHMARK(BM_SortContours)->Unit(benchmark::kMillisecond);
