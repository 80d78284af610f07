#include "bench_env.h"
#include "coordinate-import/dxf_reader.h"
#include "coordinate-import/import_run.h"
#include "coordinate-import/mif_reader.h"
#include "coordinate-import/text_readers.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "peak_memory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace kvx;

namespace {

constexpr int PerRegion = 100;

double east(int i)
{
    return 300000.0 + (i % PerRegion) * 3.25 + (i / PerRegion) * 0.01;
}
double north(int i)
{
    return 420000.0 + (i / PerRegion) * 50.5 + (i % 7) * 0.125;
}

// Regions of 100 vertices with their attribute rows, then as many named points, one on a
// vertex of each region.
std::pair<QByteArray, QByteArray> largeMif(int vertices)
{
    QByteArray mif = "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \";\"\r\nColumns 2\r\n  Id Integer\r\n"
                     "  Name Char(20)\r\nData\r\n\r\n";
    QByteArray mid;
    const int regions = vertices / PerRegion;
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

// Lightweight polylines of 100 vertices in AutoCAD's layout, closed unless `open`.
QByteArray largeDxf(int vertices, bool open = false)
{
    QByteArray dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int r = 0; r < vertices / PerRegion; ++r) {
        dxf += "  0\r\nLWPOLYLINE\r\n  5\r\n" + QByteArray::number(r + 100, 16)
               + "\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbPolyline\r\n 90\r\n" + QByteArray::number(PerRegion)
               + "\r\n 70\r\n     " + (open ? "0" : "1") + "\r\n";
        for (int k = 0; k < PerRegion; ++k) {
            const int i = r * PerRegion + k;
            dxf += " 10\r\n" + QByteArray::number(east(i), 'f', 4) + "\r\n 20\r\n"
                   + QByteArray::number(north(i), 'f', 4) + "\r\n";
        }
    }
    dxf += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    return dxf;
}

// A version-6 project on the built-in definitions with "План" added and, with `points`, a
// table of "Построения" holding that many designated points.
struct Project {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    coordinate_import::ImportTarget target;

    explicit Project(int points = 0)
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        target = add(QStringLiteral("ЧУТочки"));
        if (points == 0)
            return;
        const coordinate_import::ImportTarget other = add(QStringLiteral("ПУТочки"));
        document::FlexGrid& g = *doc->Элемент(other.code).grid();
        g.setRows(points + 1);
        for (int r = 1; r <= points; ++r) {
            // Every tenth imported vertex lies on one of them.
            const int i = (r - 1) * 10;
            g.setTextMatrix(r, other.columns.name, QStringLiteral("п%1").arg(r));
            g.setTextMatrix(r, other.columns.x, QString::number(north(i), 'f', 3));
            g.setTextMatrix(r, other.columns.y, QString::number(east(i), 'f', 3));
        }
    }
    coordinate_import::ImportTarget add(const QString& table)
    {
        const int row = defs.НомерЗакладки(table);
        const int section = doc->sectionOfRow(row);
        doc->sectionCopies().setAdded(section, 1, true);
        doc->buildCopy(section, 1);
        coordinate_import::ImportTarget t;
        t.code = document::elementCode(1, row);
        t.fieldId = table;
        t.sectionKey = defs.SectionKey.value(row);
        t.drawingSection = true;
        for (const coordinate_import::ImportTargetTable& candidate : coordinate_import::importTargetTables(6))
            if (candidate.fieldId == table)
                t.columns = candidate.columns;
        return t;
    }
    void clearTarget() { doc->ОчиститьТаблицу(doc->Элемент(target.code).grid()); }
    int rows() { return doc->Элемент(target.code).grid()->rows(); }
};

// Writes the list into the plan's table with the default options, with the default styles
// when asked, without the empty rows between contours when `separated` is false; the rows.
int writeToPlan(Project& project, coordinate_import::ImportPointList& list, const QString& extension,
                bool oneNumber = false, bool styles = false, bool separated = true)
{
    drawing::InsertionOptions options;
    options.EmptyRowAfterContour = separated;
    options.OneNumberForCoincident = oneNumber;
    options.PrefixMode = 0;
    const drawing::ImportedGeometryStyle style;
    coordinate_import::ImportRun run(options, extension);
    if (styles)
        run.styles = &style;
    coordinate_import::writeImportedPoints(*project.doc, project.target, list, run);
    return project.rows();
}

// Closed contours of 100 lines "name;X;Y", the last line of each repeating its first, every
// point unnamed but the first of each contour.
QByteArray largeText(int vertices)
{
    QByteArray text;
    text.reserve(qsizetype(vertices) * 32);
    for (int r = 0; r < vertices / PerRegion; ++r)
        for (int k = 0; k < PerRegion; ++k) {
            const int i = r * PerRegion + (k == PerRegion - 1 ? 0 : k);
            text += (k == 0 ? "k" + QByteArray::number(r) : QByteArray()) + ';' + QByteArray::number(north(i), 'f', 3)
                    + ';' + QByteArray::number(east(i), 'f', 3) + '\n';
        }
    return text;
}

} // namespace

