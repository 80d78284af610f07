/*
 * Measures two stages of making a drawing out of points. One goes through a document: its point
 * and line grids are filled with text, and CollectDrawingData turns them into records. The other
 * builds the records directly and times finding the contours and the extent. Both prepare their
 * input before the loop, reuse the output object from pass to pass and check its size, so output
 * piling up between passes would be reported.
 */
#include "definitions/definition_store.h"
#include "document/document.h"
#include "drawing/collect_drawing.h"
#include "drawing/point_lists.h"
#include "support/definition_records.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace kvx;

namespace {

// "План" with its point table and line table, as generation 3 has them.
definitions::DefinitionTexts planTables()
{
    const QString plan = QStringLiteral("План");
    QList<test::FieldRow> fields;
    QList<test::ColumnRow> columns;
    for (const auto& [id, count] : {std::pair{"ЧУТочки", 11}, std::pair{"ЧУЛинии", 6}}) {
        fields.append({plan, QString::fromUtf8(id), QStringLiteral("Таблица")});
        for (int c = 1; c <= count; ++c)
            columns.append(
                {.section = plan, .table = QString::fromUtf8(id), .id = QString::fromUtf8(id) + QString::number(c)});
    }
    definitions::DefinitionTexts texts;
    texts.fields[2] = test::fieldTableText(fields);
    texts.columns[2] = test::columnTableText(columns);
    return texts;
}

} // namespace

// Collecting a plan of 10,000 points in 100 closed contours, every point styled, with 10,000
// connection lines whose ends are named by contour and point designation.
static void BM_CollectDrawing(benchmark::State& state)
{
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables(planTables());
    defs.applySchemaVersion(6);
    document::Document doc(defs);
    const int plan = defs.НомерРаздела(QStringLiteral("План"));
    doc.buildCopy(plan, 1);
    document::FlexGrid& points =
        *doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУТочки")))).grid();
    document::FlexGrid& lines =
        *doc.Элемент(document::elementCode(1, defs.НомерЗакладки(QStringLiteral("ЧУЛинии")))).grid();
    constexpr int Contours = 100, PerContour = 100, Rows = Contours * PerContour;
    points.setRows(Rows + 1);
    lines.setRows(Rows + 1);
    for (int r = 1; r <= Rows; ++r) {
        // Rows 1 to 100 are contour 1 and row 101 starts contour 2, while k runs from 0 to 99
        // within a contour.
        const int contour = (r - 1) / PerContour + 1;
        const int k = (r - 1) % PerContour;
        const int at = k == PerContour - 1 ? 0 : k; // the last row closes the contour
        // A contour has 99 different names, н1 to н99. Its closing row is н1 again, with the same
        // coordinates as its first row.
        const QString name = QStringLiteral("н%1").arg(at + 1);
        // Coordinates are text with a decimal comma, the second also with a space after the
        // millions: contour 1 with at 5 gives "420105,05" and "1 300015,5". The last two of the
        // eleven columns stay unfilled.
        const QStringList cells = {
            QString::number(contour),
            name,
            QStringLiteral("%1,%2").arg(420000 + contour * 100 + at).arg(at % 100, 2, 10, QChar(u'0')),
            QStringLiteral("1 %1,5").arg(300000 + at * 3),
            QStringLiteral("окружн."),
            QStringLiteral("черный"),
            QStringLiteral("сплошная"),
            QStringLiteral("красный"),
            k % 10 == 0 ? QStringLiteral("+") : QString()};
        for (int c = 0; c < cells.size(); ++c)
            points.setTextMatrix(r, c + 1, cells[c]);
        // The far end is the next point of the next contour, and both wrap round: row 1 joins "1 |
        // н1" to "2 | н2", row 99 joins "1 | н99" to "2 | н1". Names repeat from contour to
        // contour, so the contour number tells them apart.
        const int other = (at + 1) % (PerContour - 1);
        lines.setTextMatrix(r, 1, QStringLiteral("%1 | %2").arg(contour).arg(name));
        lines.setTextMatrix(r, 2, QStringLiteral("%1 | н%2").arg(contour % Contours + 1).arg(other + 1));
        lines.setTextMatrix(r, 3, QStringLiteral("пунктирная"));
        lines.setTextMatrix(r, 5, QStringLiteral("+"));
    }
    drawing::DrawingData data;
    for (auto _ : state) {
        const drawing::CollectOutcome out = drawing::CollectDrawingData(doc, plan, 1, data);
        if (!out.PointsFound || data.DrawingPointArray.size() != size_t(Rows)
            || data.DrawingLineArray.size() != size_t(Rows))
            state.SkipWithError("drawing not collected");
        benchmark::DoNotOptimize(data.DrawingLineArray.back().Length);
    }
}
BENCHMARK(BM_CollectDrawing)->Unit(benchmark::kMillisecond);

// Dividing 100,000 imported points into their 1,000 closed contours and measuring them, with a
// radius on every tenth point and 1,000 connection lines.
static void BM_ContourStarts(benchmark::State& state)
{
    constexpr int Contours = 1000, PerContour = 100;
    drawing::PointArray points;
    points.reserve(Contours * PerContour);
    for (int c = 0; c < Contours; ++c) {
        const QString contour = QString::number(c + 1);
        for (int k = 0; k < PerContour; ++k) {
            drawing::PointRecord p;
            const int at = k == PerContour - 1 ? 0 : k;
            // A circle of radius 15 in steps of 0.063 radians: at 98 the angle is 6.174, just
            // short of a full turn, and the last point equals the first exactly. Neighbouring
            // centres are about 39 apart, more than the diameter of 30, so points of different
            // contours do not coincide.
            p.X = 420000.0 + c * 37.25 + std::sin(at * 0.063) * 15;
            p.Y = 1300000.0 + c * 11.5 + std::cos(at * 0.063) * 15;
            p.ContourDesignation = contour;
            p.Symbol = k % 10 == 0 ? QStringLiteral("кв.зал. 3 мм 0,5") : QStringLiteral("окружн.");
            points.push_back(p);
        }
    }
    drawing::LineArray lines(Contours);
    for (size_t i = 0; i < lines.size(); ++i) {
        const drawing::PointRecord& a = points[i * PerContour];
        // Index 50 lies at 3.15 radians, nearly opposite the first point, so the line crosses its
        // circle.
        const drawing::PointRecord& b = points[i * PerContour + PerContour / 2];
        lines[i].X1 = a.X;
        lines[i].Y1 = a.Y;
        lines[i].X2 = b.X;
        lines[i].Y2 = b.Y;
    }
    drawing::ContourStarts starts;
    for (auto _ : state) {
        drawing::FindCoincidentPoints(points, starts);
        int last = -1;
        const drawing::Extent e = drawing::PointsExtent(points, 0, last, lines);
        if (starts.size() != size_t(Contours) || e.isEmpty())
            state.SkipWithError("contours not found");
        benchmark::DoNotOptimize(e.maxY);
    }
}
BENCHMARK(BM_ContourStarts)->Unit(benchmark::kMillisecond);
