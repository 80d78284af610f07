#include "document/raster_record.h"
#include "drawing/drawing_records.h"
#include "platform/drawing_surface.h"
#include "viewer/plan_pass.h"
#include "viewer/selection.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

// A floor of 100 rooms in ten rows of ten, each room a contour of 100 points along its walls
// (the last repeating the first), with symbols, colours and line styles mixed; and 10,000
// connection lines of every style between nearby points of a room, every one with its length.
struct Plan {
    drawing::PointArray points;
    drawing::LineArray lines;

    Plan()
    {
        static const char* const symbols[] = {"окружн.",           "кв.зал. 2 мм", "точка",        "треуг. вверх",
                                              "окружн. зал. 1 мм", "станция",      "квадрат пол.", "окружн. 0,5"};
        static const char* const colours[] = {"черный", "красный", "синий", "т.зеленый"};
        static const char* const contourStyles[] = {"сплошная", "сплошная", "пунктирная", "двойная", "0,5", "1"};
        static const char* const lineStyles[] = {"сплошная",      "пунктирная",     "двойная",      "дв.пунктир",
                                                 "длин.пунктир",  "шир.пунктир",    "пунктир 1 т.", "пунктир 2 т.",
                                                 "стрелка влево", "стрелка вправо", "0,5",          "2"};
        constexpr double Room = 16; // metres
        for (int room = 0; room < 100; ++room) {
            const double x0 = 5000 + (room / 10) * (Room + 1);
            const double y0 = 2000 + (room % 10) * (Room * 1.6 + 1);
            const QString contour = QStringLiteral("77:01:0001001:%1").arg(room + 1);
            const int first = int(points.size());
            for (int k = 0; k < 100; ++k) {
                // Around the walls: 25 points a side, the hundredth back at the start.
                const double t = (k == 99 ? 0 : k) / 25.0;
                const int side = int(t);
                const double f = t - side;
                const double w = Room * 1.6;
                const double x = side == 0   ? x0 + f * Room
                                 : side == 1 ? x0 + Room
                                 : side == 2 ? x0 + Room - f * Room
                                             : x0;
                const double y = side == 0 ? y0 : side == 1 ? y0 + f * w : side == 2 ? y0 + w : y0 + w - f * w;
                drawing::PointRecord p;
                p.X = x;
                p.Y = y;
                p.Designation = QStringLiteral("н%1").arg(k + 1);
                p.ContourDesignation = contour;
                p.Symbol = QString::fromUtf8(symbols[(room + k) % 8]);
                p.SymbolColour = QString::fromUtf8(colours[k % 4]);
                p.LineStyle = QString::fromUtf8(contourStyles[room % 6]);
                p.LineColour = QString::fromUtf8(colours[room % 4]);
                p.LabelItalic = k % 10 == 0;
                points.push_back(p);
            }
            for (int k = 0; k < 100; ++k) {
                const drawing::PointRecord& a = points[size_t(first + k)];
                const drawing::PointRecord& b = points[size_t(first + (k + 37) % 99)];
                drawing::LineRecord l;
                l.X1 = a.X;
                l.Y1 = a.Y;
                l.X2 = b.X;
                l.Y2 = b.Y;
                l.LineStyle = QString::fromUtf8(lineStyles[k % 12]);
                l.LineColour = QString::fromUtf8(colours[(k / 3) % 4]);
                l.LabelLength = true;
                lines.push_back(l);
            }
        }
    }
};

// A scanned plan under the floor.
QImage scan()
{
    QImage img(6000, 4000, QImage::Format_RGB32);
    img.fill(qRgb(248, 244, 230));
    QPainter p(&img);
    p.setPen(QPen(QColor(180, 190, 210), 3));
    for (int x = 0; x < 6000; x += 120)
        p.drawLine(x, 0, x, 4000);
    for (int y = 0; y < 4000; y += 120)
        p.drawLine(0, y, 6000, y);
    return img;
}

void drawPlan(benchmark::State& state, bool labels, bool raster)
{
    Plan plan;
    platform::PainterSurface surface;
    surface.resize(QSize(1600, 1000));
    const QImage picture = raster ? scan() : QImage();
    document::RasterRecord record;
    record.Registered = true;
    record.WorldMinX = 4990;
    record.WorldMaxX = 5190;
    record.WorldMinY = 1990;
    record.WorldMaxY = 2290;
    viewer::PlanDrawing pass;
    viewer::PassInput in;
    in.labelsShown = labels;
    in.raster = raster ? &record : nullptr;
    in.picture = &picture;
    viewer::PassResult out;
    // The window's first pass, which scales the picture to the zoom; the passes measured are
    // the redraws after a pan step.
    pass.DrawViewerContents(surface, plan.points, plan.lines, in, out);
    int step = 1;
    for (auto _ : state) {
        in.HS1.value = (step++ % 2) * 10; // a pan step between the passes
        pass.DrawViewerContents(surface, plan.points, plan.lines, in, out);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
    if (plan.points[0].LineEndIndex != 1)
        state.SkipWithError("contours not drawn");
}

} // namespace

// The whole plan drawn into a 1600 x 1000 picture, labels off: alone (0) and over a
// registered 6,000 x 4,000 picture (1), each pass after a pan step.
static void BM_DrawPlan(benchmark::State& state)
{
    drawPlan(state, false, state.range(0) == 1);
}
BENCHMARK(BM_DrawPlan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with the point labels and the lengths of all 10,000 lines.
static void BM_DrawPlanLabels(benchmark::State& state)
{
    drawPlan(state, true, false);
}
BENCHMARK(BM_DrawPlanLabels)->Unit(benchmark::kMillisecond);

// A press that hits nothing on the floor of 10,000 points and 10,000 lines: every point, line
// and drawn contour segment is tried. The press lies beside the floor, 10 m off its corner.
static void BM_PickElement(benchmark::State& state)
{
    Plan plan;
    platform::PainterSurface surface;
    surface.resize(QSize(1600, 1000));
    viewer::PlanDrawing pass;
    viewer::PassInput in;
    viewer::PassResult out;
    pass.DrawViewerContents(surface, plan.points, plan.lines, in, out); // the contours' end indices
    const double t = viewer::PickTolerance(surface.scaleRight() - surface.scaleLeft(), 1600, 1920);
    const double h = 1990;
    const double v = 4990;
    for (auto _ : state)
        benchmark::DoNotOptimize(viewer::PickElement(plan.points, plan.lines, h, v, t));
    if (viewer::PickElement(plan.points, plan.lines, h, v, t) != viewer::Selection{})
        state.SkipWithError("the press hit something");
}
BENCHMARK(BM_PickElement)->Unit(benchmark::kMicrosecond);
