#include "coordinate-import/dxf_reader.h"
#include "coordinate-import/mif_reader.h"

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

constexpr int Vertices = 100000;
constexpr int PerRegion = 100;

double east(int i) { return 300000.0 + (i % PerRegion) * 3.25 + (i / PerRegion) * 0.01; }
double north(int i) { return 420000.0 + (i / PerRegion) * 50.5 + (i % 7) * 0.125; }

// 1,000 regions of 100 vertices with their attribute rows, then 1,000 named points, one on
// a vertex of each region.
std::pair<QByteArray, QByteArray> largeMif()
{
    QByteArray mif = "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \";\"\r\nColumns 2\r\n  Id Integer\r\n"
                     "  Name Char(20)\r\nData\r\n\r\n";
    QByteArray mid;
    const int regions = Vertices / PerRegion;
    for (int r = 0; r < regions; ++r) {
        mif += "Region  1\r\n  " + QByteArray::number(PerRegion) + "\r\n";
        for (int k = 0; k < PerRegion; ++k) {
            const int i = r * PerRegion + k;
            mif += QByteArray::number(east(i), 'f', 3) + ' ' + QByteArray::number(north(i), 'f', 3) + "\r\n";
        }
        mif += "    Pen (1,2,0)\r\n    Brush (2,16777215,16777215)\r\n";
        mid += QByteArray::number(r) + ";\"контур " + QByteArray::number(r) + "\"\r\n";
    }
    for (int r = 0; r < regions; ++r) {
        const int i = r * PerRegion + 7;
        mif += "Point " + QByteArray::number(east(i), 'f', 3) + ' ' + QByteArray::number(north(i), 'f', 3) + "\r\n";
        mid += QByteArray::number(r + 1) + ";\"т" + QByteArray::number(r) + "\"\r\n";
    }
    return {mif, mid};
}

// 1,000 closed lightweight polylines of 100 vertices in AutoCAD's layout.
QByteArray largeDxf()
{
    QByteArray dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int r = 0; r < Vertices / PerRegion; ++r) {
        dxf += "  0\r\nLWPOLYLINE\r\n  5\r\n" + QByteArray::number(r + 100, 16) +
               "\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbPolyline\r\n 90\r\n" + QByteArray::number(PerRegion) +
               "\r\n 70\r\n     1\r\n";
        for (int k = 0; k < PerRegion; ++k) {
            const int i = r * PerRegion + k;
            dxf += " 10\r\n" + QByteArray::number(east(i), 'f', 4) + "\r\n 20\r\n" + QByteArray::number(north(i), 'f', 4) + "\r\n";
        }
    }
    dxf += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    return dxf;
}

} // namespace

// Reading a MIF of 100,000 region vertices with its attribute file, the contour names and
// point names taken from it, and 1,000 points that name the vertices they lie on. Argument 1:
// with OneNumberForCoincident, every point looked up among the project's points.
static void BM_ImportMif(benchmark::State& state)
{
    const auto [mif, mid] = largeMif();
    coordinate_import::MifChoices choices{2, 2, 0};
    for (auto _ : state) {
        drawing::PointArray pool;
        coordinate_import::ReadContext context;
        context.ProgramPoints = &pool;
        context.OneNumberForCoincident = state.range(0) != 0;
        const coordinate_import::ImportPointList list = coordinate_import::readMif(mif, mid, choices, context);
        if (list.points.size() != size_t(Vertices))
            state.SkipWithError("wrong point count");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ImportMif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading a DXF of 100,000 lightweight polyline vertices.
static void BM_ImportDxf(benchmark::State& state)
{
    const QByteArray dxf = largeDxf();
    for (auto _ : state) {
        drawing::PointArray pool;
        coordinate_import::ReadContext context;
        context.ProgramPoints = &pool;
        const coordinate_import::DxfResult r = coordinate_import::readDxf(dxf, context);
        if (r.list.points.size() != size_t(Vertices))
            state.SkipWithError("wrong point count");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ImportDxf)->Unit(benchmark::kMillisecond);