// A delimited text of 10,000 or 100,000 lines (argument 2) read, split into contours,
// ordered, numbered with "Один номер для всех совпадающих точек" against a tenth as many
// points of the project, styled and written into the plan's point table. Argument 1: every
// point styled as the styles dialog proposes.
static void BM_ImportCoordinates(benchmark::State& state)
{
    const int vertices = int(state.range(1));
    const QByteArray text = largeText(vertices);
    Project project(vertices / 10);
    coordinate_import::TextImportSettings settings;
    settings.TextSeparator = u';';
    for (auto _ : state) {
        state.PauseTiming();
        project.clearTarget();
        state.ResumeTiming();
        coordinate_import::ImportPointList list = coordinate_import::readDelimitedText(text, settings);
        if (list.points.size() != size_t(vertices)
            || writeToPlan(project, list, QStringLiteral(".txt"), true, state.range(0) != 0) < vertices)
            state.SkipWithError("points not imported");
    }
}
BENCHMARK(BM_ImportCoordinates)->ArgsProduct({{0, 1}, {10000, 100000}})->Unit(benchmark::kMillisecond);

// Reading a MIF of 10,000 or 100,000 region vertices (argument 2) with its attribute file,
// the contour names and point names taken from it, and a point on a vertex of every region
// that names it, then the contours sorted, ordered, numbered and written into the plan's
// point table. Argument 1: with OneNumberForCoincident, every point looked up among the
// project's points.
static void BM_ImportMif(benchmark::State& state)
{
    const int vertices = int(state.range(1));
    const auto [mif, mid] = largeMif(vertices);
    coordinate_import::MifChoices choices{2, 2, 0};
    Project project;
    for (auto _ : state) {
        state.PauseTiming();
        project.clearTarget();
        state.ResumeTiming();
        drawing::PointArray pool;
        coordinate_import::ReadContext context;
        context.ProgramPoints = &pool;
        context.OneNumberForCoincident = state.range(0) != 0;
        coordinate_import::ImportPointList list = coordinate_import::readMif(mif, mid, choices, context);
        if (list.points.size() != size_t(vertices)
            || writeToPlan(project, list, QStringLiteral(".mif"), state.range(0) != 0) < vertices)
            state.SkipWithError("wrong point count");
    }
}
BENCHMARK(BM_ImportMif)->ArgsProduct({{0, 1}, {10000, 100000}})->Unit(benchmark::kMillisecond);

// Reading a DXF of 10,000 or 100,000 lightweight polyline vertices, then written into the
// plan's point table as the MIF is.
static void BM_ImportDxf(benchmark::State& state)
{
    const int vertices = int(state.range(0));
    const QByteArray dxf = largeDxf(vertices);
    Project project;
    for (auto _ : state) {
        state.PauseTiming();
        project.clearTarget();
        state.ResumeTiming();
        drawing::PointArray pool;
        coordinate_import::ReadContext context;
        context.ProgramPoints = &pool;
        coordinate_import::DxfResult r = coordinate_import::readDxf(dxf, context);
        if (r.list.points.size() != size_t(vertices) || writeToPlan(project, r.list, QStringLiteral(".dxf")) < vertices)
            state.SkipWithError("wrong point count");
    }
}
BENCHMARK(BM_ImportDxf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace kvx::bench {

// BM_ImportDxfPeakMemory's children (peak_memory.h): the second imports the file into the
// plan's point table as the command does (the bytes read, the drawing read, the points
// written).
int importDxfPeakMemory(const QString& argument)
{
    if (argument.startsWith(QStringLiteral("now="))) {
        Project project;
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QFile file(argument.mid(4));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        coordinate_import::ImportPointList list;
        {
            const QByteArray bytes = file.readAll();
            drawing::PointArray pool;
            coordinate_import::ReadContext context;
            context.ProgramPoints = &pool;
            list = std::move(coordinate_import::readDxf(bytes, context).list);
        }
        const int points = int(list.points.size());
        // A million rows fill the table: no room for the empty rows between the figures.
        if (writeToPlan(project, list, QStringLiteral(".dxf"), false, false, false) < points || points == 0)
            return 1;
        std::printf("%ld\n", before.ru_maxrss);
        return 0;
    }
    return reportChildPeak(QStringLiteral("--kvx-import-peak"), argument, 600000);
}

} // namespace kvx::bench

// Peak resident memory of a fresh process that imports a DXF of a million vertices into the
// plan's point table (before_MB: the process before the import). The figures are open, so the
// rows are as many as the table holds.
static void BM_ImportDxfPeakMemory(benchmark::State& state)
{
    const QString path = bench::tempRoot() + QStringLiteral("/million.dxf");
    if (!QFileInfo::exists(path)) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(largeDxf(int(state.range(0)), true)) < 0) {
            state.SkipWithError("the drawing was not written");
            return;
        }
    }
    if (bench::measureChildPeak(state, QStringLiteral("--kvx-import-peak"), path, 900000,
                                "the child did not import the drawing"))
        state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ImportDxfPeakMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
